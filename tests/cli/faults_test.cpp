// Library failures through the board's [faults]: each command says the
// main window's text for the failure on stderr and exits with 1, and what
// it leaves in the memories and files is what the failure allows. Without
// a usable library every command exits with 3.
#include <functional>
#include <utility>
#include <vector>

#include "cli_fixture.h"
#include "eeprom_state.h"
#include "fault_files.h"
#include "flash_fixture.h"
#include "program_run.h"
#include "test_board.h"
#include "win_text.h"

using namespace probe_test;

namespace {

// The calls of `function` stop at its `n`-th, which failed: only that call
// is asked again while the part stays silent, and nothing follows it.
void ExpectStoppedAt(const char *function, size_t n)
{
    std::vector<std::string> calls = TraceCalls(function);
    ASSERT_GE(calls.size(), n) << function;
    EXPECT_EQ(calls[n - 1].substr(calls[n - 1].size() - 5), "= 0x0") << function;
    for (size_t i = n; i < calls.size(); ++i)
        EXPECT_EQ(calls[i], calls[n - 1]) << function << " call " << i + 1;
}

struct FaultCase {
    const char *name;
    const char *faults;  // the [faults] lines; the EEPROM's last past the 25 ms a read or write waits
    const char *line;    // "{dir}": the test's folder
    const char *out;
    const char *err;
    long exitCode = 1;
    std::function<void()> before = [] {};
    std::function<void()> after = [] {};
    const char *chip0 = "";          // lines of chip 0's section of the board file
    const char *held = nullptr;      // a file another program holds open, unshared
    const char *boardKeys = "";      // more keys of [board]
};

void PrintTo(const FaultCase &c, std::ostream *os) { *os << c.name; }

const char kEepromReadFailed[] = u8"读EEPROM失败,可能EEPROM损坏或没有连接\n";
const char kGp0Failed[] = u8"读写GP0控制寄存器(I/O基址+F1)失败\n";

// "{error:N}" in a message: the system's text for error N, as the program
// has it from FormatMessage.
std::string WithSystemReasons(std::string text)
{
    for (size_t at; (at = text.find("{error:")) != std::string::npos;) {
        size_t end = text.find('}', at);
        text.replace(at, end + 1 - at, SystemReason(std::stoul(text.substr(at + 7, end - at - 7))));
    }
    return text;
}

void WriteImage(size_t size) { WriteFileBytes(TestDir() + "\\image.bin", FlashPattern(size)); }

// An identity image file of the ids 0 0 0 0 0, with `changes` made: {byte, value}.
void WriteIdentityImage(std::vector<std::pair<size_t, char>> changes)
{
    std::string image(32, '\0');
    image[0x00] = '\x78';
    image[0x0B] = '\x10';
    for (const auto &change : changes)
        image[change.first] = change.second;
    WriteFileBytes(TestDir() + "\\image.bin", image);
}

const char kEraseUnaligned[] = u8"--erase只擦除整个扇区: 范围的偏移和长度应为1000的倍数。"
                               u8"用法: qz573 [-d N] flash write FILE [--erase] [--offset ADDR] [--length N] [--force]\n";

const FaultCase kCases[] = {
    {"OpenFails", "QZ573mOpenDevice = 1", "info", "", u8"无法打开设备0,请确保设备已经插入\n"},
    {"OpenOfAnAbsentChip", "", "-d 5 config read 0", "", u8"无法打开设备5,请确保设备已经插入\n"},
    // As in the main window: the open goes on, and what it could not learn is missing.
    {"NoInterruptLine", "QZ573mGetIntLine = all", "info",
     "{library}dll_version 0000001A\ndriver_version 00000020\nio_base D000\n"
     "VID 5730\nDID 0573\nRID 01\nSVID 5730\nSID 0001\n",
     u8"获得中断号失败!\n"},
    // Results the main window does not examine: here each failure is said
    // and fails the command that needs what it did not give.
    {"VersionsFail", "QZ573GetVersion = 1\nQZ573GetDrvVersion = 1", "info",
     "{library}irq_line 05\nio_base D000\nVID 5730\nDID 0573\nRID 01\nSVID 5730\nSID 0001\n",
     u8"未能成功获得DLL版本号!\n未能成功获得驱动版本号!\n"},
    {"DriverVersionFails", "QZ573GetDrvVersion = 1", "info",
     "{library}dll_version 0000001A\nirq_line 05\nio_base D000\nVID 5730\nDID 0573\nRID 01\nSVID 5730\nSID 0001\n",
     u8"未能成功获得驱动版本号!\n"},
    {"CloseFails", "QZ573mCloseDevice = 1", "config read 3c", "05\n", u8"关闭设备失败\n"},
    // Not blamed on the wiring: no pulse is sent.
    {"RoutineNotRegistered", "QZ573mSetIntRoutine = 1", "interrupt", "", u8"设置中断服务程序失败\n", 1, [] {},
     [] { EXPECT_TRUE(TraceCalls("QZ573mWriteIoByte").empty()); }},
    // The routine's own write fails: GP0 stays low and the level interrupt
    // comes again, because the register could not be written.
    {"RoutineLeavesTheLevelAsserted", "QZ573mWriteIoByte = 3", "interrupt", "2\n", kGp0Failed},
    // A pulse's read or write fails: said as such, never as the wiring,
    // also when the interrupt came all the same.
    {"Gp0ReadBeforeTheCount", "QZ573mReadIoByte = 1", "interrupt 3", "0\n", kGp0Failed, 1, [] {},
     [] { EXPECT_TRUE(TraceCalls("QZ573mWriteIoByte").empty()) << "no pulse after the failed read"; }},
    {"Gp0WriteOfAPulse", "QZ573mWriteIoByte = 1", "interrupt", "1\n", kGp0Failed},
    // The routine's read: its write still releases the level, and the count goes on.
    {"Gp0ReadOfTheRoutine", "QZ573mReadIoByte = 4", "interrupt 3", "3\n", kGp0Failed},
    // The protection stays, so the erase fails: the unlock is the cause.
    {"UnlockFails", "QZ571mLockFlash = 1", "flash erase", "", u8"擦除FLASH失败: 不能解除FLASH的写保护,FLASH可能没有连接\n"},
    {"NoIoBaseForAnOffset", "QZ573mGetIoBaseAddr = 1", "io read 10", "", u8"获得I/O基址失败!\n"},
    // An absolute port needs no base, and none is asked for.
    {"NoIoBaseButADirectAddress", "QZ573mGetIoBaseAddr = all", "io read d010 --direct", "00\n", "", 0, [] {},
     [] { EXPECT_TRUE(TraceCalls("QZ573mGetIoBaseAddr").empty()); }},
    // Only info shows the versions: a write asks for none.
    {"VersionsNotAskedByAWrite", "QZ573GetVersion = all", "io write 10 5a", "", u8"写数据成功!\n", 0, [] {},
     [] { EXPECT_TRUE(TraceCalls("QZ573GetVersion").empty()); }},
    {"IoByteRead", "QZ573mReadIoByte = 1", "io read 10", "", u8"读数据失败!\n"},
    {"IoWordRead", "QZ573mReadIoWord = 1", "io read 10 -w 2", "", u8"读数据失败!\n"},
    // As the main window says it: a double word at an absolute port, with a full-width mark.
    {"IoDwordReadDirect", "QZ573mReadIoDword = 1", "io read d010 -w 4 --direct", "", u8"读数据失败！\n"},
    {"IoDwordReadAtAnOffset", "QZ573mReadIoDword = 1", "io read 10 -w 4", "", u8"读数据失败!\n"},
    {"IoByteWrite", "QZ573mWriteIoByte = 1", "io write 10 1", "", u8"写数据失败!\n"},
    {"IoWordWrite", "QZ573mWriteIoWord = 1", "io write 10 1 -w 2", "", u8"写数据失败!\n"},
    {"IoDwordWrite", "QZ573mWriteIoDword = 1", "io write 10 1 -w 4", "", u8"写数据失败!\n"},
    {"ConfigRead", "QZ573mReadConfig = 1", "config read 0", "", u8"读数据失败!\n"},
    {"ConfigWrite", "QZ573mWriteConfig = 1", "config write 40 1", "", u8"写数据失败!\n"},
    {"InfoHeaderRead", "QZ573mReadConfig = 5", "info",
     "{library}dll_version 0000001A\ndriver_version 00000020\nirq_line 05\nio_base D000\n", u8"读数据失败!\n"},
    {"InfoNoHeaderRead", "QZ573mReadConfig = all", "info",
     "{library}dll_version 0000001A\ndriver_version 00000020\nirq_line 05\nio_base D000\n", u8"读数据失败!\n"},
    // info makes no SPI exchange, and shows the header as it reads.
    {"InfoWithoutSpi", "QZ573StreamSPI = all", "info",
     "{library}dll_version 0000001A\ndriver_version 00000020\nirq_line 05\nio_base D000\n"
     "VID 5730\nDID 0573\nRID 01\nSVID 5730\nSID 0001\n",
     "", 0},
    {"InfoOfAHeaderWithVendorFFFF", "", "info",
     "{library}dll_version 0000001A\ndriver_version 00000020\nirq_line 05\nio_base D000\n"
     "VID FFFF\nDID 0573\nRID 01\nSVID 5730\nSID 0001\n",
     "", 0, [] {}, [] {}, "header_vendor = 0xffff\n"},
    // An EEPROM cell's failure is the EEPROM's, with its cell, as the burn's are.
    {"EepromRead", "QZ573mReadI2C = 1 for 50 ms", "eeprom read 0", "", u8"读EEPROM失败,可能EEPROM损坏或没有连接 (地址00)\n"},
    // A part silent for a moment (in a cycle of another program's) is asked
    // again and answers: no failure.
    {"EepromReadAnsweredWhenAskedAgain", "QZ573mReadI2C = 1", "eeprom read 7", "FF\n", "", 0, [] {},
     [] { EXPECT_EQ(TraceCalls("QZ573mReadI2C(0x0, 0x50, 0x7,").size(), 2u); }},
    {"EepromWriteTakenWhenAskedAgain", "QZ573mWriteI2C = 1", "eeprom write 7 5a", "", u8"写数据成功!\n", 0, [] {},
     [] {
         EXPECT_EQ(TraceCalls("QZ573mWriteI2C").size(), 2u);
         EXPECT_EQ((unsigned char)ReadEeprom(0)[7], 0x5A);
     }},
    {"EepromWrite", "QZ573mWriteI2C = 1 for 50 ms", "eeprom write 0 1", "", u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址00)\n"},
    {"IdentityShow", "QZ573mReadI2C = 32 for 50 ms", "identity show", "", kEepromReadFailed},
    // Cell 0 lost its mark first; the cells before the failed one hold the
    // new bytes, nothing after it is tried; the chip now loads no identity.
    {"IdentityWriteAtCell5", "QZ573mWriteI2C = 6 for 50 ms", "identity write 1a2b 3c4d 5 6e7f 9a8b", "",
     u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址05);EEPROM中现在没有标识映像,再写一次即可恢复\n", 1,
     [] { WriteEeprom(0, std::string(32, '\xCC')); },
     [] {
         EXPECT_EQ(HexBytes(ReadEeprom(0).substr(0, 7)), "ff 00 00 00 2b cc cc");
         ExpectStoppedAt("QZ573mWriteI2C", 6);
         EXPECT_EQ(TraceCalls("QZ573mReadI2C(0x0, 0x50, 0x5,").size(), 1u)
             << "read before the burn only: the failed write is not waited for, and nothing is read back";
     }},
    // Without a write cycle each cell's wait is one answered read: after
    // the 32 reads before the burn, its 33 writes make 33, and the 68th is
    // the read-back of cell 2.
    {"IdentityWriteReadBack", "QZ573mReadI2C = 68 for 50 ms", "identity write 1a2b 3c4d 5 6e7f 9a8b", "",
     u8"读EEPROM失败,可能EEPROM损坏或没有连接 (地址02)\n", 1, [] {},
     [] { ExpectStoppedAt("QZ573mReadI2C", 68); }, "", nullptr, "eeprom_write_ms = 0\n"},
    {"EepromDumpLeavesNoFile", "QZ573mReadI2C = 256 for 50 ms", "eeprom dump {dir}\\eeprom.bin", "", kEepromReadFailed, 1,
     [] {}, [] { EXPECT_EQ(NamesIn(TestDir()), BoardFolderWith({})); }},
    {"EepromLoadWrite", "QZ573mWriteI2C = 100 for 50 ms", "eeprom load {dir}\\image.bin", "",
     u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址63);EEPROM中现在没有标识映像,再写一次即可恢复\n", 1,
     [] { WriteImage(256); }, [] { ExpectStoppedAt("QZ573mWriteI2C", 100); }},
    {"EepromLoadOfAFileNotOf256Bytes", "", "eeprom load {dir}\\image.bin", "",
     u8"EEPROM映像文件必须是256字节: {dir}\\image.bin\n", 1, [] { WriteImage(255); },
     [] { EXPECT_TRUE(TraceCalls("QZ573mWriteI2C").empty()); }},
    {"EepromLoadOfALargerFile", "", "eeprom load {dir}\\image.bin", "",
     u8"EEPROM映像文件必须是256字节: {dir}\\image.bin\n", 1,
     [] { WriteImage(257); }},
    // A file of another size than its range is the wrong file or the wrong range: nothing is written.
    {"EepromLoadOfAFileNotOfTheLength", "", "eeprom load {dir}\\image.bin --offset 40 --length 20", "",
     u8"文件应为--length的32个字节: {dir}\\image.bin\n", 1, [] { WriteImage(16); },
     [] { EXPECT_TRUE(TraceCalls("QZ573mWriteI2C").empty()); }},
    {"EepromLoadOfAFilePastTheLastCell", "", "eeprom load {dir}\\image.bin --offset f0", "",
     u8"文件超出范围: 偏移F0起只有16个字节: {dir}\\image.bin\n", 1, [] { WriteImage(17); },
     [] { EXPECT_TRUE(TraceCalls("QZ573mWriteI2C").empty()); }},
    {"EepromVerifyOfAFileNotOf256Bytes", "", "eeprom verify {dir}\\image.bin", "",
     u8"EEPROM映像文件必须是256字节: {dir}\\image.bin\n", 1, [] { WriteImage(255); },
     [] { EXPECT_TRUE(TraceCalls("QZ573mReadI2C").empty()); }},
    {"EepromVerifyRead", "QZ573mReadI2C = 3 for 50 ms", "eeprom verify {dir}\\image.bin --offset 10", "",
     u8"读EEPROM失败,可能EEPROM损坏或没有连接 (地址12)\n", 1, [] { WriteImage(16); }},
    // identity write --image burns an identity image or nothing: 32 bytes,
    // the mark and the constant bytes where they belong.
    {"IdentityWriteOfAFileNotOf32Bytes", "", "identity write --image {dir}\\image.bin", "",
     u8"标识映像文件必须是32字节: {dir}\\image.bin\n", 1, [] { WriteImage(33); },
     [] { EXPECT_TRUE(TraceCalls("QZ573mWriteI2C").empty()); }},
    {"IdentityWriteOfAFileWithoutTheMark", "", "identity write --image {dir}\\image.bin", "",
     u8"不是标识映像,字节00: 应为78,读出FF,共1个字节不同: {dir}\\image.bin\n", 1,
     [] { WriteIdentityImage({{0x00, '\xFF'}}); }, [] { EXPECT_TRUE(TraceCalls("QZ573mWriteI2C").empty()); }},
    {"IdentityWriteOfAFileWithOtherConstantBytes", "", "identity write --image {dir}\\image.bin", "",
     u8"不是标识映像,字节0B: 应为10,读出00,共2个字节不同: {dir}\\image.bin\n", 1,
     [] { WriteIdentityImage({{0x0B, '\0'}, {0x1F, '\x5A'}}); },
     [] { EXPECT_TRUE(TraceCalls("QZ573mWriteI2C").empty()); }},
    {"SpiSet", "QZ573SetStream = 1", "spi set", "", u8"设置SPI失败\n"},
    // The exchange failed: no answer to print.
    {"FlashId", "QZ573StreamSPI = 1", "flash id", "", u8"FLASH已经损坏,或者没有连接\n"},
    {"FlashReadLastChunk", "QZ571mReadFlash = 256", "flash read {dir}\\flash.bin", "", u8"读FLASH失败\n", 1,
     [] {}, [] { EXPECT_FALSE(FileExists(TestDir() + "\\flash.bin")); }},
    // The file's name and the system's reason.
    {"FlashReadOverAFileInUse", "", "flash read {dir}\\held.bin", "", u8"写文件失败: {dir}\\held.bin: {error:5}\n",
     1,
     [] { WriteFileBytes(TestDir() + "\\held.bin", "held"); },
     [] {
         EXPECT_EQ(ReadFileBytes(TestDir() + "\\held.bin"), "held");
         EXPECT_EQ(NamesIn(TestDir()), BoardFolderWith({"held.bin"}));
     },
     "", "held.bin"},
    // A target naming a folder: said to be one, refused before the part is
    // asked, nothing left behind.
    {"FlashReadToAFolder", "", "flash read {dir}\\sub", "", u8"写文件失败: {dir}\\sub: 这是文件夹,不是文件\n", 1,
     [] { CreateDirectoryA((TestDir() + "\\sub").c_str(), nullptr); },
     [] {
         EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "refused before the memory is read";
         EXPECT_TRUE(TraceCalls("QZ573StreamSPI").empty()) << "refused before the part is asked";
         EXPECT_EQ(NamesIn(TestDir()), BoardFolderWith({"sub"}));
     }},
    {"FlashReadToAFolderNamedWithItsSeparator", "", "flash read {dir}\\", "", u8"写文件失败: {dir}\\: 这是文件夹,不是文件\n", 1,
     [] {},
     [] {
         EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "refused before the memory is read";
         EXPECT_EQ(NamesIn(TestDir()), BoardFolderWith({}));
     }},
    {"EepromDumpToAFolder", "", "eeprom dump {dir}\\", "", u8"写文件失败: {dir}\\: 这是文件夹,不是文件\n", 1, [] {},
     [] {
         EXPECT_TRUE(TraceCalls("QZ573mReadI2C").empty());
         EXPECT_EQ(NamesIn(TestDir()), BoardFolderWith({}));
     }},
    {"EepromDumpToAnExistingFolder", "", "eeprom dump {dir}\\sub", "", u8"写文件失败: {dir}\\sub: 这是文件夹,不是文件\n",
     1, [] { CreateDirectoryA((TestDir() + "\\sub").c_str(), nullptr); },
     [] {
         EXPECT_TRUE(TraceCalls("QZ573mReadI2C").empty());
         EXPECT_EQ(NamesIn(TestDir()), BoardFolderWith({"sub"}));
     }},
    {"EepromLoadOfAFolder", "", "eeprom load {dir}\\sub", "", u8"创建/打开文件出错: {dir}\\sub: 这是文件夹,不是文件\n",
     1, [] { CreateDirectoryA((TestDir() + "\\sub").c_str(), nullptr); },
     [] { EXPECT_TRUE(TraceCalls("QZ573mWriteI2C").empty()); }},
    {"FlashVerifyOfAFolder", "", "flash verify {dir}\\sub", "", u8"创建/打开文件出错: {dir}\\sub: 这是文件夹,不是文件\n",
     1, [] { CreateDirectoryA((TestDir() + "\\sub").c_str(), nullptr); },
     [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()); }},
    {"FlashWriteOfAFolderNamedWithItsSeparator", "", "flash write {dir}\\ --erase", "",
     u8"创建/打开文件出错: {dir}\\: 这是文件夹,不是文件\n", 1, [] {},
     [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "not even erased"; }},
    {"FlashErase", "QZ571mEarseFlash = 1", "flash erase", "", u8"擦除FLASH失败\n"},
    {"FlashWriteEraseFails", "QZ571mEarseFlash = 1", "flash write {dir}\\image.bin --erase", "",
     u8"擦除FLASH失败\n", 1, [] { WriteImage(1000); },
     [] { EXPECT_TRUE(TraceCalls("QZ571mWriteFlash").empty()); }},
    {"FlashWrite", "QZ571mWriteFlash = 1", "flash write {dir}\\image.bin --erase", "",
     u8"擦除FLASH成功\n写FLASH失败\n", 1, [] { WriteImage(1000); }},
    {"FlashWriteReadBack", "QZ571mReadFlash = 2", "flash write {dir}\\image.bin --erase", "",
     u8"擦除FLASH成功\n读FLASH失败\n", 1, [] { WriteImage(1000); },
     [] { EXPECT_EQ(TraceCalls("QZ571mReadFlash").size(), 2u); }},
    {"FlashWriteOfAFileOver64KiB", "", "flash write {dir}\\image.bin --erase", "",
     u8"只能打开小于64K的文件: {dir}\\image.bin\n", 1,
     [] { WriteImage(0x10001); }, [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "not even erased"; }},
    {"FlashWriteOfAFilePastTheEnd", "", "flash write {dir}\\image.bin --offset f000 --erase", "",
     u8"文件超出范围: 偏移F000起只有4096个字节: {dir}\\image.bin\n", 1, [] { WriteImage(0x1001); },
     [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "not even erased"; }},
    // The file gives the range's length: --erase takes whole sectors only.
    {"FlashWriteEraseOfAFileNotOfWholeSectors", "", "flash write {dir}\\image.bin --offset 4000 --erase", "",
     kEraseUnaligned, 2, [] { WriteImage(0x1800); },
     [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "not even erased"; }},
    {"FlashVerifyOfAFileNotOfTheLength", "", "flash verify {dir}\\image.bin --length 100", "",
     u8"文件应为--length的256个字节: {dir}\\image.bin\n", 1, [] { WriteImage(0x101); },
     [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()); }},
    // Every check of the file comes before the erase: nothing changes on the board.
    {"FlashWriteOfAMissingFile", "", "flash write {dir}\\missing.bin --erase", "",
     u8"创建/打开文件出错: {dir}\\missing.bin: {error:2}\n", 1, [] {},
     [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "not even erased"; }},
    {"FlashWriteOfAFolder", "", "flash write {dir}\\sub --erase", "", u8"创建/打开文件出错: {dir}\\sub: 这是文件夹,不是文件\n",
     1, [] { CreateDirectoryA((TestDir() + "\\sub").c_str(), nullptr); },
     [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "not even erased"; }},
    {"FlashWriteOfAnEmptyFile", "", "flash write {dir}\\image.bin --erase", "", u8"文件为空: {dir}\\image.bin\n",
     1, [] { WriteImage(0); }, [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "not even erased"; }},
    {"FlashWriteOfAFileInUse", "", "flash write {dir}\\held.bin --erase", "",
     u8"创建/打开文件出错: {dir}\\held.bin: {error:32}\n", 1,
     [] { WriteFileBytes(TestDir() + "\\held.bin", "held"); },
     [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()) << "not even erased"; }, "", "held.bin"},
    {"FlashVerifyOfAnEmptyFile", "", "flash verify {dir}\\image.bin", "", u8"文件为空: {dir}\\image.bin\n", 1,
     [] { WriteImage(0); }, [] { EXPECT_TRUE(TraceCalls("QZ571m").empty()); }},
    // The verify after the programming says where and how much.
    {"FlashVerify", "QZ571mReadFlash = 1", "flash verify {dir}\\image.bin", "", u8"读FLASH失败\n", 1,
     [] { WriteImage(10); }},
    {"InterruptNotWired", "", "interrupt 3", "0\n", u8"请确保INT#与A15连接,否则将不会产生中断\n", 1, [] {},
     [] { EXPECT_EQ(TraceCalls("QZ573mWriteIoByte").size(), 2u) << "one pulse, then it stops"; },
     "int_wired = no\n"},
};

