// The flash dialog on the simulated board, worked as a user works it: the
// main window opens a chip and identifies the flash, the flash dialog's
// buttons are pressed and its file dialogs answered.
#ifndef PROBE573_TESTS_FLASH_FIXTURE_H
#define PROBE573_TESTS_FLASH_FIXTURE_H

#include <string>

#include "file_dialog.h"
#include "ui_session.h"

namespace probe_test {

// The 25VF512's size, and the bytes of an erased part.
const size_t kFlashBytes = 0x10000;
std::string ErasedFlash();
// 65,536 bytes (or `size`) that differ from address to address.
std::string FlashPattern(size_t size = kFlashBytes);

// Byte-for-byte equality of two images; on failure it tells the sizes and
// the first differing address instead of printing 64 KiB.
testing::AssertionResult SameBytes(const std::string &actual, const std::string &expected);

class FlashDialogTest : public MainWindowTest {
protected:
    // A board whose memories persist in StateDir() (its [board] section
    // first, then `more`), with the main window up and `chip` open.
    void StartOpen(const std::string &more = "", int chip = 0, const std::string &chips = "0");
    // Presses "SPI测试" and waits for the flash dialog; null when it did not come.
    HWND OpenFlashDialog();

    std::string StateDir();
    std::string FlashState(int chip = 0);  // the chip's flash as the board holds it
    void SetFlashState(const std::string &bytes, int chip = 0);
    std::string Path(const std::string &name) { return TestDir() + "\\" + name; }

    // Presses `button` of the flash dialog and waits for its file dialog.
    HWND PressForFileDialog(int button);
    // "打开文件", then the open dialog answered with `path`.
    void ChooseToOpen(const std::string &path);
    // "读FLASH", then the save dialog answered with `path`.
    void ChooseToSave(const std::string &path);

    // The flash dialog's box: checked and closed with OK.
    void ExpectFlashBox(const char *text, MessageBoxInfo::Icon icon);

    HWND flash = nullptr;
};

}  // namespace probe_test

#endif
