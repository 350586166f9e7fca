// A picture of the main window after a word read from the I/O panel.
#include <gtest/gtest.h>

#include "program_run.h"
#include "screenshot.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

TEST(Screenshot, MainWindowAfterAWordRead)
{
    if (!CanTakeScreenshots())
        GTEST_SKIP() << "no display: run under the desktop prefix";
    ProgramRun run;
    HWND main = run.StartShipped("[board]\nchips = 0\n[chip0]\nio_base = 0xd000\n", true);
    ASSERT_TRUE(main) << "the program did not come up with chip 0 open";

    // Word 0x1234 written at offset 10, then read back: shown low byte first.
    ProgramRun::Click(main, IDC_IO_WORD);
    ProgramRun::Click(main, IDC_IO_WRITE);
    ProgramRun::Type(main, IDC_IO_ADDR, "10");
    ProgramRun::Type(main, IDC_IO_DATA, "1234");
    ProgramRun::Click(main, IDC_IO_GO);
    MessageBoxInfo box = run.ExpectBox();
    EXPECT_EQ(box.text, u8"写数据成功!");
    ProgramRun::Click(main, IDC_IO_READ);
    ProgramRun::Click(main, IDC_IO_GO);
    ASSERT_TRUE(ProgramRun::WaitForText(main, IDC_IO_DATA, "3412"));
    EXPECT_FALSE(run.HasBox());
    EXPECT_EQ(TraceCalls("QZ573mReadIoWord"),
              std::vector<std::string>{"QZ573mReadIoWord(0x0, 0xd010, out=0x1234) = 0x1"});

    EXPECT_NE(SaveScreenshot(main, "io-word-read"), "");
    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
}
