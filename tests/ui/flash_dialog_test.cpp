// The flash dialog itself: its template, how it opens, its two file
// dialogs as the user meets them, choosing a file, erasing, and the chip
// every flash call names.
#include <algorithm>

#include "ui/device_state.h"
#include "dialog_template.h"
#include "face_text.h"
#include "fault_files.h"
#include "features/flash/flash.h"
#include "flash_fixture.h"
#include "folder_tree.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

struct FlashControl {
    int id;
    const char *className;
    const char *text;
    short x, y, width, height;
};

// Template order is tab order: erase comes first and so holds the focus.
// One table a face: the same controls, each face's texts laid out for its font.
const FlashControl kChineseControls[] = {
    {IDC_FLASH_ERASE, "Button", u8"擦除FLASH", 207, 37, 59, 15},
    {IDC_FLASH_OPEN, "Button", u8"打开文件", 15, 37, 59, 15},
    {IDC_FLASH_WRITE, "Button", u8"写FLASH", 143, 37, 59, 15},
    {IDC_FLASH_READ, "Button", u8"读FLASH", 79, 37, 59, 15},
    {IDC_FLASH_EXIT, "Button", u8"退出", 271, 37, 59, 15},
    {IDC_FLASH_PATH, "Edit", u8"", 77, 10, 253, 17},
    {-1, "Static", u8"打开文件路径：", 13, 14, 59, 12},  // the colon is the full-width one
};
const FlashControl kEnglishControls[] = {
    {IDC_FLASH_ERASE, "Button", "&Erase flash", 207, 37, 59, 15},
    {IDC_FLASH_OPEN, "Button", "&Open file...", 15, 37, 59, 15},
    {IDC_FLASH_WRITE, "Button", "&Write flash", 143, 37, 59, 15},
    {IDC_FLASH_READ, "Button", "&Read flash...", 79, 37, 59, 15},
    {IDC_FLASH_EXIT, "Button", "&Close", 271, 37, 59, 15},
    {-1, "Static", "&Image file:", 15, 15, 45, 9},  // before the path, so that its key reaches it
    {IDC_FLASH_PATH, "Edit", "", 62, 12, 268, 14},
};
static_assert(std::size(kChineseControls) == std::size(kEnglishControls), "the same controls in both faces");

const char *FlashCaption() { return InFace(u8"SPI测试", "SPI test"); }

TEST(FlashTemplate, EveryControlInOrderWithItsIdClassTextStyleAndPlace)
{
    DialogTemplate dialog;
    ASSERT_TRUE(ReadDialogTemplate(IDD_SPI_TEST, &dialog));
    EXPECT_EQ(dialog.title, FlashCaption());
    EXPECT_EQ(dialog.fontFace, InFace(u8"宋体", "MS Shell Dlg"));
    EXPECT_EQ(dialog.pointSize, EnglishFace() ? 8 : 9);
    EXPECT_EQ(dialog.x, 150);
    EXPECT_EQ(dialog.y, 150);
    EXPECT_EQ(dialog.cx, 340);
    EXPECT_EQ(dialog.cy, 63);
    const DWORD frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    EXPECT_EQ(dialog.style & frame, frame);
    EXPECT_FALSE(dialog.style & WS_MINIMIZEBOX);
    // English takes the system's standard dialog font, as Windows' own dialogs do.
    EXPECT_EQ((dialog.style & DS_SHELLFONT) == DS_SHELLFONT, EnglishFace());

    const FlashControl *controls = EnglishFace() ? kEnglishControls : kChineseControls;
    ASSERT_EQ(dialog.items.size(), std::size(kChineseControls));
    for (size_t i = 0; i < dialog.items.size(); ++i) {
        const FlashControl &row = controls[i];
        const TemplateItem &item = dialog.items[i];
        const DWORD style = item.style;
        SCOPED_TRACE(testing::Message() << "control #" << i + 1 << " (id " << row.id << ")");
        EXPECT_EQ((short)item.id, row.id);
        EXPECT_EQ(lstrcmpiA(item.className.c_str(), row.className), 0) << item.className;
        EXPECT_EQ(item.text, row.text);
        if (EnglishFace()) {
            EXPECT_EQ(FirstCjk(item.text), "");
        }
        EXPECT_EQ(item.x, row.x);
        EXPECT_EQ(item.y, row.y);
        EXPECT_EQ(item.cx, row.width);
        EXPECT_EQ(item.cy, row.height);
        EXPECT_TRUE(style & WS_VISIBLE);
        EXPECT_FALSE(style & WS_DISABLED);
        if (lstrcmpiA(row.className, "Button") == 0) {
            EXPECT_EQ(style & BS_TYPEMASK, (DWORD)BS_PUSHBUTTON) << "flat, and none is the default";
            EXPECT_TRUE(style & BS_FLAT);
            EXPECT_TRUE(style & WS_TABSTOP);
        } else if (lstrcmpiA(row.className, "Edit") == 0) {
            EXPECT_TRUE(style & ES_AUTOHSCROLL);
            EXPECT_TRUE(style & WS_BORDER);
            EXPECT_TRUE(style & WS_TABSTOP);
            EXPECT_FALSE(style & (ES_READONLY | ES_MULTILINE));
        } else {
            EXPECT_EQ(style & SS_TYPEMASK, (DWORD)SS_LEFT);
            EXPECT_TRUE(style & WS_GROUP);
        }
    }
}

