// A picture of the main window after three presses of the interrupt test,
// the shipped exe beside the simulator's DLL with INT# wired to GP0.
#include <string>

#include <gtest/gtest.h>

#include "program_run.h"
#include "screenshot.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

TEST(Screenshot, InterruptCountAfterThreePresses)
{
    if (!CanTakeScreenshots())
        GTEST_SKIP() << "no display: run under the desktop prefix";
    ProgramRun run;
    HWND main = run.StartShipped("", true);
    ASSERT_TRUE(main) << "the program did not come up with chip 0 open";
    for (int press = 1; press <= 3; ++press) {
        ProgramRun::Click(main, IDC_INT_TEST);
        MessageBoxInfo box = run.ExpectBox();
        EXPECT_EQ(box.text, u8"请确保INT#与A15连接,否则将不会产生中断");
        EXPECT_EQ(box.caption, u8"信息提示");
        ASSERT_TRUE(ProgramRun::WaitForText(main, IDC_INT_COUNT, std::to_string(press)))
            << "press " << press;
    }
    EXPECT_NE(SaveScreenshot(main, "interrupt-count"), "");
    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
}
