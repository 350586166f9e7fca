// The SPI group of the main window: the mode handed to the chip, the
// flash identification that decides whether the flash dialog opens, and
// the main window's buttons while that dialog is up.
#include "ui/window_state.h"
#include "features/flash/flash.h"
#include "flash_fixture.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

// Shared by the tests below as the sign of a successful setting. It has no icon, whereas the
// failure box has the error icon.
const ExpectedBox kSpiSet = {u8"设置SPI成功", U8_CAPTION_INFO, MessageBoxInfo::kNone};
const ExpectedBox kNoFlash = {u8"FLASH已经损坏,或者没有连接", U8_CAPTION_INFO,
                              MessageBoxInfo::kNone};

class SpiTest : public FlashDialogTest {};

struct ModeCase {
    int lines, clock;  // the radio buttons clicked
    const char *call;
};

TEST_F(SpiTest, TheRadioButtonsGiveTheFourModes)
{
    // The mode is a sum: four lines add 2 and the low clock adds 1, so IO4 with the low clock
    // gives 0x3.
    const ModeCase cases[] = {
        {IDC_SPI_IO3, IDC_SPI_CLK_HIGH, "QZ573SetStream(0x3, 0x0) = 0x1"},
        {IDC_SPI_IO3, IDC_SPI_CLK_LOW, "QZ573SetStream(0x3, 0x1) = 0x1"},
        {IDC_SPI_IO4, IDC_SPI_CLK_HIGH, "QZ573SetStream(0x3, 0x2) = 0x1"},
        {IDC_SPI_IO4, IDC_SPI_CLK_LOW, "QZ573SetStream(0x3, 0x3) = 0x1"},
    };
    // Chip 3 is opened instead of 0, so the first argument shows that the open device's number is
    // passed on.
    StartOpen("", 3, "3");
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(c.call);
        // Both groups are clicked in each case, so no case relies on what the one before it left
        // selected.
        ui.Click(main, c.lines);
        ui.Click(main, c.clock);
        ui.Click(main, IDC_SPI_SET);
        CheckBox(ui.ExpectBox(), kSpiSet, main);
        EXPECT_EQ(TraceLines().back(), c.call);
    }
    // Four settings and four calls: clicking a radio button does not reach the library by itself.
    EXPECT_EQ(TraceCalls("QZ573SetStream").size(), 4u);
}

TEST_F(SpiTest, AFailedSettingIsReported)
{
    // The value 1 makes the first call fail. The second press succeeds, so a failure does not
    // block another try.
    StartOpen("[faults]\nQZ573SetStream = 1\n");
    ui.Click(main, IDC_SPI_SET);
    CheckBox(ui.ExpectBox(), {u8"设置SPI失败", U8_CAPTION_INFO, MessageBoxInfo::kError}, main);
    ui.Click(main, IDC_SPI_SET);
    CheckBox(ui.ExpectBox(), kSpiSet, main);
}

