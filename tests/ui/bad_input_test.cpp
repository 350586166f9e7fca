// Input a user should not give, and what the program makes of it: text
// pasted into the hex fields past their filter (every field converts it to
// the value its conversion defines, and that value is what reaches the
// library), and flash image paths that cannot be used: a directory, a file
// another program holds open without sharing, a read-only target, a name
// too long for the file dialog. Each ends in the box the program gives and
// with the file as it was.
#include <algorithm>

#include "ui/window_state.h"
#include "eeprom_state.h"
#include "fault_files.h"
#include "features/flash/flash.h"
#include "flash_fixture.h"
#include "press_outcome.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

ExpectedBox Note(const char *text, MessageBoxInfo::Icon icon) { return {text, U8_CAPTION_NOTE, icon}; }
const ExpectedBox kWritten = Note(InFace(u8"写数据成功!", "Write succeeded."), MessageBoxInfo::kNone);

// ---- pasted text in the main window's hex fields ----

// Chip 3: its I/O window at 0xD300 (all zero), its EEPROM as shipped.
// Ports outside every window read all ones.
struct PastedCase {
    const char *name;
    int button;                       // IDC_IO_GO, IDC_CFG_GO or IDC_I2C_GO
    int radios[3];                    // clicked first; 0 ends the list
    const char *address;              // pasted into the panel's address field
    const char *data;                 // pasted into its data field
    const char *call;                 // the trace line; null: no call
    ExpectedBox box;
    const char *shown;  // the data field afterwards; null: as pasted
};

