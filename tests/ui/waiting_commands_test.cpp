// A command that waits in a nested loop (a file dialog, the overwrite
// prompt, a box of the flash or identity window, 测试中断's wiring warning)
// while, in the main window, the user leaves the program, closes the chip,
// or closes it and opens another. Exit ends the program at once whatever is
// up, the close its last library call. After Close the command, once
// answered, makes no library call and shows no box: the chip it started on
// is gone, and so is its window.
#include <tuple>

#include "ui/window_state.h"
#include "app/main_dialog.h"
#include "features/flash/flash.h"
#include "flash_fixture.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

enum Wait {
    kOpenDialog,       // 打开文件: the open dialog
    kSaveDialog,       // 读FLASH: the save dialog
    kOverwritePrompt,  // 读FLASH: the question over the save dialog
    kDumpedBox,        // 读FLASH成功
    kProgrammedBox,    // 写FLASH完成
    kErasedBox,        // 擦除FLASH成功
    kIdentityReadBox,  // the identity window's failed read at opening
    kIdentityBurnBox,  // 写EEPROM完成
    kInterruptBox,     // 测试中断's warning, before its pulse
};
const char *const kWaitNames[] = {"OpenDialog",     "SaveDialog", "OverwritePrompt",
                                  "DumpedBox",      "ProgrammedBox", "ErasedBox",
                                  "IdentityReadBox", "IdentityBurnBox", "InterruptBox"};

enum Meanwhile { kExit, kClose, kReopenOther };
const char *const kMeanwhileNames[] = {"Exit", "Close", "ReopenOther"};

class WaitingCommand : public FlashDialogTest,
                       public testing::WithParamInterface<std::tuple<Wait, Meanwhile>> {
protected:
    void SetUp() override
    {
        SetFlashState(ErasedFlash());
        WriteFileBytes(Path("image.bin"), FlashPattern(0x100));
        WriteFileBytes(Path("old.bin"), "an older image");
    }

    // The first visible box of the UI thread, left up.
    HWND WaitForBox()
    {
        std::vector<HWND> boxes;
        UiSession::WaitFor([&] { return !(boxes = ui.Boxes()).empty(); });
        EXPECT_FALSE(boxes.empty()) << "no box came up";
        return boxes.empty() ? nullptr : boxes.front();
    }

    HWND OpenIdentityDialog()
    {
        ui.Click(main, IDC_IDENTITY);
        return ui.WaitForDialog(g_hIdentityDlg);
    }

    // Starts the command and returns once it waits; `window` is the secondary
    // window it belongs to, `waiting` the file dialog or box it waits in.
    void BringToWait(Wait wait)
    {
        StartOpen(wait == kIdentityReadBox ? "[faults]\nQZ573mReadI2C = 1\n" : "", 0, "0, 1");
        if (wait == kIdentityReadBox) {
            ui.Click(main, IDC_IDENTITY);
            waiting = WaitForBox();
            window = g_hIdentityDlg;
            return;
        }
        if (wait == kInterruptBox) {
            ui.Click(main, IDC_INT_TEST);
            waiting = WaitForBox();
            return;  // no window of its own
        }
        if (wait == kIdentityBurnBox) {
            window = OpenIdentityDialog();
            ASSERT_TRUE(window);
            ui.Click(window, IDC_ID_BURN);
            waiting = WaitForBox();
            return;
        }
        window = OpenFlashDialog();
        ASSERT_TRUE(window);
        switch (wait) {
        case kOpenDialog:
            waiting = PressForFileDialog(IDC_FLASH_OPEN);
            break;
        case kSaveDialog:
            waiting = PressForFileDialog(IDC_FLASH_READ);
            break;
        case kOverwritePrompt:
            fileDialog = PressForFileDialog(IDC_FLASH_READ);
            ASSERT_TRUE(fileDialog);
            ASSERT_TRUE(ChooseFileName(fileDialog, Path("old.bin")));
            ui.Sync();
            waiting = WaitForBox();
            break;
        case kDumpedBox:
            ChooseToSave(Path("done.bin"));  // the dump done, its box up
            waiting = WaitForBox();
            break;
        case kProgrammedBox:
            ui.Paste(window, IDC_FLASH_PATH, Path("image.bin"));
            ui.Click(window, IDC_FLASH_WRITE);
            waiting = WaitForBox();
            break;
        case kErasedBox:
            ui.Click(window, IDC_FLASH_ERASE);
            waiting = WaitForBox();
            break;
        default:
            break;
        }
    }

    // Goes on as the user would have, had nothing happened meanwhile.
    void Resume(Wait wait)
    {
        switch (wait) {
        case kOpenDialog:
            EXPECT_TRUE(ChooseFileName(waiting, Path("image.bin")));
            break;
        case kSaveDialog:
            EXPECT_TRUE(ChooseFileName(waiting, Path("dump.bin")));
            break;
        case kOverwritePrompt:
            EXPECT_NE(AnswerFileDialogBox(fileDialog, IDYES).text, "");
            break;
        default:
            PressOk(waiting);
            break;
        }
        ui.Sync();
    }

    HWND window = nullptr;      // the flash or identity window
    HWND waiting = nullptr;     // what the command waits in
    HWND fileDialog = nullptr;  // the save dialog under the overwrite prompt
};