class Fault : public testing::TestWithParam<FaultCase> {};

TEST_P(Fault, IsSaidWithTheMainWindowsTextAndExitCode1)
{
    const FaultCase &c = GetParam();
    UseBoard(EepromBoard());
    c.before();
    std::string more = std::string(c.boardKeys) + "[faults]\n" + c.faults + "\n[chip0]\n" + c.chip0;
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.held)
        held = CreateFileA((TestDir() + "\\" + c.held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ConsoleRun run = RunOnBoard(c.line, more);
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(WithoutCr(run.out), ExpectedOut(c.out));
    std::string err = WithSystemReasons(c.err);
    for (size_t at; (at = err.find("{dir}")) != std::string::npos;)
        err.replace(at, 5, TestDir());
    EXPECT_EQ(WithoutCr(run.err), err);
    c.after();
}

INSTANTIATE_TEST_SUITE_P(Calls, Fault, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

// As PROBE573's start: none where the program looks, one lacking functions
// beside it, or the simulator's only in the current folder, which the
// program leaves out of its search.
enum LibraryPlace { NO_LIBRARY, PARTIAL_BESIDE_THE_EXE, SIMULATOR_IN_THE_CURRENT_FOLDER };

struct LibraryCase {
    const char *name;
    LibraryPlace place;
};

void PrintTo(const LibraryCase &c, std::ostream *os) { *os << c.name; }

class WithoutLibrary : public testing::TestWithParam<LibraryCase> {};

TEST_P(WithoutLibrary, EveryCommandExitsWith3)
{
    std::string exe =
        CopyProgramApart(ConsoleExe(), GetParam().place == PARTIAL_BESIDE_THE_EXE ? PartialLibrary() : "");
    ASSERT_FALSE(exe.empty());
    if (GetParam().place == SIMULATOR_IN_THE_CURRENT_FOLDER) {
        UseBoard();
        ASSERT_TRUE(CopyFileTo(SimulatorLibrary(), TestDir() + "\\QZ573DLL.DLL"));
    }
    for (const char *line : {"info", "selftest", "flash erase"}) {
        ConsoleRun run = RunConsole(Words(line), exe, TestDir());
        EXPECT_EQ(run.exitCode, 3) << line;
        EXPECT_EQ(run.out, "") << line;
        EXPECT_EQ(run.err, u8"无法加载QZ573的DLL\r\n") << line;
    }
    // A usage error is found before the library is looked for.
    EXPECT_EQ(RunConsole({"io", "read"}, exe, TestDir()).exitCode, 2);
    EXPECT_EQ(RunConsole({"--help"}, exe, TestDir()).exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Libraries, WithoutLibrary,
                         testing::Values(LibraryCase{"NoLibrary", NO_LIBRARY},
                                         LibraryCase{"LibraryLackingFunctions", PARTIAL_BESIDE_THE_EXE},
                                         LibraryCase{"LibraryOnlyInTheCurrentFolder",
                                                     SIMULATOR_IN_THE_CURRENT_FOLDER}),
                         [](const testing::TestParamInfo<LibraryCase> &info) { return std::string(info.param.name); });

TEST(Library, IsFoundBesideTheProgramWhenStartedElsewhere)
{
    std::string exe = CopyProgramApart(ConsoleExe(), SimulatorLibrary());
    ASSERT_FALSE(exe.empty());
    // Another library in the current folder is not the one taken.
    ASSERT_TRUE(CopyFileTo(PartialLibrary(), TestDir() + "\\QZ573DLL.DLL"));
    UseBoard();
    ConsoleRun run = RunConsole({"config", "read", "3c"}, exe, TestDir());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutCr(run.out), "05\n");
    EXPECT_EQ(TraceCalls("QZ573mReadConfig").size(), 1u) << "the simulator's library drove the chip";
}

}  // namespace
