// PROBE573.EXE on an English system (the prefix desktop-en_US), its
// identity, flash and help windows and the flash window's file dialogs
// worked from outside as a new user works them: each comes up in English,
// with no Chinese character, every text whole in the standard dialog font,
// and a picture of each goes to <build>/screenshots/en-*.png.
#include <gtest/gtest.h>

#include "dialog_template.h"
#include "face_text.h"
#include "file_dialog.h"
#include "flash_fixture.h"
#include "layout_fit.h"
#include "program_run.h"
#include "screenshot.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

// Where a user keeps the images; the program starts there, so that the
// pictures show no build tree.
const char kFolder[] = "C:\\Flash images";

class EnglishDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        if (!CanTakeScreenshots())
            GTEST_SKIP() << "no display: run under the desktop prefix";
        ASSERT_TRUE(EnglishFace()) << "not an English prefix";
        exe = LoadLibraryExA(ShippedExe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(exe);
        std::string state = TestDir() + "\\state";
        CreateDirectoryA(state.c_str(), nullptr);
        CreateDirectoryA(kFolder, nullptr);
        for (const char *name : {"image.txt", "dump.bin"})
            DeleteFileA(Path(name).c_str());
        main = run.StartShipped("[board]\nstate_dir = " + state + "\n", true, kFolder);
        ASSERT_TRUE(main) << "the program did not come up with chip 0 open";
    }

    void TearDown() override
    {
        if (main) {
            ProgramRun::Click(main, IDC_EXIT);
            EXPECT_EQ(run.WaitForExit(), 1);
        }
        if (exe)
            FreeLibrary(exe);
    }

    static std::string Path(const char *name) { return std::string(kFolder) + "\\" + name; }

    // The window `button` opens, by its English caption.
    HWND OpenWindow(HWND from, int button, const char *caption)
    {
        ProgramRun::Click(from, button);
        HWND window = run.WaitForWindow(caption);
        EXPECT_TRUE(window) << caption << " did not open";
        return window;
    }

    // No Chinese in the caption or any control, every text whole in the
    // template's font, and the picture.
    void CheckWindow(HWND window, int templateId, const char *picture)
    {
        SCOPED_TRACE(picture);
        EXPECT_EQ(FirstCjk(WindowTextUtf8(window)), "") << "the caption";
        for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            EXPECT_EQ(FirstCjk(WindowTextUtf8(child)), "") << "control " << GetDlgCtrlID(child);
        DialogTemplate dialog;
        ASSERT_TRUE(ReadDialogTemplate(templateId, &dialog, exe));
        EXPECT_EQ(dialog.fontFace, "MS Shell Dlg");
        HFONT font = CreateDialogFont(dialog.fontFace, dialog.pointSize, ScreenDpi());
        CheckControlsFit(window, font);
        DeleteObject(font);
        EXPECT_NE(SaveScreenshot(window, picture), "");
    }

    // The box over `owner`: its text, no Chinese in it, and (with a name)
    // its picture; closed with OK.
    void ExpectBox(HWND owner, const char *text, const char *picture = nullptr)
    {
        HWND box = run.WaitForBox();
        ASSERT_TRUE(box) << "no box for: " << text;
        MessageBoxInfo shown = ReadMessageBox(box);
        EXPECT_EQ(shown.text, text);
        EXPECT_EQ(shown.owner, owner);
        EXPECT_EQ(FirstCjk(shown.caption), "") << shown.caption;
        if (picture) {
            EXPECT_NE(SaveScreenshot(box, picture), "");
        }
        PressOk(box);
        EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(box); }, 20000));
    }

    // Presses `button`, checks and photographs its file dialog, and answers
    // it with `path`.
    void ChooseFile(HWND flash, int button, const char *title, const std::string &path, const char *picture)
    {
        HWND dialog = OpenWindow(flash, button, title);
        ASSERT_TRUE(dialog);
        // The name typed in, for the picture.
        std::wstring name = WideFromUtf8(path.substr(path.rfind('\\') + 1));
        SendMessageW(FileNameField(dialog), WM_SETTEXT, 0, (LPARAM)name.c_str());
        EXPECT_EQ(FirstCjk(WindowTextUtf8(dialog)), "");
        EXPECT_NE(SaveScreenshot(dialog, picture), "");
        ASSERT_TRUE(ChooseFileName(dialog, path));
    }

    ProgramRun run;
    HMODULE exe = nullptr;
    HWND main = nullptr;
};