// Digit values: 0-9 as they are, A-Z and a-z 10 to 35, any other byte
// 0xFF (each byte of a Chinese character too); digits are combined with OR.
const PastedCase kPasted[] = {
    // IDC_IO_ADDR, HEX_WORD
    {"letter beyond F", IDC_IO_GO, {IDC_IO_BYTE, IDC_IO_READ, IDC_IO_OFFSET}, "1Z", "",
     "QZ573mReadIoByte(0x3, 0xd333, out=0x0) = 0x1", kNoBox, "00"},
    {"Chinese character", IDC_IO_GO, {IDC_IO_BYTE, IDC_IO_READ, IDC_IO_DIRECT}, u8"中", "",
     "QZ573mReadIoByte(0x3, 0xfff, out=0xff) = 0x1", kNoBox, "FF"},
    {"minus sign", IDC_IO_GO, {IDC_IO_BYTE, IDC_IO_READ, IDC_IO_DIRECT}, "-1", "",
     "QZ573mReadIoByte(0x3, 0xff1, out=0xff) = 0x1", kNoBox, "FF"},
    {"single g", IDC_IO_GO, {IDC_IO_WORD, IDC_IO_READ, IDC_IO_OFFSET}, "g", "",
     "QZ573mReadIoWord(0x3, 0xd310, out=0x0) = 0x1", kNoBox, "0000"},
    {"odd once converted", IDC_IO_GO, {IDC_IO_WORD, IDC_IO_READ, IDC_IO_OFFSET}, "G1", "", nullptr,
     {InFace(u8"请输入能存储字的起始地址", "Enter a word address (a multiple of 2)."), U8_CAPTION_NOTE, MessageBoxInfo::kError}, nullptr},
    // IDC_IO_DATA: HEX_BYTE, HEX_WORD or HEX_DWORD by width
    {"byte 1G", IDC_IO_GO, {IDC_IO_BYTE, IDC_IO_WRITE, IDC_IO_OFFSET}, "20", "1G",
     "QZ573mWriteIoByte(0x3, 0xd320, 0x10) = 0x1", kWritten, nullptr},
    {"byte G1", IDC_IO_GO, {IDC_IO_BYTE, IDC_IO_WRITE, IDC_IO_OFFSET}, "20", "G1",
     "QZ573mWriteIoByte(0x3, 0xd320, 0x1) = 0x1", kWritten, nullptr},
    {"byte blank 1", IDC_IO_GO, {IDC_IO_BYTE, IDC_IO_WRITE, IDC_IO_OFFSET}, "20", " 1",
     "QZ573mWriteIoByte(0x3, 0xd320, 0xf1) = 0x1", kWritten, nullptr},
    {"word G1", IDC_IO_GO, {IDC_IO_WORD, IDC_IO_WRITE, IDC_IO_OFFSET}, "20", "G1",
     "QZ573mWriteIoWord(0x3, 0xd320, 0x101) = 0x1", kWritten, nullptr},
    {"dword z", IDC_IO_GO, {IDC_IO_DWORD, IDC_IO_WRITE, IDC_IO_OFFSET}, "20", "z",
     "QZ573mWriteIoDword(0x3, 0xd320, 0x23) = 0x1", kWritten, nullptr},
    {"dword Chinese", IDC_IO_GO, {IDC_IO_DWORD, IDC_IO_WRITE, IDC_IO_OFFSET}, "20", u8"中文",
     "QZ573mWriteIoDword(0x3, 0xd320, 0xfffff) = 0x1", kWritten, nullptr},
    // The field is read as code page 936 bytes on every system: a word takes
    // its first four bytes, which end inside 中 (D6 D0); 한, which code page
    // 936 lacks, reads as '?'.
    {"word cut inside a character", IDC_IO_GO, {IDC_IO_WORD, IDC_IO_WRITE, IDC_IO_OFFSET}, "20",
     u8"1中23", "QZ573mWriteIoWord(0x3, 0xd320, 0xfff2) = 0x1", kWritten, nullptr},
    {"dword Korean", IDC_IO_GO, {IDC_IO_DWORD, IDC_IO_WRITE, IDC_IO_OFFSET}, "20", u8"한1",
     "QZ573mWriteIoDword(0x3, 0xd320, 0xff1) = 0x1", kWritten, nullptr},
    // IDC_CFG_ADDR (HEX_WORD), IDC_CFG_DATA (HEX_BYTE)
    {"config 1-", IDC_CFG_GO, {IDC_CFG_READ}, "1-", "",
     "QZ573mReadConfig(0x3, 0xff, out=0x0) = 0x1", kNoBox, "00"},
    {"config Z", IDC_CFG_GO, {IDC_CFG_READ}, "Z", "",
     "QZ573mReadConfig(0x3, 0x23, out=0x0) = 0x1", kNoBox, "00"},
    {"config data -1", IDC_CFG_GO, {IDC_CFG_WRITE}, "40", "-1",
     "QZ573mWriteConfig(0x3, 0x40, 0xf1) = 0x1", kWritten, nullptr},
    {"config data Chinese", IDC_CFG_GO, {IDC_CFG_WRITE}, "40", u8"中",
     "QZ573mWriteConfig(0x3, 0x40, 0xff) = 0x1", kWritten, nullptr},
    // IDC_I2C_ADDR (HEX_BYTE), IDC_I2C_DATA (HEX_WORD, passed as a byte)
    {"cell -1", IDC_I2C_GO, {IDC_I2C_READ}, "-1", "",
     "QZ573mReadI2C(0x3, 0x50, 0xf1, out=0xff) = 0x1", kNoBox, "FF"},
    {"cell G1", IDC_I2C_GO, {IDC_I2C_READ}, "G1", "",
     "QZ573mReadI2C(0x3, 0x50, 0x1, out=0xff) = 0x1", kNoBox, "FF"},
    {"I2C data 1Z", IDC_I2C_GO, {IDC_I2C_WRITE}, "7", "1Z",
     "QZ573mWriteI2C(0x3, 0x50, 0x7, 0x33) = 0x1", kWritten, nullptr},
    {"I2C data G1", IDC_I2C_GO, {IDC_I2C_WRITE}, "7", "G1",
     "QZ573mWriteI2C(0x3, 0x50, 0x7, 0x1) = 0x1", kWritten, nullptr},
    {"I2C data blank", IDC_I2C_GO, {IDC_I2C_WRITE}, "7", " ",
     "QZ573mWriteI2C(0x3, 0x50, 0x7, 0xff) = 0x1", kWritten, nullptr},
};

// The address and data fields of the panel of `button`.
void PanelFields(int button, int *address, int *data)
{
    *address = button == IDC_IO_GO ? IDC_IO_ADDR : button == IDC_CFG_GO ? IDC_CFG_ADDR : IDC_I2C_ADDR;
    *data = button == IDC_IO_GO ? IDC_IO_DATA : button == IDC_CFG_GO ? IDC_CFG_DATA : IDC_I2C_DATA;
}

class BadInput : public FlashDialogTest {};