TEST_P(WaitingCommand, DoesNothingOnceItsChipHasGone)
{
    const Wait wait = std::get<0>(GetParam());
    const Meanwhile meanwhile = std::get<1>(GetParam());
    ASSERT_NO_FATAL_FAILURE(BringToWait(wait));
    ASSERT_TRUE(waiting);
    const std::string dumpBefore = ReadFileBytes(Path("old.bin"));

    if (meanwhile == kExit) {
        ui.Click(main, IDC_EXIT);
        EXPECT_EQ(ui.WaitForEnd(), EXIT_CODE_NORMAL) << "the program is still running";
        for (HWND left : ThreadWindows(ui.ThreadId()))
            EXPECT_FALSE(IsWindowVisible(left)) << "left on the screen: " << WindowTextUtf8(left);
        EXPECT_EQ(TraceLines().back(), "QZ573mCloseDevice(0x0) = 0x1") << "the close is the last call";
    } else {
        ui.Click(main, IDC_CLOSE_DEVICE);
        if (meanwhile == kReopenOther) {
            ui.SelectDevice(1);
            ui.Click(main, IDC_OPEN_DEVICE);
            ASSERT_EQ(ui.Text(main, IDC_STATUS), u8"设备1已经打开");
        }
        ASSERT_TRUE(IsWindowVisible(waiting)) << "the wait ended with the chip";
        const size_t calls = TraceLines().size();

        Resume(wait);
        ui.ExpectNoBox();
        EXPECT_EQ(TraceLines().size(), calls) << "a library call after the command resumed: "
                                              << TraceLines().back();
        EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(window); }))
            << "the command's window is still there";
        EXPECT_FALSE(ui.Ended()) << "the main window stays";
        EXPECT_STREQ(g_flashFilePath, L"") << "the choice of a gone window was kept";
    }
    EXPECT_FALSE(FileExists(Path("dump.bin"))) << "a dump from a chip no longer open";
    EXPECT_EQ(ReadFileBytes(Path("old.bin")), dumpBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WaitingCommand,
    testing::Combine(testing::Values(kOpenDialog, kSaveDialog, kOverwritePrompt, kDumpedBox,
                                     kProgrammedBox, kErasedBox, kIdentityReadBox, kIdentityBurnBox,
                                     kInterruptBox),
                     testing::Values(kExit, kClose, kReopenOther)),
    [](const testing::TestParamInfo<std::tuple<Wait, Meanwhile>> &info) {
        return std::string(kWaitNames[std::get<0>(info.param)]) + "_" +
               kMeanwhileNames[std::get<1>(info.param)];
    });

}  // namespace