class FlashDialog : public FlashDialogTest {
protected:
    // The items of a file dialog's file type list.
    static std::vector<std::string> FileTypes(HWND fileDialog)
    {
        std::vector<std::string> types;
        HWND list = GetDlgItem(fileDialog, 0x470);  // cmb1
        LRESULT count = SendMessageW(list, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            SendMessageW(list, CB_GETLBTEXT, i, (LPARAM)text);
            types.push_back(Utf8FromWide(text));
        }
        return types;
    }
    // Both dialogs name their file types alike.
    // In English, neither the title nor a file type has a Chinese character.
    static void ExpectNoChinese(HWND fileDialog)
    {
        if (!EnglishFace())
            return;
        EXPECT_EQ(FirstCjk(WindowTextUtf8(fileDialog)), "") << "the title";
        for (const std::string &type : FileTypes(fileDialog))
            EXPECT_EQ(FirstCjk(type), "") << type;
    }
    static std::vector<std::string> FaceFileTypes()
    {
        return {InFace("Images(*.TXT)", "Image files (*.TXT)"), InFace("All Files(*.*)", "All files (*.*)")};
    }
};

TEST_F(FlashDialog, OpensWithTheFocusOnEraseAndAnEmptyField)
{
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    EXPECT_EQ(WindowTextUtf8(flash), FlashCaption());
    // The dialog manager focuses the first tab stop. (The thread's focus
    // itself is not read: a window of a test running beside takes the
    // activation away at any moment.)
    EXPECT_EQ(GetNextDlgTabItem(flash, nullptr, FALSE), GetDlgItem(flash, IDC_FLASH_ERASE));
    EXPECT_EQ(ui.Text(flash, IDC_FLASH_PATH), "");
    // A command the dialog does not know does nothing.
    EXPECT_EQ(SpiTestDlgProc(flash, WM_COMMAND, IDOK, 0), FALSE);
    ui.ExpectNoBox();
}

