// Pictures of the EEPROM features in the shipped exe beside the simulator's
// DLL: the main window after an I2C byte read, and the identity dialog
// showing an identity burned into the board's EEPROM and read back.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "eeprom_state.h"
#include "program_run.h"
#include "screenshot.h"
#include "test_board.h"
#include "ui_session.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

// The order matters: the loops below pair entry i here with entry i of the typed and the shown
// strings.
const int kFields[] = {IDC_ID_VID, IDC_ID_DID, IDC_ID_RID, IDC_ID_SVID, IDC_ID_SID};

class EepromScreenshot : public testing::Test {
protected:
    void SetUp() override
    {
        if (!CanTakeScreenshots())
            GTEST_SKIP() << "no display: run under the desktop prefix";
    }

    // The program on chip 0, opened.
    HWND StartOpened()
    {
        return run.StartShipped(EepromBoard(), true);
    }

    // Matches the window by its caption, so an earlier identity dialog must be gone before this is
    // called again.
    HWND OpenIdentity(HWND main)
    {
        ProgramRun::Click(main, IDC_IDENTITY);
        return run.WaitForWindow(u8"在线烧写");
    }

    void Leave(HWND main)
    {
        ProgramRun::Click(main, IDC_EXIT);
        EXPECT_EQ(run.WaitForExit(), 1);
    }

    ProgramRun run;
};

TEST_F(EepromScreenshot, MainWindowAfterAnI2cRead)
{
    // Seeded before the program starts: one byte, 5a, at offset 0x10 of chip 0's EEPROM.
    WriteEeprom(0, "\x5a", 0x10);
    HWND main = StartOpened();
    ASSERT_TRUE(main);
    // The address field takes hex, so "10" reaches the byte seeded at 0x10.
    ProgramRun::Type(main, IDC_I2C_ADDR, "10");
    ProgramRun::Click(main, IDC_I2C_GO);
    ASSERT_TRUE(ProgramRun::WaitForText(main, IDC_I2C_DATA, "5A"));
    EXPECT_FALSE(run.HasBox());
    EXPECT_NE(SaveScreenshot(main, "i2c-read"), "");
    Leave(main);
}

TEST_F(EepromScreenshot, IdentityDialogShowingABurnedIdentity)
{
    HWND main = StartOpened();
    ASSERT_TRUE(main);
    HWND dialog = OpenIdentity(main);
    ASSERT_TRUE(dialog) << "the identity dialog did not appear";
    ASSERT_TRUE(ProgramRun::WaitForText(dialog, IDC_ID_RID, "FF")) << "the shipped EEPROM reads all FF";

    const std::array<std::string, 5> typed = {"1a2b", "3c4d", "05", "6e7f", "9a8b"};
    for (size_t i = 0; i < typed.size(); ++i) {
        // Selecting the whole field lets the leading backspace delete the old text, so the typed
        // digits replace it instead of joining it.
        PostMessageA(GetDlgItem(dialog, kFields[i]), EM_SETSEL, 0, -1);
        ProgramRun::Type(dialog, kFields[i], "\b" + typed[i]);
    }
    // The last field filled shows that the typing has arrived; burning earlier could store a
    // half-typed identity.
    ASSERT_TRUE(ProgramRun::WaitForText(dialog, IDC_ID_SID, "9a8b"));
    ProgramRun::Click(dialog, IDC_ID_BURN);
    MessageBoxInfo box = run.ExpectBox();
    EXPECT_EQ(box.text, u8"写EEPROM完成");
    EXPECT_EQ(box.caption, u8"信息提示");
    EXPECT_EQ(box.owner, dialog);
    // The 16-bit values are stored low byte first: 1a2b gives 2b 1a at offset 4, 3c4d follows at
    // 6, the single byte 05 is at 8, and 6e7f and 9a8b are at 12 and 14. The other bytes do not
    // come from the typed fields.
    EXPECT_EQ(HexBytes(ReadEeprom(0).substr(0, 16)), "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a");

    // Read back at the next opening, upper case.
    ProgramRun::Click(dialog, IDC_ID_EXIT);
    // Without this wait, the search by caption could return the window that is still closing.
    ASSERT_TRUE(UiSession::WaitFor([&] { return !IsWindow(dialog); }, 20000));
    dialog = OpenIdentity(main);
    ASSERT_TRUE(dialog);
    const std::array<std::string, 5> shown = {"1A2B", "3C4D", "05", "6E7F", "9A8B"};
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(ProgramRun::WaitForText(dialog, kFields[i], shown[i]))
            << "field " << kFields[i] << " shows " << ItemTextUtf8(dialog, kFields[i]);
    // The main window's button stays disabled while the dialog is open, and the wait after the
    // exit click checks that it is enabled again.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main, IDC_IDENTITY)));
    EXPECT_NE(SaveScreenshot(dialog, "identity-dialog"), "");

    ProgramRun::Click(dialog, IDC_ID_EXIT);
    EXPECT_TRUE(UiSession::WaitFor([&] { return IsWindowEnabled(GetDlgItem(main, IDC_IDENTITY)) != FALSE; },
                                   20000));
    Leave(main);
}

}  // namespace
