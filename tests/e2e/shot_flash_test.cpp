// PROBE573.EXE on the simulated board, its flash dialog worked from
// outside as a user works it: pictures of the flash dialog and of the open
// dialog over it, and an erase / program / dump round trip.
#include <gtest/gtest.h>

#include "file_dialog.h"
#include "flash_fixture.h"
#include "program_run.h"
#include "screenshot.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

// The images live where a user keeps files, in a plain folder of the C:
// drive, and the program starts there: the pictures show no build tree.
const char kFolder[] = u8"C:\\闪存文件";

class FlashRun : public testing::Test {
protected:
    void SetUp() override
    {
        if (!CanTakeScreenshots())
            GTEST_SKIP() << "no display: run under the desktop prefix";
        std::string state = TestDir() + "\\state";
        CreateDirectoryA(state.c_str(), nullptr);
        CreateDirectoryW(WideFromUtf8(kFolder).c_str(), nullptr);
        for (const char *name : {"image.bin", "dump.bin"})
            DeleteFileW(WideFromUtf8(Path(name)).c_str());
        main = run.StartShipped("[board]\nstate_dir = " + state + "\n", true, kFolder);
        ASSERT_TRUE(main) << "the program did not come up with chip 0 open";
        ProgramRun::Click(main, IDC_SPI_TEST);
        flash = run.WaitForWindow(u8"SPI测试");
        ASSERT_TRUE(flash) << "the flash dialog did not open";
    }

    void TearDown() override
    {
        if (!main)
            return;
        ProgramRun::Click(flash, IDC_FLASH_EXIT);
        EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(flash); }, 20000));
        ProgramRun::Click(main, IDC_EXIT);
        EXPECT_EQ(run.WaitForExit(), 1);
    }

    // Presses `button` and answers its file dialog (caption `title`) with `path`.
    void ChooseFile(int button, const char *title, const std::string &path)
    {
        ProgramRun::Click(flash, button);
        HWND dialog = run.WaitForWindow(title);
        ASSERT_TRUE(dialog) << title;
        ASSERT_TRUE(ChooseFileName(dialog, path));
    }

    void ExpectBox(const char *text)
    {
        MessageBoxInfo box = run.ExpectBox();
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption, u8"信息提示");
        EXPECT_EQ(box.owner, flash);
    }

    // A file of the folder, UTF-8.
    static std::string Path(const char *name) { return std::string(kFolder) + "\\" + name; }

    ProgramRun run;
    HWND main = nullptr;
    HWND flash = nullptr;
};

TEST_F(FlashRun, PicturesOfTheFlashDialogAndOfTheOpenDialogOverIt)
{
    std::string image = Path("image.bin");
    WriteFileBytes(image, FlashPattern(1000));

    ProgramRun::Click(flash, IDC_FLASH_OPEN);
    HWND open = run.WaitForWindow(u8"选择将下载的目标文件");
    ASSERT_TRUE(open);
    SendMessageW(FileNameField(open), WM_SETTEXT, 0, (LPARAM)L"image.bin");
    EXPECT_NE(SaveScreenshot(open, "file-dialog"), "");
    ASSERT_TRUE(ChooseFileName(open, image));
    ASSERT_TRUE(ProgramRun::WaitForText(flash, IDC_FLASH_PATH, image));
    EXPECT_NE(SaveScreenshot(flash, "flash-dialog"), "");
}

TEST_F(FlashRun, EraseProgramAndDumpRoundTrip)
{
    std::string image = Path("image.bin"), dump = Path("dump.bin");
    std::string bytes = FlashPattern(1000);
    WriteFileBytes(image, bytes);

    ProgramRun::Click(flash, IDC_FLASH_ERASE);
    ExpectBox(u8"擦除FLASH成功");
    ChooseFile(IDC_FLASH_OPEN, u8"选择将下载的目标文件", image);
    ASSERT_TRUE(ProgramRun::WaitForText(flash, IDC_FLASH_PATH, image));
    ProgramRun::Click(flash, IDC_FLASH_WRITE);
    ExpectBox(u8"写FLASH完成");
    ChooseFile(IDC_FLASH_READ, u8"保存文件", dump);
    ExpectBox(u8"读FLASH成功");

    std::string expected = bytes + ErasedFlash().substr(bytes.size());
    EXPECT_TRUE(SameBytes(ReadFileBytes(dump), expected));
    EXPECT_TRUE(SameBytes(ReadFileBytes(TestDir() + "\\state\\chip0-flash.bin"), expected));
}

}  // namespace
