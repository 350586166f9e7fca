// PROBE573.EXE started on a German system (the prefix null-de_DE, where
// the display language gives the English face) with each remembered choice
// of face: the main window, and its first box come in the
// face remembered, or in English without one. Leaves no choice remembered.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/face.h"
#include "face_text.h"
#include "program_run.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

void Remember(const wchar_t *name)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, FACE_SETTINGS_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    if (name)
        RegSetValueExW(key, FACE_SETTINGS_VALUE, 0, REG_SZ, (const BYTE *)name,
                       (DWORD)((wcslen(name) + 1) * sizeof(wchar_t)));
    else
        RegDeleteValueW(key, FACE_SETTINGS_VALUE);
    RegCloseKey(key);
}

struct Start {
    const char *name;
    const wchar_t *remembered;  // null: no choice
    const char *openButton, *status, *caption;  // UTF-8
};

void PrintTo(const Start &c, std::ostream *os) { *os << c.name; }

class LanguageLaunch : public testing::TestWithParam<Start> {
protected:
    void TearDown() override { Remember(nullptr); }
};

TEST_P(LanguageLaunch, TheMainWindowComesInTheFaceRemembered)
{
    ASSERT_TRUE(EnglishFace()) << "run in the German prefix";
    const Start &c = GetParam();
    Remember(c.remembered);
    ProgramRun run;
    HWND main = run.StartShipped("", false);
    ASSERT_TRUE(main) << "the main window did not appear";
    EXPECT_EQ(ItemTextUtf8(main, IDC_OPEN_DEVICE), c.openButton);
    EXPECT_TRUE(ProgramRun::WaitForText(main, IDC_STATUS, c.status)) << ItemTextUtf8(main, IDC_STATUS);

    PostMessageW(main, WM_COMMAND, IDC_IO_GO, 0);  // no chip open: the guard's box
    MessageBoxInfo box = run.ExpectBox();
    EXPECT_EQ(box.caption, c.caption);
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
                    Start{"Unknown", L"de", "&Open device", "No device is open. Choose a device and press Open device.",
                          "PROBE573"}),
    [](const testing::TestParamInfo<Start> &info) { return std::string(info.param.name); });

}  // namespace
