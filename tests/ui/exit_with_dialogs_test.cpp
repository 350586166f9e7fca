// Leaving the program while its secondary windows are up: Exit, Escape and
// the close box end the help, identity and flash dialogs with the main
// window, so the program ends at once and no dialog is left working on
// the chip that Exit has just closed.
#include "app/main_dialog.h"
#include "ui/window_state.h"
#include "flash_fixture.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

struct ExitCase {
    const char *name;
    bool help, identity, flash;  // the dialogs up when the main window is left
    UINT message;
    WPARAM wParam;
};

class ExitWithDialogs : public FlashDialogTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitWithDialogs, EndsTheProgramAndEveryDialog)
{
    const ExitCase &c = GetParam();
    StartOpen();
    // Opened one from inside the other's modal loop, as a user opens them.
    if (c.flash) {
        ASSERT_TRUE(OpenFlashDialog());
    }
    if (c.identity) {
        ui.Click(main, IDC_IDENTITY);
        ASSERT_TRUE(ui.WaitForDialog(g_hIdentityDlg));
    }
    if (c.help) {
        ui.Click(main, IDC_HELP);
        ASSERT_TRUE(ui.WaitForDialog(g_hHelpDlg));
    }
    ui.ExpectNoBox();

    PostMessageA(main, c.message, c.wParam, 0);
    EXPECT_EQ(ui.WaitForEnd(), EXIT_CODE_NORMAL) << "the program is still running";
    for (HWND window : ThreadWindows(ui.ThreadId()))
        EXPECT_FALSE(IsWindowVisible(window)) << "left on the screen: " << WindowTextUtf8(window);
    EXPECT_EQ(TraceLines().back(), "QZ573mCloseDevice(0x0) = 0x1") << "the close is the last call";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ExitWithDialogs,
    testing::Values(ExitCase{"HelpUp", true, false, false, WM_COMMAND, IDC_EXIT},
                    ExitCase{"IdentityUp", false, true, false, WM_COMMAND, IDC_EXIT},
                    ExitCase{"FlashUp", false, false, true, WM_COMMAND, IDCANCEL},
                    ExitCase{"AllThreeUp", true, true, true, WM_SYSCOMMAND, SC_CLOSE}),
    [](const testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.name); });

}  // namespace
