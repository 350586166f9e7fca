// The pseudo face (qps-ploc) in every window and box: what WM_GETTEXT reads
// back is the resources' text exactly (a control's its template's, a box's
// and the status line's the catalogue's), so not one character was lost on
// the way, though most of them are letters code page 936 lacks; and every
// text is in brackets, so a text from anywhere else would show.
#include <windows.h>

#include <algorithm>
#include <string>

#include "core/catalogue.h"
#include "core/face.h"
#include "core/format.h"
#include "dialog_template.h"
#include "face_text.h"
#include "ui/resource_ids.h"
#include "ui/window_state.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

std::string Pseudo(TextId id) { return Utf8FromWide(FaceText(id, FACE_PSEUDO)); }

// The title and every control of `window` that shows a text of its
// template read back as the pseudo face's template has them; the controls
// the program writes (`written`) are checked on their own.
void ExpectAsItsTemplate(HWND window, int id, std::initializer_list<int> written = {})
{
    DialogTemplate pseudo;
    ASSERT_TRUE(ReadDialogTemplate(id, &pseudo, nullptr, FaceLanguage(FACE_PSEUDO)));
    EXPECT_EQ(WindowTextUtf8(window), pseudo.title);
    EXPECT_TRUE(Bracketed(pseudo.title)) << pseudo.title;
    HWND child = GetWindow(window, GW_CHILD);
    for (const TemplateItem &item : pseudo.items) {
        ASSERT_TRUE(child) << "fewer windows than the template has controls";
        bool mine = std::find(written.begin(), written.end(), item.id) != written.end();
        if (!mine && !item.text.empty() && item.className != "Edit" && item.className != "ComboBox") {
            EXPECT_EQ(WindowTextUtf8(child), item.text) << "control " << item.id;
            EXPECT_TRUE(Bracketed(item.text)) << "control " << item.id << ": " << item.text;
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
}

class PseudoFace : public MainWindowTest {
protected:
    void SetUp() override { UseFace(FACE_PSEUDO); }

    void ExpectBoxSays(const std::wstring &text, TextId caption, HWND owner)
    {
        MessageBoxInfo box = ui.ExpectBox();
        EXPECT_EQ(box.text, Utf8FromWide(text));
        EXPECT_EQ(box.caption, Pseudo(caption));
        EXPECT_TRUE(Bracketed(box.text)) << box.text;
        EXPECT_TRUE(Bracketed(box.caption)) << box.caption;
        EXPECT_EQ(box.owner, owner);
    }
};

TEST_F(PseudoFace, TheMainWindowAndItsStatusLine)
{
    Start();
    ExpectAsItsTemplate(main, IDD_MAIN, {IDC_STATUS});
    EXPECT_EQ(ui.Text(main, IDC_STATUS), Pseudo(TEXT_NO_DEVICE_OPEN));
    Open(0);
    EXPECT_EQ(ui.Text(main, IDC_STATUS), Utf8FromWide(Format(FaceText(TEXT_DEVICE_OPENED, FACE_PSEUDO).c_str(), 0)));
    EXPECT_TRUE(Bracketed(ui.Text(main, IDC_STATUS)));
}

// A box of each kind the main window shows: a text with a number, an
// input box, an outcome.
TEST_F(PseudoFace, TheMainWindowsBoxes)
{
    Start();
    ui.SelectDevice(5);
    ui.Click(main, IDC_OPEN_DEVICE);
    ExpectBoxSays(Format(FaceText(TEXT_OPEN_FAILED, FACE_PSEUDO).c_str(), 5), TEXT_CAPTION_INFO, main);
    Open(0);
    ui.Click(main, IDC_IO_GO);
    ExpectBoxSays(FaceText(TEXT_ENTER_ADDRESS, FACE_PSEUDO), TEXT_CAPTION_NOTE, main);
    ui.Click(main, IDC_SPI_SET);
    ExpectBoxSays(FaceText(TEXT_SPI_SET, FACE_PSEUDO), TEXT_CAPTION_INFO, main);
    ui.Type(main, IDC_I2C_ADDR, "07");
    ui.Type(main, IDC_I2C_DATA, "5A");
    ui.Click(main, IDC_I2C_WRITE);
    ui.Click(main, IDC_I2C_GO);
    ExpectBoxSays(FaceText(TEXT_WRITE_DONE, FACE_PSEUDO), TEXT_CAPTION_NOTE, main);
}

// A secondary window, its texts and the box of one of its commands.
struct WindowCase {
    const char *name;
    int opener;         // the main window's button that opens it
    HWND *window;       // the global the window stores itself in
    int templateId;
    int written;        // a control the program writes, or 0
    int command;        // the button pressed in it
    TextId said;        // what the box says, captioned TEXT_CAPTION_INFO
    int exit;
};

const WindowCase kWindows[] = {
    {"Identity", IDC_IDENTITY, &g_hIdentityDlg, IDD_IDENTITY, 0, IDC_ID_BURN, TEXT_EEPROM_WRITTEN, IDC_ID_EXIT},
    {"Flash", IDC_SPI_TEST, &g_hSpiTestDlg, IDD_SPI_TEST, IDC_FLASH_PATH, IDC_FLASH_ERASE, TEXT_FLASH_ERASED,
     IDC_FLASH_EXIT},
};

class PseudoWindow : public PseudoFace, public testing::WithParamInterface<WindowCase> {};

TEST_P(PseudoWindow, ShowsItsTemplateAndItsCommandsBox)
{
    const WindowCase &c = GetParam();
    Start();
    Open(0);
    ui.Click(main, c.opener);
    HWND dialog = ui.WaitForDialog(*c.window);
    ASSERT_TRUE(dialog);
    ExpectAsItsTemplate(dialog, c.templateId, {c.written});
    ui.Click(dialog, c.command);
    ExpectBoxSays(FaceText(c.said, FACE_PSEUDO), TEXT_CAPTION_INFO, dialog);
    ui.Click(dialog, c.exit);
}

INSTANTIATE_TEST_SUITE_P(Windows, PseudoWindow, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<WindowCase> &info) { return std::string(info.param.name); });

TEST_F(PseudoFace, TheHelpWindowShowsItsSectionsWhole)
{
    Start();
    ui.Click(main, IDC_HELP);
    HWND dialog = ui.WaitForDialog(g_hHelpDlg);
    ASSERT_TRUE(dialog);
    ExpectAsItsTemplate(dialog, IDD_HELP);
    std::string sections;
    for (TextId id : {TEXT_HELP_DEVICES, TEXT_HELP_IO, TEXT_HELP_CONFIG, TEXT_HELP_EEPROM, TEXT_HELP_FLASH,
                      TEXT_HELP_INTERRUPT}) {
        EXPECT_TRUE(Bracketed(Pseudo(id))) << id;
        sections += Pseudo(id);
    }
    EXPECT_EQ(ui.Text(dialog, IDC_HELP_TEXT), sections);
}

}  // namespace
