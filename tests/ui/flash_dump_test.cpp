// "读FLASH": the whole flash into the file named in the real save dialog.
// The target is replaced only by a complete image; every failure leaves it
// as it was and leaves nothing else behind.
#include "ui/device_state.h"
#include "face_text.h"
#include "fault_files.h"
#include "features/flash/flash.h"
#include "flash_fixture.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

const char *Dumped() { return InFace(u8"读FLASH成功", "Flash saved to the file."); }

// The test folder holds the board's files and its state folder besides.
std::vector<std::string> FolderNames() { return NamesIn(TestDir()); }

class FlashDump : public FlashDialogTest {
protected:
    void SetUp() override { SetFlashState(FlashPattern()); }

    // "读FLASH" onto an existing file: the prompt comes and is answered yes.
    void DumpOver(const std::string &path)
    {
        HWND dialog = PressForFileDialog(IDC_FLASH_READ);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(ChooseFileName(dialog, path));
        ui.Sync();
        MessageBoxInfo prompt = AnswerFileDialogBox(dialog, IDYES);
        EXPECT_NE(prompt.text, "") << "no overwrite prompt over the save dialog";
        ui.Sync();
    }
};

TEST_F(FlashDump, WritesTheWholeFlashToANewFile)
{
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    ChooseToSave(Path("flash.bin"));
    ExpectFlashBox(Dumped(), MessageBoxInfo::kNone);

    std::string file = ReadFileBytes(Path("flash.bin"));
    EXPECT_EQ(file.size(), kFlashBytes);
    EXPECT_TRUE(SameBytes(file, FlashState()));
    EXPECT_EQ(FolderNames(), TestFolderWith({"flash.bin"})) << "nothing else left beside it";

    std::vector<std::string> reads = TraceCalls("QZ571mReadFlash");
    ASSERT_EQ(reads.size(), 256u);
    for (size_t i = 0; i < reads.size(); ++i) {
        char expected[80];
        snprintf(expected, sizeof expected, "QZ571mReadFlash(0x0, 0x%zx, buf[256], 0x100) = 0x1",
                 i * 256);
        ASSERT_EQ(reads[i], expected) << "chunk " << i;
    }
    // The dump names no file for programming.
    EXPECT_EQ(ui.Text(flash, IDC_FLASH_PATH), "");
    EXPECT_STREQ(g_flashFilePath, L"");
}

// Folder and file names in Chinese: the new file goes beside the target,
// which the path's double-byte characters must not mislead.
TEST_F(FlashDump, WritesIntoAFolderWithAChineseName)
{
    const std::string folder = Path(u8"镜像文件夹"), target = folder + u8"\\读出的映像.bin";
    ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    ChooseToSave(target);
    ExpectFlashBox(Dumped(), MessageBoxInfo::kNone);
    EXPECT_TRUE(SameBytes(ReadFileBytes(target), FlashState()));
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{u8"读出的映像.bin"});
}

TEST_F(FlashDump, ReplacesAnExistingFileOnlyAfterTheUserAgrees)
{
    WriteFileBytes(TestDir() + "\\old.bin", "an older image");
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());

    HWND dialog = PressForFileDialog(IDC_FLASH_READ);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(ChooseFileName(dialog, Path("old.bin")));
    ui.Sync();
    // "No" keeps the dialog up and the file as it is.
    MessageBoxInfo prompt = AnswerFileDialogBox(dialog, IDNO);
    EXPECT_NE(prompt.text, "") << "no replace prompt";
    if (PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE) {  // the system's own words
        EXPECT_NE(prompt.text.find(u8"替换"), std::string::npos) << prompt.text;
    }
    EXPECT_EQ(prompt.owner, dialog);
    ui.Sync();
    ui.ExpectNoBox();
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(ReadFileBytes(Path("old.bin")), "an older image");
    EXPECT_TRUE(TraceCalls("QZ571mReadFlash").empty());

    // Asked again, "Yes" replaces it.
    ASSERT_TRUE(ChooseFileName(dialog, Path("old.bin")));
    ui.Sync();
    EXPECT_NE(AnswerFileDialogBox(dialog, IDYES).text, "");
    ui.Sync();
    ExpectFlashBox(Dumped(), MessageBoxInfo::kNone);
    EXPECT_TRUE(SameBytes(ReadFileBytes(Path("old.bin")), FlashState()));
    EXPECT_EQ(FolderNames(), TestFolderWith({"old.bin"}));
}

struct ChunkFailure {
    const char *name;
    int chunk;  // the failing QZ571mReadFlash call, 1-based
    bool targetExists;
};

void PrintTo(const ChunkFailure &c, std::ostream *os) { *os << c.name; }

class FlashDumpChunkFailure : public FlashDump, public testing::WithParamInterface<ChunkFailure> {};