TEST_F(EnglishDialogs, TheIdentityWindowBurnsAndSaysSo)
{
    HWND identity = OpenWindow(main, IDC_IDENTITY, "Program identity");
    ASSERT_TRUE(identity);
    CheckWindow(identity, IDD_IDENTITY, "en-identity-dialog");
    ProgramRun::Click(identity, IDC_ID_BURN);
    ExpectBox(identity, "EEPROM programmed.", "en-identity-box");
    ProgramRun::Click(identity, IDC_ID_EXIT);
    EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(identity); }, 20000));
}

TEST_F(EnglishDialogs, TheFlashWindowAndItsFileDialogsEraseProgramAndDump)
{
    HWND flash = OpenWindow(main, IDC_SPI_TEST, "SPI test");
    ASSERT_TRUE(flash);
    std::string bytes = FlashPattern(1000);
    WriteFileBytes(Path("image.txt"), bytes);

    ProgramRun::Click(flash, IDC_FLASH_ERASE);
    ExpectBox(flash, "Flash erased.", "en-flash-box");
    ChooseFile(flash, IDC_FLASH_OPEN, "Choose the file to write to the flash", Path("image.txt"),
               "en-open-dialog");
    ASSERT_TRUE(ProgramRun::WaitForText(flash, IDC_FLASH_PATH, Path("image.txt")));
    CheckWindow(flash, IDD_SPI_TEST, "en-flash-dialog");
    ProgramRun::Click(flash, IDC_FLASH_WRITE);
    ExpectBox(flash, "Flash written.");
    ChooseFile(flash, IDC_FLASH_READ, "Save the flash to a file", Path("dump.bin"), "en-save-dialog");
    ExpectBox(flash, "Flash saved to the file.");
    EXPECT_TRUE(SameBytes(ReadFileBytes(Path("dump.bin")), bytes + ErasedFlash().substr(bytes.size())));

    ProgramRun::Click(flash, IDC_FLASH_EXIT);
    EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(flash); }, 20000));
}

TEST_F(EnglishDialogs, TheHelpWindowCountsDevicesFromZero)
{
    HWND help = OpenWindow(main, IDC_HELP, "Help");
    ASSERT_TRUE(help);
    std::string text = ItemTextUtf8(help, IDC_HELP_TEXT);
    EXPECT_EQ(text.rfind("1-Several devices \r\n", 0), 0u) << text;
    EXPECT_NE(text.find("  0 is the first device (the one nearest the processor) \r\n"), std::string::npos);
    EXPECT_NE(text.find("  n is the (n+1)th device \r\n"), std::string::npos);
    CheckWindow(help, IDD_HELP, "en-help-dialog");

    // The lines scroll sideways rather than wrap; in English each is short
    // enough to be read whole without scrolling.
    DialogTemplate dialog;
    ASSERT_TRUE(ReadDialogTemplate(IDD_HELP, &dialog, exe));
    HFONT font = CreateDialogFont(dialog.fontFace, dialog.pointSize, ScreenDpi());
    HWND edit = GetDlgItem(help, IDC_HELP_TEXT);
    RECT room;
    GetClientRect(edit, &room);
    DWORD margins = (DWORD)SendMessageW(edit, EM_GETMARGINS, 0, 0);
    int width = room.right - LOWORD(margins) - HIWORD(margins);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::wstring wide = WideFromUtf8(text);
    for (size_t start = 0; start < wide.size();) {
        size_t end = wide.find(L"\r\n", start);
        if (end == std::wstring::npos)
            end = wide.size();
        SIZE extent = {};
        GetTextExtentPoint32W(dc, wide.c_str() + start, (int)(end - start), &extent);
        EXPECT_LE(extent.cx, width) << Utf8FromWide(wide.substr(start, end - start));
        start = end + 2;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    PostMessageA(help, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(help); }, 20000));
}

}  // namespace
