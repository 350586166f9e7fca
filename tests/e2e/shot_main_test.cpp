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
    UseBoard("");
    ProgramRun run;
    ASSERT_TRUE(run.Start(BinDir() + "\\PROBE573.EXE", BinDir()));
    HWND main = run.WaitForWindow("PROBE573");
    ASSERT_TRUE(main);
    ProgramRun::Click(main, IDC_OPEN_DEVICE);
    ASSERT_TRUE(ProgramRun::WaitForText(main, IDC_STATUS, u8"设备0已经打开"));
    EXPECT_NE(SaveScreenshot(main, "main-window"), "");
    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
}
