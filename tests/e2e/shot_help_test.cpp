// A picture of the help window over the main window, taken on a real
// (virtual) display, and the window closed again as a user closes it.
#include <gtest/gtest.h>

#include "program_run.h"
#include "screenshot.h"
#include "test_board.h"
#include "ui_session.h"
#include "ui/resource_ids.h"

using namespace probe_test;

TEST(Screenshot, HelpDialog)
{
    if (!CanTakeScreenshots())
        GTEST_SKIP() << "no display: run under the desktop prefix";
    ProgramRun run;
    HWND main = run.StartShipped("", false);
    ASSERT_TRUE(main);

    ProgramRun::Click(main, IDC_HELP);
    HWND help = run.WaitForWindow("HELP");
    ASSERT_TRUE(help) << "the help window did not appear";
    EXPECT_EQ(ItemTextUtf8(help, IDC_HELP_TEXT).rfind(u8"1-支持多个设备 \r\n", 0), 0u);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, IDC_HELP)));
    EXPECT_NE(SaveScreenshot(help, "help-dialog"), "");

    PostMessageA(help, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(help); }, 20000));
    EXPECT_TRUE(UiSession::WaitFor([&] { return IsWindowEnabled(GetDlgItem(main, IDC_HELP)) != FALSE; },
                                   20000));
    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
}
