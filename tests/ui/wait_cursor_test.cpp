// The wait cursor of the commands that work on the board for longer than a
// blink: shown while the command works, the normal cursor again once its
// outcome (a box, or the window it opens) is on screen. The simulator
// holds the library calls, so the test looks at the cursor in the middle
// of the command, however fast the board is.
#include "ui/window_state.h"
#include "flash_fixture.h"
#include "sim/sim_test_api.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

// The cursor the program's windows show, as the user sees it over them:
// the UI thread's, which this thread shares once their input is attached
// (the screen's own cursor belongs to whichever test's window is in front).
HCURSOR ShownCursor() { return GetCursor(); }

const HCURSOR kWait = LoadCursor(nullptr, IDC_WAIT);
const HCURSOR kArrow = LoadCursor(nullptr, IDC_ARROW);

class WaitCursor : public FlashDialogTest {
protected:
    void SetUp() override
    {
        sim = LoadSimTestApi();
        ASSERT_TRUE(sim.holdCalls) << "QZ573DLL.DLL is not the simulator";
    }
    void StartAttached(const std::string &more = "")
    {
        StartOpen(more);
        MSG message;
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // this thread's queue, to attach
        ASSERT_TRUE(AttachThreadInput(GetCurrentThreadId(), ui.ThreadId(), TRUE));
    }
    void TearDown() override
    {
        AttachThreadInput(GetCurrentThreadId(), ui.ThreadId(), FALSE);
        sim.holdCalls(FALSE);
        FlashDialogTest::TearDown();
    }

    // Posts the click with the board's calls held: the command gets as far
    // as its first library call and waits there. The wait cursor must be
    // up, and no outcome yet; then the calls go on.
    void PressHeld(HWND dialog, int button, HWND *opened = nullptr)
    {
        ASSERT_TRUE(sim.holdCalls(TRUE));
        PostMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
        LetGoOnceWaiting(opened);
    }
    void LetGoOnceWaiting(HWND *opened = nullptr)
    {
        EXPECT_TRUE(UiSession::WaitFor([] { return ShownCursor() == kWait; }))
            << "no wait cursor while the command works";
        EXPECT_TRUE(ui.Boxes().empty()) << "the outcome came before the board answered";
        if (opened) {
            EXPECT_FALSE(*opened && IsWindowVisible(*opened)) << "the window opened before the board answered";
        }
        ASSERT_TRUE(sim.holdCalls(FALSE));
    }
    // The outcome's box: the normal cursor while it is up.
    void ExpectBoxWithArrow(const char *text, HWND owner)
    {
        ASSERT_TRUE(UiSession::WaitFor([&] { return !ui.Boxes().empty(); })) << "no box came";
        EXPECT_EQ(ShownCursor(), kArrow) << "the wait cursor stayed over the outcome's box";
        CheckBox(ui.ExpectBox(), {text, U8_CAPTION_INFO, MessageBoxInfo::kNone}, owner);
    }
    // The window the command opens: the normal cursor once it is shown.
    void ExpectWindowWithArrow(const HWND &window)
    {
        ASSERT_TRUE(ui.WaitForDialog(window)) << "the window did not open";
        ui.Sync();
        EXPECT_EQ(ShownCursor(), kArrow) << "the wait cursor stayed over the window";
    }

    SimTestApi sim = {};
};

TEST_F(WaitCursor, FlashCommandsUntilTheirBox)
{
    StartAttached();
    ASSERT_TRUE(OpenFlashDialog());
    PressHeld(flash, IDC_FLASH_ERASE);
    ExpectBoxWithArrow(u8"擦除FLASH成功", flash);

    WriteFileBytes(Path("image.bin"), FlashPattern(0x1000));
    ui.Paste(flash, IDC_FLASH_PATH, Path("image.bin"));
    PressHeld(flash, IDC_FLASH_WRITE);
    ExpectBoxWithArrow(u8"写FLASH完成", flash);

    HWND save = PressForFileDialog(IDC_FLASH_READ);
    ASSERT_TRUE(save);
    ASSERT_TRUE(sim.holdCalls(TRUE));
    ASSERT_TRUE(ChooseFileName(save, Path("dump.bin")));  // the user's time ends at its OK
    LetGoOnceWaiting();
    ExpectBoxWithArrow(u8"读FLASH成功", flash);
}

TEST_F(WaitCursor, SpiTestUntilTheFlashWindowOpens)
{
    StartAttached();
    PressHeld(main, IDC_SPI_TEST, &g_hSpiTestDlg);
    ExpectWindowWithArrow(g_hSpiTestDlg);
}

TEST_F(WaitCursor, IdentityWindowUntilItOpensAndTheBurnUntilItsBox)
{
    StartAttached();
    PressHeld(main, IDC_IDENTITY, &g_hIdentityDlg);
    ExpectWindowWithArrow(g_hIdentityDlg);
    PressHeld(g_hIdentityDlg, IDC_ID_BURN);
    ExpectBoxWithArrow(u8"写EEPROM完成", g_hIdentityDlg);
}

TEST_F(WaitCursor, AFailureBoxShowsTheNormalCursorToo)
{
    // The flash answers nothing: the identification fails at once.
    StartAttached("[chip0]\nflash = no\n");
    PressHeld(main, IDC_SPI_TEST);
    ExpectBoxWithArrow(u8"FLASH已经损坏,或者没有连接", main);
}

}  // namespace
