// Pictures taken on an English system (ANSI code page 1252, the prefix
// desktop-en_US): the main window and a message box, drawn and read back
// in Chinese as on a Chinese system.
#include <gtest/gtest.h>

#include "program_run.h"
#include "screenshot.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

TEST(EnglishSystem, PicturesOfTheMainWindowAndABox)
{
    if (!CanTakeScreenshots())
        GTEST_SKIP() << "no display: run under the desktop prefix";
    ASSERT_EQ(GetACP(), 1252u) << "not the English prefix";
    ProgramRun run;
    HWND main = run.StartShipped("", true);
    ASSERT_TRUE(main) << "the program did not come up with chip 0 open";
    EXPECT_EQ(WindowTextUtf8(main), "PROBE573");
    EXPECT_EQ(ItemTextUtf8(main, IDC_OPEN_DEVICE), u8"打开设备");
    EXPECT_NE(SaveScreenshot(main, "english-main-window"), "");

    ProgramRun::Click(main, IDC_INT_TEST);
    HWND box = run.WaitForBox();
    ASSERT_TRUE(box);
    MessageBoxInfo shown = ReadMessageBox(box);
    EXPECT_EQ(shown.text, u8"请确保INT#与A15连接,否则将不会产生中断");
    EXPECT_EQ(shown.caption, u8"信息提示");
    EXPECT_NE(SaveScreenshot(box, "english-box"), "");
    PressOk(box);

    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
}