TEST_F(BadInput, PastedTextInTheMainWindowsHexFieldsGivesTheConversionsValues)
{
    Start("[board]\nchips = 0, 3\neeprom_write_ms = 0\n");
    Open(3);
    for (const PastedCase &c : kPasted) {
        SCOPED_TRACE(c.name);
        int address, data;
        PanelFields(c.button, &address, &data);
        for (int radio : c.radios)
            if (radio)
                ui.Click(main, radio);
        ui.Paste(main, address, c.address);
        ui.Paste(main, data, c.data);
        ExpectPress(ui, main, c.button, c.box, c.call);
        EXPECT_EQ(ui.Text(main, address), c.address) << "the field keeps what was pasted";
        EXPECT_EQ(ui.Text(main, data), c.shown ? c.shown : c.data);
    }
}

// The five identity fields, each with text pasted, burned and shown again.
TEST_F(BadInput, PastedTextInTheIdentityFieldsIsBurnedAsTheConversionsValues)
{
    Start(EepromBoard("eeprom_write_ms = 0\n"));
    Open(3);
    ui.Click(main, IDC_IDENTITY);
    HWND dialog = ui.WaitForDialog(g_hIdentityDlg);
    ASSERT_TRUE(dialog);
    struct Pasted {
        int id;
        const char *text;
        const char *shownAgain;  // four digits (two for RID), high byte first
    };
    const Pasted fields[] = {
        {IDC_ID_VID, u8"中", "0FFF"},   // HEX_WORD: 0xFF, then 0xFF0 | 0xFF
        {IDC_ID_DID, "-1", "0FF1"},     // 0xFF0 | 1
        {IDC_ID_RID, "G1", "01"},       // HEX_BYTE: (0x10 << 4 | 1) & 0xFF
        {IDC_ID_SVID, "Zz", "0233"},    // 0x230 | 0x23
        {IDC_ID_SID, "x.", "02FF"},     // 0x210 | 0xFF
    };
    for (const Pasted &field : fields)
        ui.Paste(dialog, field.id, field.text);
    size_t mark = TraceLines().size();
    ui.Click(dialog, IDC_ID_BURN);
    CheckBox(ui.ExpectBox(), {InFace(u8"写EEPROM完成", "EEPROM programmed."), U8_CAPTION_INFO, MessageBoxInfo::kNone}, dialog);

    const char *const identifierWrites[] = {
        "QZ573mWriteI2C(0x3, 0x50, 0x4, 0xff) = 0x1",  "QZ573mWriteI2C(0x3, 0x50, 0x5, 0xf) = 0x1",
        "QZ573mWriteI2C(0x3, 0x50, 0x6, 0xf1) = 0x1",  "QZ573mWriteI2C(0x3, 0x50, 0x7, 0xf) = 0x1",
        "QZ573mWriteI2C(0x3, 0x50, 0x8, 0x1) = 0x1",   "QZ573mWriteI2C(0x3, 0x50, 0x9, 0x0) = 0x1",
        "QZ573mWriteI2C(0x3, 0x50, 0xa, 0x0) = 0x1",   "QZ573mWriteI2C(0x3, 0x50, 0xb, 0x10) = 0x1",
        "QZ573mWriteI2C(0x3, 0x50, 0xc, 0x33) = 0x1",  "QZ573mWriteI2C(0x3, 0x50, 0xd, 0x2) = 0x1",
        "QZ573mWriteI2C(0x3, 0x50, 0xe, 0xff) = 0x1",  "QZ573mWriteI2C(0x3, 0x50, 0xf, 0x2) = 0x1",
    };
    // The 32 cells are read first; then cell 0 loses the mark and gets it
    // last, between them cell n is the n-th call after it; 32 reads back
    // follow the 33 writes.
    std::vector<std::string> writes = TraceLinesSince(mark);
    ASSERT_EQ(writes.size(), 32u + 33u + 32u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(writes[32 + 4 + i], identifierWrites[i]);
    EXPECT_EQ(HexBytes(ReadEeprom(3).substr(0, 32)),
              "78 00 00 00 ff 0f f1 0f 01 00 00 10 33 02 ff 02"
              " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    for (const Pasted &field : fields)
        EXPECT_EQ(ui.Text(dialog, field.id), field.text) << "the field keeps what was pasted";

    ui.Click(dialog, IDC_ID_EXIT);
    ASSERT_TRUE(UiSession::WaitFor([&] { return !IsWindow(dialog); }));
    ui.Click(main, IDC_IDENTITY);
    dialog = ui.WaitForDialog(g_hIdentityDlg);
    ASSERT_TRUE(dialog);
    for (const Pasted &field : fields)
        EXPECT_EQ(ui.Text(dialog, field.id), field.shownAgain);
}

// ---- flash image paths that cannot be used ----

// Another program's handle on `path`, shared with nobody.
HANDLE HoldExclusively(const std::string &path)
{
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

class BadPath : public FlashDialogTest {
protected:
    void SetUp() override { SetFlashState(FlashPattern()); }

    void StartFlashDialog()
    {
        StartOpen();
        ASSERT_TRUE(OpenFlashDialog());
        ui.Click(flash, IDC_FLASH_ERASE);
        ExpectFlashBox(InFace(u8"擦除FLASH成功", "Flash erased."), MessageBoxInfo::kNone);
    }

    // "写FLASH" with `path` in the path field.
    void ProgramFrom(const std::string &path, const char *text)
    {
        ui.Paste(flash, IDC_FLASH_PATH, path);
        ui.Click(flash, IDC_FLASH_WRITE);
        ExpectFlashBox(text, MessageBoxInfo::kError);
        ui.ExpectNoBox();
    }

    // "读FLASH" onto an existing `path`: named in the save dialog, and the
    // replace prompt answered yes.
    void DumpOver(const std::string &path)
    {
        HWND dialog = PressForFileDialog(IDC_FLASH_READ);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(ChooseFileName(dialog, path));
        ui.Sync();
        EXPECT_NE(AnswerFileDialogBox(dialog, IDYES).text, "") << "no replace prompt";
        ui.Sync();
    }
};

TEST_F(BadPath, ADirectoryIsNoImageToProgram)
{
    CreateDirectoryA(Path("images").c_str(), nullptr);
    WriteFileBytes(Path("images") + "\\inside.bin", "inside");
    StartFlashDialog();
    ProgramFrom(Path("images"), InFace(u8"创建/打开文件出错", "Cannot create or open the file"));
    ProgramFrom(Path("images") + "\\", InFace(u8"创建/打开文件出错", "Cannot create or open the file"));
    EXPECT_TRUE(TraceCalls("QZ571mWriteFlash").empty());
    EXPECT_TRUE(SameBytes(FlashState(), ErasedFlash()));
    EXPECT_EQ(NamesIn(Path("images")), std::vector<std::string>{"inside.bin"});
}

TEST_F(BadPath, AnImageHeldOpenWithoutSharingCannotBeProgrammed)
{
    WriteFileBytes(Path("image.bin"), "held");
    StartFlashDialog();
    HANDLE holder = HoldExclusively(Path("image.bin"));
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    ProgramFrom(Path("image.bin"), InFace(u8"创建/打开文件出错", "Cannot create or open the file"));
    CloseHandle(holder);
    EXPECT_TRUE(TraceCalls("QZ571mWriteFlash").empty());
    EXPECT_EQ(ReadFileBytes(Path("image.bin")), "held");

    // Once the other program lets go, the same press programs it.
    ui.Click(flash, IDC_FLASH_WRITE);
    ExpectFlashBox(InFace(u8"写FLASH完成", "Flash written."), MessageBoxInfo::kNone);
}

TEST_F(BadPath, ADumpTargetHeldOpenWithoutSharingIsLeftAsItWas)
{
    WriteFileBytes(Path("held.bin"), "held");
    StartFlashDialog();
    HANDLE holder = HoldExclusively(Path("held.bin"));
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DumpOver(Path("held.bin"));
    ExpectFlashBox(InFace(u8"写文件失败", "Cannot write the file"), MessageBoxInfo::kError);
    ui.ExpectNoBox();
    CloseHandle(holder);
    EXPECT_EQ(ReadFileBytes(Path("held.bin")), "held");
    EXPECT_EQ(NamesIn(TestDir()), TestFolderWith({"held.bin"})) << "the new file is removed";
}

TEST_F(BadPath, AReadOnlyDumpTargetIsLeftAsItWas)
{
    WriteFileBytes(Path("kept.bin"), "kept");
    ASSERT_TRUE(SetFileAttributesA(Path("kept.bin").c_str(), FILE_ATTRIBUTE_READONLY));
    StartFlashDialog();
    DumpOver(Path("kept.bin"));
    ExpectFlashBox(InFace(u8"写文件失败", "Cannot write the file"), MessageBoxInfo::kError);
    ui.ExpectNoBox();
    EXPECT_EQ(ReadFileBytes(Path("kept.bin")), "kept");
    EXPECT_TRUE(GetFileAttributesA(Path("kept.bin").c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(NamesIn(TestDir()), TestFolderWith({"kept.bin"})) << "the new file is removed";
}

// A folder's name in the save dialog opens the folder; nothing is read or
// written until a file is named.
TEST_F(BadPath, ADirectoryNamedAsTheDumpTargetIsOpenedNotWritten)
{
    CreateDirectoryA(Path("images").c_str(), nullptr);
    StartFlashDialog();
    HWND dialog = PressForFileDialog(IDC_FLASH_READ);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ChooseFileName(dialog, Path("images")));
    ui.Sync();
    ui.ExpectNoBox();
    EXPECT_TRUE(IsWindowVisible(dialog)) << "the save dialog stays up";
    EXPECT_TRUE(TraceCalls("QZ571mReadFlash").empty());
    CancelFileDialog(dialog);
    ui.Sync();
    ui.ExpectNoBox();
    EXPECT_TRUE(NamesIn(Path("images")).empty());
    EXPECT_EQ(NamesIn(TestDir()), TestFolderWith({"images"}));
}

// A path of more bytes than MAX_PATH that the file dialogs still take
// whole (Chinese characters take two bytes each, and the dialogs count
// characters): two folders made for it, and the name of a file in them.
std::string LongerThanAPath()
{
    std::string outer, inner, name;
    for (int i = 0; i < 40; ++i)
        outer += u8"中", inner += u8"文";
    for (int i = 0; i < 13; ++i)
        name += u8"镜";
    outer = TestDir() + "\\" + outer;
    inner = outer + "\\" + inner;
    CreateDirectoryW(WideFromUtf8(outer).c_str(), nullptr);
    CreateDirectoryW(WideFromUtf8(inner).c_str(), nullptr);
    std::string path = inner + "\\" + name + ".bin";
    EXPECT_GT(GbkFromUtf8(path).size(), 259u);
    EXPECT_LT(WideFromUtf8(path).size(), 260u);
    return path;
}

// Every file under `folder`, however deep.
std::vector<std::string> FilesUnder(const std::wstring &folder)
{
    std::vector<std::string> files;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    do {
        std::wstring name = found.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (const std::string &file : FilesUnder(folder + L"\\" + name))
                files.push_back(file);
        } else {
            files.push_back(Utf8FromWide(folder + L"\\" + name));
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(files.begin(), files.end());
    return files;
}

// The dump refuses such a name whole: nothing is read and nothing written,
// not even under the name cut short to fit.
TEST_F(BadPath, ADumpTargetLongerThanAPathIsRefusedNotCut)
{
    std::string target = LongerThanAPath();
    StartFlashDialog();
    std::vector<std::string> before = FilesUnder(WideFromUtf8(TestDir()));
    HWND dialog = PressForFileDialog(IDC_FLASH_READ);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ChooseFileName(dialog, target));
    ui.Sync();
    ExpectFlashBox(InFace(u8"文件路径太长", "The file path is too long"), MessageBoxInfo::kError);
    ui.ExpectNoBox();
    EXPECT_TRUE(TraceCalls("QZ571mReadFlash").empty());
    EXPECT_EQ(FilesUnder(WideFromUtf8(TestDir())), before);
}

// So does the choice of an image to program, which keeps the path chosen before.
TEST_F(BadPath, AnImageLongerThanAPathIsRefusedNotCut)
{
    std::string image = LongerThanAPath();
    HANDLE file = CreateFileW(WideFromUtf8(image).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    WriteFileBytes(Path("chosen.bin"), "chosen");
    StartFlashDialog();
    ChooseToOpen(Path("chosen.bin"));
    ui.ExpectNoBox();
    ChooseToOpen(image);
    ExpectFlashBox(InFace(u8"文件路径太长", "The file path is too long"), MessageBoxInfo::kError);
    EXPECT_EQ(Utf8FromWide(g_flashFilePath), Path("chosen.bin"));
    EXPECT_EQ(ui.Text(flash, IDC_FLASH_PATH), Path("chosen.bin"));
}

}  // namespace
