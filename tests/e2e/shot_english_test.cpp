// Pictures taken on an English system (ANSI code page 1252, the prefix
// desktop-en_US): the main window and a message box in the English face,
// every caption, label and button, and the box, without a CJK character.
#include <gtest/gtest.h>

#include "face_text.h"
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
    ASSERT_TRUE(EnglishFace());
    ProgramRun run;
    HWND main = run.StartShipped("", true);
    ASSERT_TRUE(main) << "the program did not come up with chip 0 open";
    EXPECT_EQ(WindowTextUtf8(main), "PROBE573");
    EXPECT_EQ(ItemTextUtf8(main, IDC_OPEN_DEVICE), "&Open device");
    EXPECT_EQ(ItemTextUtf8(main, IDC_STATUS), "Device 0 is open.");
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        EXPECT_EQ(FirstCjk(WindowTextUtf8(child)), "") << "control " << GetDlgCtrlID(child);
    EXPECT_NE(SaveScreenshot(main, "en-main-window"), "");

    ProgramRun::Click(main, IDC_INT_TEST);
    HWND box = run.WaitForBox();
    ASSERT_TRUE(box);
    MessageBoxInfo shown = ReadMessageBox(box);
    EXPECT_EQ(shown.text, "Make sure INT# is wired to A15; without that wire no interrupt occurs.");
    EXPECT_EQ(shown.caption, "PROBE573");
    EXPECT_EQ(FirstCjk(shown.text + shown.caption), "");
    EXPECT_NE(SaveScreenshot(box, "en-box"), "");
    PressOk(box);

    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
}
