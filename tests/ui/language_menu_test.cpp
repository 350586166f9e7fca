// The main window's system menu chooses the face: "中文" and "English", the
// face in use checked; a choice is remembered for the next start and said in
// the face chosen, while the open window keeps its face. Runs in a German
// prefix of its own (the English face by the display language), and leaves
// no choice remembered.
#include <windows.h>

#include "core/face.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

// The stored value, "" when there is none.
std::wstring StoredChoice()
{
    WCHAR value[16] = L"";
    DWORD size = sizeof value - sizeof value[0], type = 0;
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, FACE_SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return L"";
    LONG status = RegQueryValueExW(key, FACE_SETTINGS_VALUE, nullptr, &type, (BYTE *)value, &size);
    RegCloseKey(key);
    if (status == ERROR_FILE_NOT_FOUND)
        return L"";
    return status == ERROR_SUCCESS && type == REG_SZ ? value : L"(not a string)";
}

void ForgetChoice()
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, FACE_SETTINGS_KEY, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, FACE_SETTINGS_VALUE);
    RegCloseKey(key);
}

struct FaceItem {
    UINT command;
    std::string text;  // UTF-8
    bool radio, checked;
};

FaceItem ReadItem(HMENU menu, UINT command)
{
    WCHAR text[64] = L"";
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 64;
    if (!GetMenuItemInfoW(menu, command, FALSE, &info))
        return {command, "(missing)", false, false};
    return {command, Utf8FromWide(text), (info.fType & MFT_RADIOCHECK) != 0, (info.fState & MFS_CHECKED) != 0};
}

class LanguageMenu : public MainWindowTest {
protected:
    void SetUp() override
    {
        ForgetChoice();
        ASSERT_TRUE(EnglishFace()) << "run in the German prefix";
        Start();
        menu = GetSystemMenu(main, FALSE);
        ASSERT_TRUE(menu);
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        ForgetChoice();
        EXPECT_EQ(StoredChoice(), L"") << "the choice stays behind";
    }

    void Choose(UINT command)
    {
        PostMessageW(main, WM_SYSCOMMAND, command, 0);
        ui.Sync();
    }

    // Which item is checked: exactly one of them.
    void ExpectChecked(UINT command)
    {
        for (UINT item : {(UINT)IDM_FACE_CHINESE, (UINT)IDM_FACE_ENGLISH})
            EXPECT_EQ(ReadItem(menu, item).checked, item == command) << "item " << item;
    }

    HMENU menu = nullptr;
};

TEST_F(LanguageMenu, TwoItemsEachInItsOwnLanguageTheFaceInUseChecked)
{
    int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 3);
    EXPECT_EQ(GetMenuItemID(menu, count - 2), (UINT)IDM_FACE_CHINESE) << "the items come last";
    EXPECT_EQ(GetMenuItemID(menu, count - 1), (UINT)IDM_FACE_ENGLISH);
    EXPECT_EQ(GetMenuState(menu, count - 3, MF_BYPOSITION) & MF_SEPARATOR, (UINT)MF_SEPARATOR)
        << "a separator sets them apart from the system's own";
    EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), (UINT)-1) << "the system's items stay";

    FaceItem chinese = ReadItem(menu, IDM_FACE_CHINESE), english = ReadItem(menu, IDM_FACE_ENGLISH);
    EXPECT_EQ(chinese.text, u8"中文");
    EXPECT_EQ(english.text, "English");
    EXPECT_TRUE(english.radio) << "a radio check, not a tick";
    ExpectChecked(IDM_FACE_ENGLISH);
}

TEST_F(LanguageMenu, ChoosingTheFaceInUseDoesNothing)
{
    Choose(IDM_FACE_ENGLISH);
    ui.ExpectNoBox();
    EXPECT_EQ(StoredChoice(), L"") << "nothing is stored";
    ExpectChecked(IDM_FACE_ENGLISH);
}

struct Choice {
    UINT command;
    const wchar_t *stored;
    const char *text, *caption;  // UTF-8
};

// Chinese first, then back to English: each choice is stored, said in the
// face chosen and, when that is not the face in use, in the face in use
// below it (a user who chose by mistake reads it), in a plain box of the
// face in use owned by the main window, and checked; the window keeps the
// face it came up in.
TEST_F(LanguageMenu, AChoiceIsStoredAndSaidInTheFaceChosenTheWindowKeepsItsFace)
{
    const Choice choices[] = {
        {IDM_FACE_CHINESE, L"zh",
         u8"PROBE573下次启动时显示中文,已经打开的窗口保持不变\n"
         "PROBE573 will show Chinese the next time it starts. The open windows keep their language.",
         "PROBE573"},
        {IDM_FACE_ENGLISH, L"en", "PROBE573 will show English the next time it starts. The open windows keep their language.",
         "PROBE573"},
    };
    ui.Type(main, IDC_IO_ADDR, "12");
    for (const Choice &choice : choices) {
        SCOPED_TRACE(choice.text);
        Choose(choice.command);
        MessageBoxInfo box = ui.ExpectBox();
        EXPECT_EQ(box.text, choice.text);
        EXPECT_EQ(box.caption, choice.caption);
        EXPECT_EQ(box.icon, MessageBoxInfo::kNone);
        EXPECT_EQ(box.owner, main);
        EXPECT_EQ(StoredChoice(), choice.stored);
        ExpectChecked(choice.command);
        EXPECT_TRUE(ReadItem(menu, choice.command).radio);
        EXPECT_EQ(ui.Text(main, IDC_STATUS), "No device is open. Choose a device and press Open device.");
        EXPECT_EQ(ui.Text(main, IDC_OPEN_DEVICE), "&Open device");
        EXPECT_EQ(ui.Text(main, IDC_IO_ADDR), "12") << "the typed address stays";
    }
    Choose(IDM_FACE_ENGLISH);
    ui.ExpectNoBox();
    EXPECT_EQ(StoredChoice(), L"en");
}

TEST_F(LanguageMenu, OtherSystemCommandsAreTheSystemsOwn)
{
    PostMessageW(main, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(ui.WaitForEnd(), 1) << "the close box still ends the program";
    EXPECT_EQ(StoredChoice(), L"");
}

}  // namespace
