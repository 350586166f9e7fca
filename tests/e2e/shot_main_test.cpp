// Pictures of the main window, taken on a real (virtual) display.
#include <gtest/gtest.h>

#include "program_run.h"
#include "screenshot.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

TEST(Screenshot, MainWindowWithAnOpenChip)
{
    if (!CanTakeScreenshots())
        GTEST_SKIP() << "no display: run under the desktop prefix";
    ProgramRun run;
    HWND main = run.StartShipped("", true);
    ASSERT_TRUE(main) << "the program did not come up with chip 0 open";
    // A failed picture is recorded without ending the test, so the program is still told to exit
    // and its exit code is still checked.
    EXPECT_NE(SaveScreenshot(main, "main-window"), "");
    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
}