TEST_P(FlashDumpChunkFailure, TouchesNoFile)
{
    const ChunkFailure &c = GetParam();
    if (c.targetExists)
        WriteFileBytes(Path("old.bin"), "an older image");
    StartOpen("[faults]\nQZ571mReadFlash = " + std::to_string(c.chunk) + "\n");
    ASSERT_TRUE(OpenFlashDialog());
    if (c.targetExists)
        DumpOver(Path("old.bin"));
    else
        ChooseToSave(Path("old.bin"));
    ExpectFlashBox(InFace(u8"读FLASH失败", "Flash read failed."), MessageBoxInfo::kError);
    ui.ExpectNoBox();

    EXPECT_EQ(TraceCalls("QZ571mReadFlash").size(), (size_t)c.chunk) << "no read after the failure";
    EXPECT_EQ(TraceCalls("QZ571mReadFlash").back(),
              "QZ571mReadFlash(0x0, 0x" + std::string(c.chunk == 1 ? "0" : "ff00") +
                  ", out=-, 0x100) = 0x0");
    if (c.targetExists) {
        EXPECT_EQ(ReadFileBytes(Path("old.bin")), "an older image");
        EXPECT_EQ(FolderNames(), TestFolderWith({"old.bin"}));
    } else {
        EXPECT_EQ(FolderNames(), TestFolderWith({})) << "no file is created";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Chunks, FlashDumpChunkFailure,
    testing::Values(ChunkFailure{"FirstOverAFile", 1, true}, ChunkFailure{"LastOverAFile", 256, true},
                    ChunkFailure{"FirstToANewName", 1, false}),
    [](const testing::TestParamInfo<ChunkFailure> &info) { return std::string(info.param.name); });

// Another program holds the target open (an editor, a copy in progress):
// it cannot be replaced. (Wine as root neither enforces the read-only
// attribute nor can a disk be filled here; an open file is refused alike.)
TEST_F(FlashDump, AWriteFailureLeavesATargetInUseAsItWas)
{
    WriteFileBytes(Path("busy.bin"), "kept");
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    HANDLE holder = CreateFileA(Path("busy.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    DumpOver(Path("busy.bin"));
    ExpectFlashBox(InFace(u8"写文件失败", "Cannot write the file"), MessageBoxInfo::kError);
    ui.ExpectNoBox();
    CloseHandle(holder);
    EXPECT_EQ(ReadFileBytes(Path("busy.bin")), "kept");
    EXPECT_EQ(FolderNames(), TestFolderWith({"busy.bin"})) << "the new file is removed";
    EXPECT_EQ(TraceCalls("QZ571mReadFlash").size(), 256u);
}

// A folder of exactly `length` bytes under the test's folder, made of nested
// folders of at most 60 bytes each.
std::string FolderOfLength(size_t length)
{
    std::string folder = TestDir();
    EXPECT_LT(folder.size() + 2, length);
    while (folder.size() < length) {
        size_t remaining = length - folder.size();  // a separator and a segment
        size_t segment = remaining <= 61 ? remaining - 1 : remaining - 61 >= 2 ? 60 : 50;
        folder += "\\" + std::string(segment, 'd');
        EXPECT_TRUE(CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr)) << folder.size();
    }
    EXPECT_EQ(folder.size(), length);
    return folder;
}

struct DeepTarget {
    const char *name;
    size_t folderLength;
    const char *fileName;
};

void PrintTo(const DeepTarget &c, std::ostream *os) { *os << c.name; }

class FlashDumpDeep : public FlashDump, public testing::WithParamInterface<DeepTarget> {};

// Every target shorter than MAX_PATH can be dumped, however little room its
// folder leaves beside it: the new file's name is no longer than the target's.
TEST_P(FlashDumpDeep, WritesTheWholeFlashBesideTheTarget)
{
    const DeepTarget &c = GetParam();
    std::string folder = FolderOfLength(c.folderLength);
    std::string target = folder + "\\" + c.fileName;
    ASSERT_LE(target.size(), 259u);
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    ChooseToSave(target);
    ExpectFlashBox(Dumped(), MessageBoxInfo::kNone);
    ui.ExpectNoBox();
    EXPECT_TRUE(SameBytes(ReadFileBytes(target), FlashState()));
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{c.fileName}) << "nothing else left beside it";
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FlashDumpDeep,
    testing::Values(DeepTarget{"Folder249", 249, "flash.bin"},
                    DeepTarget{"LongestPathOneByteName", 257, "f"},
                    DeepTarget{"LongestPathTwoByteName", 256, "fl"}),
    [](const testing::TestParamInfo<DeepTarget> &info) { return std::string(info.param.name); });

// A one-byte name leaves 35 other one-byte names for the new file; with all
// of them taken none can be made, and the target stays as it was.
TEST_F(FlashDump, WhenNoNameCanBeMadeBesideTheTargetItIsLeftAsItWas)
{
    const std::string names = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string folder = Path("full");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    for (char name : names)
        WriteFileBytes(folder + "\\" + name, std::string(1, name));
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    DumpOver(folder + "\\x");
    ExpectFlashBox(InFace(u8"文件路径太长", "The file path is too long"), MessageBoxInfo::kError);
    ui.ExpectNoBox();
    EXPECT_EQ(ReadFileBytes(folder + "\\x"), "x");
    EXPECT_EQ(NamesIn(folder).size(), names.size());

    // One name freed, and the same target is dumped.
    ASSERT_TRUE(DeleteFileA((folder + "\\q").c_str()));
    DumpOver(folder + "\\x");
    ExpectFlashBox(Dumped(), MessageBoxInfo::kNone);
    EXPECT_TRUE(SameBytes(ReadFileBytes(folder + "\\x"), FlashState()));
    EXPECT_EQ(NamesIn(folder).size(), names.size() - 1);
}

TEST_F(FlashDump, CancellingTheSaveDialogChangesNothing)
{
    WriteFileBytes(Path("old.bin"), "an older image");
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    HWND dialog = PressForFileDialog(IDC_FLASH_READ);
    ASSERT_TRUE(dialog);
    CancelFileDialog(dialog);
    ui.Sync();
    ui.ExpectNoBox();
    EXPECT_TRUE(TraceCalls("QZ571mReadFlash").empty());
    EXPECT_EQ(ReadFileBytes(Path("old.bin")), "an older image");
    EXPECT_EQ(FolderNames(), TestFolderWith({"old.bin"}));
}

}  // namespace
