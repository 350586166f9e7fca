// "写FLASH": a file of at most 64 KiB programmed from address 0 and read
// back; "写FLASH完成" only when the flash holds the file. The file comes
// from the real open dialog, or from the path field typed by hand.
#include "ui/device_state.h"
#include "features/flash/flash.h"
#include "flash_fixture.h"
#include "press_outcome.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

class FlashProgram : public FlashDialogTest {
protected:
    void Erase()
    {
        ui.Click(flash, IDC_FLASH_ERASE);
        ExpectFlashBox(u8"擦除FLASH成功", MessageBoxInfo::kNone);
    }
    void Program(const char *text, MessageBoxInfo::Icon icon)
    {
        ui.Click(flash, IDC_FLASH_WRITE);
        ExpectFlashBox(text, icon);
        ui.ExpectNoBox();
    }
    void ProgramDone() { Program(u8"写FLASH完成", MessageBoxInfo::kNone); }
};

// The flash after programming `file` into an erased part.
std::string ErasedWith(const std::string &file)
{
    return file + ErasedFlash().substr(file.size());
}

std::string Hex(size_t value)
{
    char text[16];
    snprintf(text, sizeof text, "0x%zx", value);
    return text;
}

class FlashProgramSize : public FlashProgram, public testing::WithParamInterface<size_t> {};

TEST_P(FlashProgramSize, ProgramsExactlyTheFileAndReadsItBack)
{
    const size_t size = GetParam();
    std::string file = FlashPattern(size);
    WriteFileBytes(Path("image.bin"), file);
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    ChooseToOpen(Path("image.bin"));
    EXPECT_EQ(ui.Text(flash, IDC_FLASH_PATH), Path("image.bin"));
    Erase();
    size_t mark = TraceLines().size();
    ProgramDone();

    EXPECT_TRUE(SameBytes(FlashState(), ErasedWith(file))) << "nothing is filled up to 64 KiB";
    std::vector<std::string> calls = TraceLinesSince(mark);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].rfind("QZ571mWriteFlash(0x0, 0x0, ", 0), 0u) << calls[0];
    EXPECT_NE(calls[0].find(", " + Hex(size) + ") = 0x1"), std::string::npos) << calls[0];
    // The read-back: whole 256-byte chunks from address 0, the last one too
    // (a library may take no other length); only the file's bytes count.
    std::vector<std::string> expected;
    for (size_t address = 0; address < size; address += 256)
        expected.push_back("QZ571mReadFlash(0x0, " + Hex(address) + ", buf[256], 0x100) = 0x1");
    ASSERT_EQ(calls.size(), 1 + expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_EQ(calls[1 + i], expected[i]);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FlashProgramSize, testing::Values(0, 1, 300, 0x10000),
                         [](const testing::TestParamInfo<size_t> &info) {
                             return "Bytes" + std::to_string(info.param);
                         });

TEST_F(FlashProgram, AFileOfMoreThan64KiBIsRefused)
{
    WriteFileBytes(Path("big.bin"), FlashPattern(0x10001));
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    ChooseToOpen(Path("big.bin"));
    Erase();
    Program(u8"只能打开小于64K的文件", MessageBoxInfo::kError);
    EXPECT_TRUE(TraceCalls("QZ571mWriteFlash").empty());
    EXPECT_TRUE(SameBytes(FlashState(), ErasedFlash()));
}

TEST_F(FlashProgram, WithNothingChosenAndAnEmptyFieldAsksForAFile)
{
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    Program(u8"请打开文件", MessageBoxInfo::kError);
    // A name that is not there cannot be opened.
    ui.Paste(flash, IDC_FLASH_PATH, Path("missing.bin"));
    Program(u8"创建/打开文件出错", MessageBoxInfo::kError);
    EXPECT_TRUE(TraceCalls("QZ571m").empty());
}

TEST_F(FlashProgram, TheFieldsTextComesBeforeTheChosenFile)
{
    WriteFileBytes(Path("chosen.bin"), "chosen");
    WriteFileBytes(Path("typed.bin"), "typed");
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    ChooseToOpen(Path("chosen.bin"));
    ui.Paste(flash, IDC_FLASH_PATH, Path("typed.bin"));
    Erase();
    ProgramDone();
    EXPECT_TRUE(SameBytes(FlashState(), ErasedWith("typed")));
    EXPECT_EQ(Utf8FromWide(g_flashFilePath), Path("chosen.bin")) << "the chosen path stays";
}

TEST_F(FlashProgram, AfterReopeningTheFileChosenBeforeIsProgrammed)
{
    WriteFileBytes(Path("chosen.bin"), "chosen");
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    ChooseToOpen(Path("chosen.bin"));
    ui.Click(flash, IDC_FLASH_EXIT);
    ASSERT_FALSE(IsWindow(flash));

    ASSERT_TRUE(OpenFlashDialog());
    EXPECT_EQ(ui.Text(flash, IDC_FLASH_PATH), "") << "the field starts empty";
    Erase();
    ProgramDone();
    EXPECT_TRUE(SameBytes(FlashState(), ErasedWith("chosen")));
}

TEST_F(FlashProgram, DataThatWasNotErasedFailsTheVerifyAtTheFirstDifferenceAndSaysSo)
{
    std::string first = ErasedFlash();
    first[0x12AB] = 0x00;
    WriteFileBytes(Path("first.bin"), first);
    WriteFileBytes(Path("second.bin"), std::string(kFlashBytes, '\x5A'));
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    Erase();
    ui.Paste(flash, IDC_FLASH_PATH, Path("first.bin"));
    ProgramDone();
    // Programming only clears bits: 0x00 AND 0x5A stays 0x00 at 0x12AB.
    ui.Paste(flash, IDC_FLASH_PATH, Path("second.bin"));
    Program(u8"校验FLASH失败,地址12AB: 应为5A,读出00,共1个字节不同,写之前FLASH没有擦除", MessageBoxInfo::kError);
    EXPECT_EQ((unsigned char)FlashState()[0x12AB], 0x00);
    EXPECT_EQ((unsigned char)FlashState()[0x12AA], 0x5A);
}

