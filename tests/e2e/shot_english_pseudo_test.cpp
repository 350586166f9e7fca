// A picture of the pseudo face (qps-ploc) on an English system (the prefix
// desktop-en_US), chosen as a user chooses it, by the remembered Language:
// the main window with chip 0 open and a box, every text in brackets.
// Wine's own Tahoma lacks some of the look-alike letters (Ŵ, ļ, ṽ...), which
// it draws as boxes; the texts themselves are exact, as the pseudo face
// test reads them back. Leaves no choice remembered.
#include <gtest/gtest.h>

#include "core/face.h"
#include "face_text.h"
#include "program_run.h"
#include "screenshot.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

class PseudoSystem : public testing::Test {
protected:
    void TearDown() override { RememberFace(nullptr); }
};

TEST_F(PseudoSystem, PicturesOfTheMainWindowAndABox)
{
    if (!CanTakeScreenshots())
        GTEST_SKIP() << "no display: run under the desktop prefix";
    RememberFace(L"qps-ploc");
    ProgramRun run;
    HWND main = run.StartShipped("", false);
    ASSERT_TRUE(main) << "the main window did not appear";
    ProgramRun::Click(main, IDC_OPEN_DEVICE);
    EXPECT_TRUE(WaitUntil([&] { return ItemTextUtf8(main, IDC_IO_BASE) != ""; }, 20000)) << "chip 0 did not open";
    EXPECT_TRUE(Bracketed(WindowTextUtf8(main))) << WindowTextUtf8(main);
    EXPECT_TRUE(Bracketed(ItemTextUtf8(main, IDC_STATUS))) << ItemTextUtf8(main, IDC_STATUS);
    EXPECT_NE(SaveScreenshot(main, "pseudo-main-window"), "");

    ProgramRun::Click(main, IDC_INT_TEST);
    HWND box = run.WaitForBox();
    ASSERT_TRUE(box);
    MessageBoxInfo shown = ReadMessageBox(box);
    EXPECT_TRUE(Bracketed(shown.text)) << shown.text;
    EXPECT_TRUE(Bracketed(shown.caption)) << shown.caption;
    EXPECT_NE(SaveScreenshot(box, "pseudo-box"), "");
    PressOk(box);

    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
}

}  // namespace