TEST_F(FlashDialog, TheOpenDialogIsOwnedAndTheSaveDialogIsNot)
{
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());

    HWND open = PressForFileDialog(IDC_FLASH_OPEN);
    ASSERT_TRUE(open);
    EXPECT_EQ(WindowTextUtf8(open), InFace(u8"选择将下载的目标文件", "Choose the file to write to the flash"));
    EXPECT_EQ(GetWindow(open, GW_OWNER), flash);
    EXPECT_FALSE(IsWindowEnabled(flash)) << "the open dialog holds the flash dialog";
    EXPECT_EQ(FileTypes(open), FaceFileTypes());
    ExpectNoChinese(open);
    // Only existing files are accepted: the dialog says so and stays.
    ASSERT_TRUE(ChooseFileName(open, Path("missing.bin")));
    ui.Sync();
    EXPECT_NE(AnswerFileDialogBox(open, IDOK).text, "") << "no word about the missing file";
    ui.Sync();
    EXPECT_TRUE(IsWindowVisible(open));
    CancelFileDialog(open);
    ui.Sync();

    HWND save = PressForFileDialog(IDC_FLASH_READ);
    ASSERT_TRUE(save);
    EXPECT_EQ(WindowTextUtf8(save), InFace(u8"保存文件", "Save the flash to a file"));
    EXPECT_EQ(GetWindow(save, GW_OWNER), nullptr);
    EXPECT_TRUE(IsWindowEnabled(flash)) << "the save dialog has no owner";
    EXPECT_EQ(FileTypes(save), FaceFileTypes());
    ExpectNoChinese(save);
    CancelFileDialog(save);
    ui.Sync();

    ui.ExpectNoBox();
    EXPECT_EQ(ui.Text(flash, IDC_FLASH_PATH), "");
    EXPECT_STREQ(g_flashFilePath, L"");
    EXPECT_TRUE(TraceCalls("QZ571m").empty());
}

TEST_F(FlashDialog, TheChosenFileIsShownAndKept)
{
    const std::string chosen = Path(u8"镜像文件.bin");
    WriteFileBytes(chosen, "image");
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    ChooseToOpen(chosen);
    ui.ExpectNoBox();
    EXPECT_EQ(ui.Text(flash, IDC_FLASH_PATH), chosen);
    EXPECT_EQ(Utf8FromWide(g_flashFilePath), chosen);

    // Cancelling a later choice keeps it.
    HWND open = PressForFileDialog(IDC_FLASH_OPEN);
    ASSERT_TRUE(open);
    CancelFileDialog(open);
    ui.Sync();
    EXPECT_EQ(ui.Text(flash, IDC_FLASH_PATH), chosen);
    EXPECT_EQ(Utf8FromWide(g_flashFilePath), chosen);
    EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "choosing opens nothing on the board";
}

// g_flashFilePath holds 255 bytes: such a path is taken, a longer one is
// refused whole and changes nothing.
TEST_F(FlashDialog, AChosenPathLongerThan255BytesIsRefused)
{
    std::string folder = TestDir() + "\\";
    std::string fits = folder + std::string(255 - folder.size() - 4, 'f') + ".bin";
    std::string tooLong = folder + std::string(256 - folder.size() - 4, 'l') + ".bin";
    ASSERT_EQ(fits.size(), 255u);
    ASSERT_EQ(tooLong.size(), 256u);
    WriteFileBytes(fits, "fits");
    WriteFileBytes(tooLong, "too long");
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());

    ChooseToOpen(fits);
    ui.ExpectNoBox();
    EXPECT_EQ(Utf8FromWide(g_flashFilePath), fits);

    ChooseToOpen(tooLong);
    ExpectFlashBox(InFace(u8"文件路径太长", "The file path is too long"), MessageBoxInfo::kError);
    EXPECT_EQ(Utf8FromWide(g_flashFilePath), fits);
    EXPECT_EQ(ui.Text(flash, IDC_FLASH_PATH), fits);
}

TEST_F(FlashDialog, EraseUnlocksFirstEveryTimeAndAsksNothing)
{
    SetFlashState(FlashPattern());
    StartOpen("[faults]\nQZ571mEarseFlash = 2\n");
    ASSERT_TRUE(OpenFlashDialog());
    ui.Click(flash, IDC_FLASH_ERASE);
    ExpectFlashBox(InFace(u8"擦除FLASH成功", "Flash erased."), MessageBoxInfo::kNone);
    ui.ExpectNoBox();
    EXPECT_TRUE(SameBytes(FlashState(), ErasedFlash()));

    ui.Click(flash, IDC_FLASH_ERASE);
    ExpectFlashBox(InFace(u8"擦除FLASH失败", "Flash erase failed."), MessageBoxInfo::kError);

    std::vector<std::string> calls = TraceCalls("QZ571m");
    const std::vector<std::string> expected = {
        "QZ571mLockFlash(0x0, 0x0) = 0x1", "QZ571mEarseFlash(0x0, 0x0, 0x10000) = 0x1",
        "QZ571mLockFlash(0x0, 0x0) = 0x1", "QZ571mEarseFlash(0x0, 0x0, 0x10000) = 0x0"};
    EXPECT_EQ(calls, expected);
}