// The last chunk read back holds more than the file: the bytes past its end
// (0xCC from an earlier image) are the flash's own business.
TEST_F(FlashProgram, TheReadBackComparesOnlyTheProgrammedBytes)
{
    WriteFileBytes(Path("tail.bin"), std::string(512, '\xCC'));
    WriteFileBytes(Path("short.bin"), std::string(300, '\x00'));
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    Erase();
    ui.Paste(flash, IDC_FLASH_PATH, Path("tail.bin"));
    ProgramDone();
    ui.Paste(flash, IDC_FLASH_PATH, Path("short.bin"));
    ProgramDone();
    std::string state = FlashState();
    EXPECT_EQ(state.substr(0, 300), std::string(300, '\x00'));
    EXPECT_EQ(state.substr(300, 212), std::string(212, '\xCC'));
    EXPECT_EQ(TraceCalls("QZ571mReadFlash").back(), "QZ571mReadFlash(0x0, 0x100, buf[256], 0x100) = 0x1");
}

struct LibraryFailure {
    const char *name;
    const char *faults;  // [faults] lines
    bool erase;          // erase (and unlock) first
    const char *text;
    size_t readBacks;    // QZ571mReadFlash calls that follow
};

void PrintTo(const LibraryFailure &c, std::ostream *os) { *os << c.name; }

class FlashProgramFailure : public FlashProgram,
                            public testing::WithParamInterface<LibraryFailure> {};

TEST_P(FlashProgramFailure, IsReportedAndNotCalledDone)
{
    const LibraryFailure &c = GetParam();
    WriteFileBytes(Path("image.bin"), FlashPattern(1000));
    StartOpen(std::string("[faults]\n") + c.faults);
    ASSERT_TRUE(OpenFlashDialog());
    if (c.erase)
        Erase();
    ui.Paste(flash, IDC_FLASH_PATH, Path("image.bin"));
    Program(c.text, MessageBoxInfo::kError);
    EXPECT_EQ(TraceCalls("QZ571mWriteFlash").size(), 1u);
    EXPECT_EQ(TraceCalls("QZ571mReadFlash").size(), c.readBacks);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FlashProgramFailure,
    testing::Values(
        // The part comes up write-protected; only the erase command unlocks it,
        // as the box says. A write refused by an unlocked part is only refused.
        LibraryFailure{"ProtectedFlash", "", false, u8"写FLASH失败: FLASH写保护,擦除后才能写", 0},
        LibraryFailure{"WriteFault", "QZ571mWriteFlash = 1\n", true, u8"写FLASH失败", 0},
        LibraryFailure{"ReadBackFault", "QZ571mReadFlash = 2\n", true, u8"读FLASH失败", 2}),
    [](const testing::TestParamInfo<LibraryFailure> &info) { return std::string(info.param.name); });

// A path is never cut. The longest that fits MAX_PATH (259 bytes) is used;
// one byte more, or a path of 300 bytes, is refused before any file is opened.
TEST_F(FlashProgram, APathLongerThanMaxPathIsRefusedNotCut)
{
    std::string folder = TestDir() + "\\";
    std::string longest = folder + std::string(259 - folder.size() - 4, 'a') + ".bin";
    ASSERT_EQ(longest.size(), 259u);
    WriteFileBytes(longest, "longest");
    ASSERT_EQ(ReadFileBytes(longest), "longest");
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    Erase();

    // The last one ends in a double-byte character that a cut at 260 bytes
    // would drop whole, leaving the name of the existing file.
    const std::string tooLong[] = {longest.substr(0, 255) + "a.bin", longest + std::string(41, 'b'),
                                   longest + u8"中"};
    for (const std::string &path : tooLong) {
        SCOPED_TRACE(path.size());
        ui.Paste(flash, IDC_FLASH_PATH, path);
        Program(u8"文件路径太长", MessageBoxInfo::kError);
    }
    EXPECT_TRUE(TraceCalls("QZ571mWriteFlash").empty());

    ui.Paste(flash, IDC_FLASH_PATH, longest);
    ProgramDone();
    EXPECT_TRUE(SameBytes(FlashState(), ErasedWith("longest")));
}

// A path that code page 936 cannot write counts by its UTF-16 length in the
// same limit: 259 characters with a Korean one are used, 260 refused whole.
TEST_F(FlashProgram, APathCodePage936CannotWriteCountsItsCharacters)
{
    std::string folder = TestDir() + "\\";
    std::string name = std::string(259 - folder.size() - 5, 'k') + u8"한.bin";
    std::string longest = folder + name;
    ASSERT_EQ(WideFromUtf8(longest).size(), 259u);
    WriteFileBytes(longest, "korean");
    ASSERT_EQ(ReadFileBytes(longest), "korean");
    StartOpen();
    ASSERT_TRUE(OpenFlashDialog());
    Erase();

    ui.Paste(flash, IDC_FLASH_PATH, folder + "k" + name);
    Program(u8"文件路径太长", MessageBoxInfo::kError);
    EXPECT_TRUE(TraceCalls("QZ571mWriteFlash").empty());

    ui.Paste(flash, IDC_FLASH_PATH, longest);
    ProgramDone();
    EXPECT_TRUE(SameBytes(FlashState(), ErasedWith("korean")));
}

}  // namespace