struct IdCase {
    const char *name;
    const char *chip;  // the [chip0] section's lines
    bool opens;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case's name in
// its messages instead of the raw bytes of the struct.
void PrintTo(const IdCase &c, std::ostream *os) { *os << c.name; }

class FlashIdentification : public SpiTest, public testing::WithParamInterface<IdCase> {};

TEST_P(FlashIdentification, OnlyTheExpectedAnswerOpensTheFlashDialog)
{
    const IdCase &c = GetParam();
    StartOpen(std::string("[chip0]\n") + c.chip);
    // A mode chosen but not applied changes nothing for the identification.
    ui.Click(main, IDC_SPI_IO4);
    ui.Click(main, IDC_SPI_TEST);

    std::vector<std::string> exchange = TraceCalls("QZ573StreamSPI");
    ASSERT_EQ(exchange.size(), 1u);
    // The prefix stops before the answer, which differs from case to case. What is fixed is the
    // request: four bytes out, four bytes back.
    EXPECT_EQ(exchange[0].rfind("QZ573StreamSPI(0x0, 0x4, [90 00 00 00], 0x4, ", 0), 0u)
        << exchange[0];
    EXPECT_TRUE(TraceCalls("QZ573SetStream").empty());
    if (c.opens) {
        // ASSERT, because the owner check below needs a real window; without one it would find no
        // owner and pass for the wrong reason.
        ASSERT_TRUE(ui.WaitForDialog(g_hSpiTestDlg)) << "the flash dialog did not open";
        EXPECT_EQ(GetWindow(g_hSpiTestDlg, GW_OWNER), nullptr) << "the flash dialog has no owner";
        ui.ExpectNoBox();
    } else {
        CheckBox(ui.ExpectBox(), kNoFlash, main);
        EXPECT_EQ(g_hSpiTestDlg, nullptr);
        EXPECT_TRUE(ui.Enabled(main, IDC_SPI_TEST)) << "another try is possible at once";
    }
}

// All four bytes of the answer count: bf 48 must come twice. Four of the refused cases spoil the
// fourth byte, the third, the first, or the second and fourth together; the last has no flash at
// all.
INSTANTIATE_TEST_SUITE_P(
    Answers, FlashIdentification,
    testing::Values(IdCase{"Bf48Bf48", "spi_id = bf 48\n", true},
                    IdCase{"Bf48Bf00", "spi_id = bf 48 bf 00\n", false},
                    IdCase{"Bf4800_48", "spi_id = bf 48 00 48\n", false},
                    IdCase{"0048Bf48", "spi_id = 00 48 bf 48\n", false},
                    IdCase{"Bf00Bf00", "spi_id = bf 00\n", false},
                    IdCase{"NoFlashFitted", "flash = no\n", false}),
    [](const testing::TestParamInfo<IdCase> &info) { return std::string(info.param.name); });

TEST_F(SpiTest, AnExchangeThatFailsWithoutAnAnswerShowsTheFailureBox)
{
    StartOpen("[faults]\nQZ573StreamSPI = 1\n");
    ui.Click(main, IDC_SPI_TEST);
    CheckBox(ui.ExpectBox(), kNoFlash, main);
    // A failed exchange is traced with no answer and the result 0x0, yet the user sees the same
    // box as for a wrong answer.
    EXPECT_EQ(TraceCalls("QZ573StreamSPI")[0],
              "QZ573StreamSPI(0x0, 0x4, [90 00 00 00], 0x4, out=-) = 0x0");
    // The next press identifies the flash.
    EXPECT_TRUE(OpenFlashDialog());
}

struct ExitWay {
    const char *name;
    UINT message;
    WPARAM wParam;
};

TEST_F(SpiTest, WhileTheFlashDialogIsUpSpiTestIsDisabledAndSpiSetWorks)
{
    // IDCANCEL is the command the dialog manager sends for Escape, and SC_CLOSE is what the close
    // box sends. All three ways must leave the main window in the same state.
    const ExitWay exits[] = {{"exit button", WM_COMMAND, IDC_FLASH_EXIT},
                             {"Escape", WM_COMMAND, IDCANCEL},
                             {"close box", WM_SYSCOMMAND, SC_CLOSE}};
    StartOpen();
    for (const ExitWay &way : exits) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(OpenFlashDialog());
        EXPECT_FALSE(ui.Enabled(main, IDC_SPI_TEST));
        ui.Click(main, IDC_SPI_SET);
        CheckBox(ui.ExpectBox(), kSpiSet, main);
        EXPECT_TRUE(IsWindowVisible(flash)) << "the flash dialog stays";

        PostMessageA(flash, way.message, way.wParam, 0);
        ASSERT_TRUE(UiSession::WaitFor([&] { return !IsWindow(flash); }));
        // The window can be gone before the UI thread has finished closing it, so the queue is
        // worked through before the button and the handle are checked.
        ui.Sync();
        EXPECT_TRUE(ui.Enabled(main, IDC_SPI_TEST));
        EXPECT_EQ(g_hSpiTestDlg, nullptr) << "the handle goes with its window";
    }
}

TEST_F(SpiTest, ClosingTheChipEndsTheFlashDialog)
{
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    ui.Click(main, IDC_CLOSE_DEVICE);
    ASSERT_TRUE(UiSession::WaitFor([&] { return !IsWindow(flash); }));
    ui.Sync();
    ui.ExpectNoBox();
    // The end of the flash dialog normally enables this button again; here the closed chip must
    // win, whichever of the two is handled last.
    EXPECT_FALSE(ui.Enabled(main, IDC_SPI_TEST)) << "disabled with the other chip buttons";

    Open(0);
    // The disabling must not outlast the closed chip: opening one again enables the button, and
    // the dialog can be opened a second time.
    EXPECT_TRUE(ui.Enabled(main, IDC_SPI_TEST));
    EXPECT_TRUE(OpenFlashDialog());
}

}  // namespace