// Every flash command works on the chip opened in the main window.
TEST_F(FlashDialog, WithChip3OpenEveryFlashCallNamesDevice3)
{
    WriteFileBytes(Path("image.bin"), FlashPattern(600));
    StartOpen("", 3, "0, 3");
    ASSERT_TRUE(OpenFlashDialog());
    ui.Click(flash, IDC_FLASH_ERASE);
    ExpectFlashBox(InFace(u8"擦除FLASH成功", "Flash erased."), MessageBoxInfo::kNone);
    ChooseToOpen(Path("image.bin"));
    ui.Click(flash, IDC_FLASH_WRITE);
    ExpectFlashBox(InFace(u8"写FLASH完成", "Flash written."), MessageBoxInfo::kNone);
    ChooseToSave(Path("dump.bin"));
    ExpectFlashBox(InFace(u8"读FLASH成功", "Flash saved to the file."), MessageBoxInfo::kNone);

    std::vector<std::string> calls = TraceCalls("QZ571m");
    EXPECT_EQ(calls.size(), 2u + 1 + 3 + 256);
    for (const std::string &call : calls)
        ASSERT_NE(call.find("(0x3, "), std::string::npos) << call;
    EXPECT_EQ(TraceCalls("QZ573StreamSPI(0x3, ").size(), 1u);
    EXPECT_TRUE(SameBytes(ReadFileBytes(Path("dump.bin")), FlashState(3)));
    EXPECT_TRUE(SameBytes(FlashState(3).substr(0, 600), FlashPattern(600)));
    EXPECT_TRUE(SameBytes(FlashState(0), ErasedFlash())) << "chip 0's flash is not touched";
}

}  // namespace

// A file named in Korean (no code page 936 character) in a folder named in
// Chinese: chosen, shown, programmed, and a dump written beside it under
// another Korean name, whatever the system's code page.
TEST_F(FlashDialog, AKoreanFileNameInAChineseFolderIsChosenProgrammedAndDumpedTo)
{
    const std::string folder = Path(u8"镜像文件夹");
    const std::string image = folder + u8"\\한국어 이미지.bin", dump = folder + u8"\\읽은 덤프.bin";
    MakeDirs(folder);
    const std::string bytes = FlashPattern(1000);
    WriteFileBytes(image, bytes);
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    ui.Click(flash, IDC_FLASH_ERASE);
    ExpectFlashBox(InFace(u8"擦除FLASH成功", "Flash erased."), MessageBoxInfo::kNone);

    ChooseToOpen(image);
    ui.ExpectNoBox();
    EXPECT_EQ(ui.Text(flash, IDC_FLASH_PATH), image);
    EXPECT_EQ(Utf8FromWide(g_flashFilePath), image);
    ui.Click(flash, IDC_FLASH_WRITE);
    ExpectFlashBox(InFace(u8"写FLASH完成", "Flash written."), MessageBoxInfo::kNone);
    EXPECT_TRUE(SameBytes(FlashState(), bytes + ErasedFlash().substr(bytes.size())));

    ChooseToSave(dump);
    ExpectFlashBox(InFace(u8"读FLASH成功", "Flash saved to the file."), MessageBoxInfo::kNone);
    EXPECT_TRUE(SameBytes(ReadFileBytes(dump), FlashState()));
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{u8"읽은 덤프.bin", u8"한국어 이미지.bin"}));
}
