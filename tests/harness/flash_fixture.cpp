/*
 * Supplies flash images, a byte comparison and the FlashDialogTest steps for working the flash
 * dialog. A test calls StartOpen first and then OpenFlashDialog, which stores the window in
 * `flash`; the steps that press its buttons or check its boxes need that handle. StartOpen also
 * names the state folder to the board as state_dir, and SetFlashState and FlashState write and
 * read a chip's file there directly, past the dialog.
 */
#include "flash_fixture.h"

#include <stdio.h>

#include "face_text.h"
#include "ui/window_state.h"
#include "ui/resource_ids.h"

namespace probe_test {

std::string ErasedFlash() { return std::string(kFlashBytes, '\xFF'); }

// The i * 7 term alone repeats after 256 bytes, so the second term shifts the sequence from page
// to page: byte 0 is 1, byte 1 is 8, and byte 256 is (1792 + 13 + 1) & 0xFF = 14 rather than 1.
// Data that lands in the wrong page therefore shows.
std::string FlashPattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char)((i * 7 + (i >> 8) * 13 + 1) & 0xFF);
    return bytes;
}

testing::AssertionResult SameBytes(const std::string &actual, const std::string &expected)
{
    // The shared length is compared first, so a differing byte is reported with its offset even
    // when the sizes differ as well.
    size_t common = actual.size() < expected.size() ? actual.size() : expected.size();
    for (size_t i = 0; i < common; ++i)
        if (actual[i] != expected[i]) {
            char text[96];
            snprintf(text, sizeof text, "first difference at 0x%04zX: 0x%02X, expected 0x%02X",
                     i, (unsigned char)actual[i], (unsigned char)expected[i]);
            return testing::AssertionFailure() << text;
        }
    if (actual.size() != expected.size())
        return testing::AssertionFailure()
               << actual.size() << " bytes, expected " << expected.size();
    return testing::AssertionSuccess();
}

std::string FlashDialogTest::StateDir()
{
    std::string dir = TestDir() + "\\state";
    // On later calls the folder already exists and this fails, which does not matter here.
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

std::string FlashDialogTest::FlashState(int chip)
{
    return ReadFileBytes(StateDir() + "\\chip" + std::to_string(chip) + "-flash.bin");
}

void FlashDialogTest::SetFlashState(const std::string &bytes, int chip)
{
    WriteFileBytes(StateDir() + "\\chip" + std::to_string(chip) + "-flash.bin", bytes);
}

void FlashDialogTest::StartOpen(const std::string &more, int chip, const std::string &chips)
{
    // `more` comes last, so it can add keys to [board] and then open sections of its own.
    Start("[board]\nchips = " + chips + "\nstate_dir = " + StateDir() + "\n" + more);
    Open(chip);
}

HWND FlashDialogTest::OpenFlashDialog()
{
    ui.Click(main, IDC_SPI_TEST);
    flash = ui.WaitForDialog(g_hSpiTestDlg);
    EXPECT_TRUE(flash) << "the flash dialog did not open";
    return flash;
}

HWND FlashDialogTest::PressForFileDialog(int button)
{
    ui.Click(flash, button);
    HWND dialog = WaitForFileDialog(ui.ThreadId());
    EXPECT_TRUE(dialog) << "no file dialog came up for button " << button;
    ui.Sync();  // let it finish setting itself up
    return dialog;
}

void FlashDialogTest::ChooseToOpen(const std::string &path)
{
    HWND dialog = PressForFileDialog(IDC_FLASH_OPEN);
    // ASSERT_TRUE leaves just this helper; the calling test goes on unless it checks for a fatal
    // failure itself.
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(ChooseFileName(dialog, path)) << path << "\nfield: " << WindowTextUtf8(FileNameField(dialog));
    ui.Sync();
}

void FlashDialogTest::ChooseToSave(const std::string &path)
{
    HWND dialog = PressForFileDialog(IDC_FLASH_READ);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(ChooseFileName(dialog, path)) << path << "\nfield: " << WindowTextUtf8(FileNameField(dialog));
    ui.Sync();
}

void FlashDialogTest::ExpectFlashBox(const char *text, MessageBoxInfo::Icon icon)
{
    MessageBoxInfo box = ui.ExpectBox();
    CheckBox(box, {text, U8_CAPTION_INFO, icon}, flash);
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(box.text), "") << box.text;
        EXPECT_EQ(FirstCjk(box.caption), "") << box.caption;
    }
}

}  // namespace probe_test
