// PROBE573.EXE started on a German system (the prefix null-de_DE, where
// the display language gives the English face) with each remembered choice
// of face: the main window, and its first box come in the
// face remembered (the pseudo face too, which no menu offers), or in
// English without one. Leaves no choice remembered.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/face.h"
#include "face_text.h"
#include "program_run.h"
#include "test_board.h"
#include "win_text.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

struct Start {
    const char *name;
    const wchar_t *remembered;  // null: no choice
    const char *openButton, *status, *caption;  // UTF-8
};

void PrintTo(const Start &c, std::ostream *os) { *os << c.name; }

class LanguageLaunch : public testing::TestWithParam<Start> {
protected:
    void TearDown() override { RememberFace(nullptr); }
};

TEST_P(LanguageLaunch, TheMainWindowComesInTheFaceRemembered)
{
    ASSERT_TRUE(EnglishFace()) << "run in the German prefix";
    const Start &c = GetParam();
    RememberFace(c.remembered);
    ProgramRun run;
    HWND main = run.StartShipped("", false);
    ASSERT_TRUE(main) << "the main window did not appear";
    if (c.openButton) {
        EXPECT_EQ(ItemTextUtf8(main, IDC_OPEN_DEVICE), c.openButton);
        EXPECT_TRUE(ProgramRun::WaitForText(main, IDC_STATUS, c.status)) << ItemTextUtf8(main, IDC_STATUS);
    } else {  // the pseudo face: its texts in brackets (their letters are the pseudo face test's)
        EXPECT_TRUE(Bracketed(WindowTextUtf8(main))) << WindowTextUtf8(main);
        EXPECT_TRUE(WaitUntil([&] { return !ItemTextUtf8(main, IDC_STATUS).empty(); }, 20000)) << "no status line";
        for (const std::string &text : {ItemTextUtf8(main, IDC_OPEN_DEVICE), ItemTextUtf8(main, IDC_STATUS)})
            EXPECT_TRUE(Bracketed(text)) << text;
    }

    PostMessageW(main, WM_COMMAND, IDC_IO_GO, 0);  // no chip open: the guard's box
    MessageBoxInfo box = run.ExpectBox();
    if (c.caption)
        EXPECT_EQ(box.caption, c.caption);
    else
        EXPECT_TRUE(Bracketed(box.caption)) << box.caption;
    ProgramRun::Click(main, IDC_EXIT);
    EXPECT_EQ(run.WaitForExit(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, LanguageLaunch,
    testing::Values(Start{"Chinese", L"zh", u8"打开设备", u8"设备关闭,请先打开指定设备", u8"信息提示"},
                    Start{"English", L"en", "&Open device", "No device is open. Choose a device and press Open device.",
                          "PROBE573"},
                    Start{"None", nullptr, "&Open device", "No device is open. Choose a device and press Open device.",
                          "PROBE573"},
                    Start{"Pseudo", L"qps-ploc", nullptr, nullptr, nullptr},
                    Start{"Unknown", L"de", "&Open device", "No device is open. Choose a device and press Open device.",
                          "PROBE573"}),
    [](const testing::TestParamInfo<Start> &info) { return std::string(info.param.name); });

}  // namespace
