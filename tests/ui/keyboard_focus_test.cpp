// Where the keyboard focus is after each command that disables the button
// that was pressed, as a keyboard user meets it: the key goes to the focus
// window through the dialog manager (IsDialogMessage), exactly as the
// dialogs' message loops hand it on, and the next key must still work.
// The activation is shared by every window on the desktop of a Wine
// prefix, so this program runs alone on the desktop prefix (tests/CMakeLists.txt).
#include "ui/window_state.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

// The dialog whose modal loop runs: the secondary window that is up (these
// tests open one at a time), else the main window.
HWND LoopDialog()
{
    for (HWND dialog : {g_hIdentityDlg, g_hSpiTestDlg, g_hHelpDlg})
        if (dialog && IsWindow(dialog) && IsWindowVisible(dialog))
            return dialog;
    return g_hMainDlg;
}

// Runs on the UI thread: one key pressed and released, sent to the focus
// window and handed on as the running modal loop does.
void PressKey(UINT key)
{
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG msg = {};
        msg.hwnd = GetFocus();
        msg.message = message;
        msg.wParam = key;
        msg.lParam = message == WM_KEYDOWN ? 0x00000001 : 0xC0000001;
        if (!IsDialogMessageA(LoopDialog(), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// What the user sees of the keyboard focus.
struct Focus {
    HWND active = nullptr;
    HWND window = nullptr;
};

class KeyboardFocus : public MainWindowTest {
protected:
    void SetUp() override { Start("[board]\nchips = 0\n"); }

    // On the UI thread: `dialog` active and its control `id` focused, as
    // Tab puts it there; then `key`, and what has the focus afterwards.
    Focus PressOn(HWND dialog, int id, UINT key)
    {
        Focus after;
        ui.RunOnUiThread([&] {
            SetActiveWindow(dialog);
            SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, id), TRUE);
            PressKey(key);
            after = Current();
        });
        return after;
    }

    // On the UI thread: one more key, where the focus now is.
    Focus Press(UINT key)
    {
        Focus after;
        ui.RunOnUiThread([&] {
            PressKey(key);
            after = Current();
        });
        return after;
    }

    // Presses `id` with `key` (Space or Enter), from the message loop, for
    // a button whose command runs a dialog of its own (it returns when that
    // dialog ends). Enter runs the command inside the dialog manager's own
    // handling of the key, Space at the key's release.
    void PressForDialog(int id, UINT key)
    {
        ui.RunOnUiThread([&] {
            SetActiveWindow(main);
            HWND button = GetDlgItem(main, id);
            SendMessageA(main, WM_NEXTDLGCTL, (WPARAM)button, TRUE);
            PostMessageA(button, WM_KEYDOWN, key, 0x00000001);
            PostMessageA(button, WM_KEYUP, key, 0xC0000001);
        });
    }

    // The focus as the window the user returns to shows it: activating it
    // hands the focus back to where its dialog manager keeps it.
    Focus ComeBackTo(HWND dialog)
    {
        Focus after;
        ui.RunOnUiThread([&] {
            if (GetActiveWindow() != dialog)
                SetActiveWindow(dialog);
            after = Current();
        });
        return after;
    }

    static Focus Current() { return {GetActiveWindow(), GetFocus()}; }

    // The focus is on control `id` of the active `dialog`, and the control
    // can take it (enabled, visible). The combo box's focus is its edit.
    void ExpectFocusOn(const Focus &focus, HWND dialog, int id, const char *step)
    {
        HWND control = GetDlgItem(dialog, id);
        EXPECT_EQ(focus.active, dialog) << step << ": the window is not active";
        HWND owner = focus.window && GetParent(focus.window) == control ? control : focus.window;
        EXPECT_EQ(owner, control) << step << ": the focus is on " << Described(focus.window)
                                  << ", not on control " << id;
        EXPECT_TRUE(IsWindowEnabled(control) && IsWindowVisible(control)) << step;
    }

    static std::string Described(HWND window)
    {
        if (!window)
            return "no window";
        return ClassName(window) + " " + std::to_string(GetDlgCtrlID(window)) + " \"" +
               WindowTextUtf8(window) + "\"";
    }

    static bool IsDefaultButton(HWND dialog, int id)
    {
        return (SendDlgItemMessageA(dialog, id, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    }
};

TEST_F(KeyboardFocus, OpenHandsOnToTheIoAddressAndCloseToOpen)
{
    Focus focus = PressOn(main, IDC_OPEN_DEVICE, VK_SPACE);
    ASSERT_EQ(ui.Text(main, IDC_STATUS), u8"设备0已经打开");
    ExpectFocusOn(focus, main, IDC_IO_ADDR, "after Open");
    ExpectFocusOn(Press(VK_TAB), main, IDC_IO_DATA, "Tab after Open");

    focus = PressOn(main, IDC_CLOSE_DEVICE, VK_SPACE);
    ASSERT_EQ(ui.Text(main, IDC_STATUS), u8"设备0已经关闭");
    ExpectFocusOn(focus, main, IDC_OPEN_DEVICE, "after Close");
    EXPECT_TRUE(IsDefaultButton(main, IDC_OPEN_DEVICE)) << "the default button follows the focus";
    EXPECT_FALSE(IsDefaultButton(main, IDC_CLOSE_DEVICE));

    // The keyboard goes on: Space opens the chip again, Tab moves on.
    ExpectFocusOn(Press(VK_SPACE), main, IDC_IO_ADDR, "Space on Open after Close");
    EXPECT_EQ(ui.Text(main, IDC_STATUS), u8"设备0已经打开");
    ui.ExpectNoBox();
}

// A button of the main window that runs a secondary window and is disabled
// while that is up.
struct SecondaryCase {
    const char *name;
    int button;
    HWND *dialog;      // the global the window stores itself in
    int firstFocus;    // its own focus when it opens (0: the window itself)
    int mainFocus;     // the main window's focus while it is up and after
    UINT key;          // the key that presses its button
};

void PrintTo(const SecondaryCase &c, std::ostream *out) { *out << c.name; }

const SecondaryCase kSecondaries[] = {
    {"Identity", IDC_IDENTITY, &g_hIdentityDlg, IDC_ID_BURN, IDC_I2C_GO, VK_SPACE},
    {"Flash", IDC_SPI_TEST, &g_hSpiTestDlg, IDC_FLASH_ERASE, IDC_SPI_SET, VK_SPACE},
    {"Help", IDC_HELP, &g_hHelpDlg, 0, IDC_DEVICE_NUMBER, VK_SPACE},
    {"IdentityByEnter", IDC_IDENTITY, &g_hIdentityDlg, IDC_ID_BURN, IDC_I2C_GO, VK_RETURN},
    {"FlashByEnter", IDC_SPI_TEST, &g_hSpiTestDlg, IDC_FLASH_ERASE, IDC_SPI_SET, VK_RETURN},
    {"HelpByEnter", IDC_HELP, &g_hHelpDlg, 0, IDC_DEVICE_NUMBER, VK_RETURN},
};

class SecondaryFocus : public KeyboardFocus, public testing::WithParamInterface<SecondaryCase> {
protected:
    HWND OpenSecondary()
    {
        ExpectFocusOn(PressOn(main, IDC_OPEN_DEVICE, VK_SPACE), main, IDC_IO_ADDR, "after Open");
        PressForDialog(GetParam().button, GetParam().key);
        HWND dialog = ui.WaitForDialog(*GetParam().dialog);
        EXPECT_TRUE(dialog) << GetParam().name << " did not come up";
        EXPECT_FALSE(ui.Enabled(main, GetParam().button));
        return dialog;
    }
};

TEST_P(SecondaryFocus, TheMainWindowKeepsAFocusWhileItIsUpAndWhenItLeaves)
{
    const SecondaryCase &c = GetParam();
    HWND dialog = OpenSecondary();
    ASSERT_TRUE(dialog);
    Focus own = ComeBackTo(dialog);
    EXPECT_EQ(own.active, dialog);
    EXPECT_EQ(own.window, c.firstFocus ? GetDlgItem(dialog, c.firstFocus) : dialog)
        << "its own focus: " << Described(own.window);

    // Escape in the secondary window: the main window is active again.
    Focus back = Press(VK_ESCAPE);
    ASSERT_TRUE(UiSession::WaitFor([&] { return !IsWindow(dialog); })) << "Escape did not close it";
    ui.Sync();
    EXPECT_TRUE(ui.Enabled(main, c.button)) << "its button is enabled again";
    ExpectFocusOn(back, main, c.mainFocus, "when it has left");
    ExpectFocusOn(ComeBackTo(main), main, c.mainFocus, "once it is gone");
    ui.ExpectNoBox();
}

TEST_P(SecondaryFocus, BackInTheMainWindowWhileItIsUpTheKeysWork)
{
    const SecondaryCase &c = GetParam();
    HWND dialog = OpenSecondary();
    ASSERT_TRUE(dialog);
    Focus back = ComeBackTo(main);
    ExpectFocusOn(back, main, c.mainFocus, "back in the main window");
    // Tab walks on from there although the secondary window's loop runs.
    HWND next = GetNextDlgTabItem(main, back.window, FALSE);
    EXPECT_EQ(Press(VK_TAB).window, next) << "Tab in the main window while " << c.name << " is up";
}

INSTANTIATE_TEST_SUITE_P(Windows, SecondaryFocus, testing::ValuesIn(kSecondaries),
                         [](const testing::TestParamInfo<SecondaryCase> &info) {
                             return std::string(info.param.name);
                         });

// Close pressed in the main window while the identity or flash window is
// up ends that window; Open takes the keyboard.
class CloseWithSecondaryUp : public SecondaryFocus {};

TEST_P(CloseWithSecondaryUp, HandsTheFocusToOpen)
{
    HWND dialog = OpenSecondary();
    ASSERT_TRUE(dialog);
    Focus focus = PressOn(main, IDC_CLOSE_DEVICE, VK_SPACE);
    ASSERT_TRUE(UiSession::WaitFor([&] { return !IsWindow(dialog); })) << "Close did not end it";
    ui.Sync();
    EXPECT_EQ(ui.Text(main, IDC_STATUS), u8"设备0已经关闭");
    ExpectFocusOn(focus, main, IDC_OPEN_DEVICE, "after Close");
    ExpectFocusOn(ComeBackTo(main), main, IDC_OPEN_DEVICE, "once the window is gone");
    ExpectFocusOn(Press(VK_SPACE), main, IDC_IO_ADDR, "Space on Open");
    ui.ExpectNoBox();
}

INSTANTIATE_TEST_SUITE_P(Windows, CloseWithSecondaryUp,
                         testing::Values(kSecondaries[0], kSecondaries[1]),
                         [](const testing::TestParamInfo<SecondaryCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
