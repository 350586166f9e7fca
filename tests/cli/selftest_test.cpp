// qz573 selftest on a good board and on broken ones: one line per check,
// exit 0 only when none failed, and no memory changed.
#include <sstream>

#include "cli_fixture.h"
#include "eeprom_state.h"
#include "flash_fixture.h"
#include "test_board.h"

using namespace probe_test;

namespace {

struct SelftestCase {
    const char *name;
    const char *board;  // more of the board file
    const char *image;  // the EEPROM's first 16 cells, null for none
    long exitCode;
    const char *out;
    const char *line = "selftest";
    const char *err = "";  // what the open said
};

void PrintTo(const SelftestCase &c, std::ostream *os) { *os << c.name; }

// The identity image of 1A2B 3C4D 05 6E7F 9A8B.
const char kImage[] = "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a";
// Images that agree with the default header but in one id.
const char kOtherSvid[] = "78 00 00 00 30 57 73 05 01 00 00 10 7f 6e 01 00";
const char kOtherSid[] = "78 00 00 00 30 57 73 05 01 00 00 10 30 57 8b 9a";
const char *const kNone = nullptr;

const SelftestCase kCases[] = {
    // The chip loads its default identity: no image was burned, or a burn did not end.
    {"GoodBoardWithoutAnImage", "", kNone, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nFAIL identity: EEPROM中没有标识映像\nPASS flash\nPASS interrupt\n"},
    {"GoodBoardWithAnImage", "", kImage, 0,
     "PASS open\nPASS config\nPASS eeprom\nPASS identity\nPASS flash\nPASS interrupt\n"},
    {"GoodChip3", "", kImage, 0, "PASS open\nPASS config\nPASS eeprom\nPASS identity\nPASS flash\nPASS interrupt\n",
     "-d 3 selftest"},
    {"NoChip", "", kNone, 1,
     u8"FAIL open: 无法打开设备5,请确保设备已经插入\nSKIP config: 设备5没有打开\nSKIP eeprom: 设备5没有打开\n"
     u8"SKIP identity: 设备5没有打开\nSKIP flash: 设备5没有打开\nSKIP interrupt: 设备5没有打开\n",
     "-d 5 selftest"},
    {"NoEeprom", "[chip0]\neeprom = no\n", kNone, 1,
     u8"PASS open\nPASS config\nFAIL eeprom: 读EEPROM失败,可能EEPROM损坏或没有连接\nSKIP identity: EEPROM不可读\n"
     u8"PASS flash\nPASS interrupt\n"},
    {"NoFlash", "[chip0]\nflash = no\n", kNone, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nFAIL identity: EEPROM中没有标识映像\n"
     u8"FAIL flash: FLASH已经损坏,或者没有连接 (FF FF FF FF)\nPASS interrupt\n"},
    {"WrongFlashId", "[chip0]\nspi_id = bf 49\n", kNone, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nFAIL identity: EEPROM中没有标识映像\n"
     u8"FAIL flash: FLASH的标识为BF 49 BF 49,不是25VF512(BF 48)\nPASS interrupt\n"},
    // Every check that can fail on its own fails: each its line, in order.
    {"SeveralChecksFail", "[chip0]\neeprom = no\nflash = no\nint_wired = no\n", kNone, 1,
     u8"PASS open\nPASS config\nFAIL eeprom: 读EEPROM失败,可能EEPROM损坏或没有连接\nSKIP identity: EEPROM不可读\n"
     u8"FAIL flash: FLASH已经损坏,或者没有连接 (FF FF FF FF)\nFAIL interrupt: 请确保INT#与A15连接,否则将不会产生中断\n"},
    {"IntNotWired", "[chip0]\nint_wired = no\n", kNone, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nFAIL identity: EEPROM中没有标识映像\nPASS flash\n"
     u8"FAIL interrupt: 请确保INT#与A15连接,否则将不会产生中断\n"},
    // A chip that keeps its default identity: the image says otherwise.
    {"ImageDisagreesWithTheHeader", "[chip0]\nloads_identity = no\n", kImage, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nFAIL identity: 映像的VID为1A2B,配置空间为5730\nPASS flash\n"
     u8"PASS interrupt\n"},
    {"ImageDisagreesOnlyInTheSvid", "[chip0]\nloads_identity = no\n", kOtherSvid, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nFAIL identity: 映像的SVID为6E7F,配置空间为5730\nPASS flash\n"
     u8"PASS interrupt\n"},
    {"ImageDisagreesOnlyInTheSid", "[chip0]\nloads_identity = no\n", kOtherSid, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nFAIL identity: 映像的SID为9A8B,配置空间为0001\nPASS flash\n"
     u8"PASS interrupt\n"},
    // The routine's write fails, so the level fires twice: the register is the cause.
    {"OnePulseTwoInterrupts", "[faults]\nQZ573mWriteIoByte = 3\n", kNone, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nFAIL identity: EEPROM中没有标识映像\nPASS flash\n"
     u8"FAIL interrupt: 读写GP0控制寄存器(I/O基址+F1)失败\n"},
    // The pulse's first write fails, yet its low half brings the interrupt: still a failure.
    {"Gp0WriteFails", "[faults]\nQZ573mWriteIoByte = 1\n", kImage, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nPASS identity\nPASS flash\n"
     u8"FAIL interrupt: 读写GP0控制寄存器(I/O基址+F1)失败\n"},
    {"Gp0ReadFails", "[faults]\nQZ573mReadIoByte = all\n", kImage, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nPASS identity\nPASS flash\n"
     u8"FAIL interrupt: 读写GP0控制寄存器(I/O基址+F1)失败\n"},
    {"NoIoBase", "[faults]\nQZ573mGetIoBaseAddr = 1\n", kNone, 1,
     u8"PASS open\nFAIL config: 获得I/O基址失败!\nPASS eeprom\nSKIP identity: 配置空间检查未通过\nPASS flash\n"
     u8"FAIL interrupt: 获得I/O基址失败!\n",
     "selftest", u8"获得I/O基址失败!\r\n"},
    {"NoInterruptLine", "[faults]\nQZ573mGetIntLine = all\n", kImage, 1,
     u8"PASS open\nFAIL config: 获得中断号失败!\nPASS eeprom\nSKIP identity: 配置空间检查未通过\nPASS flash\n"
     u8"PASS interrupt\n",
     "selftest", u8"获得中断号失败!\r\n"},
    {"NoInterruptRoutine", "[faults]\nQZ573mSetIntRoutine = 1\n", kImage, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nPASS identity\nPASS flash\nFAIL interrupt: 设置中断服务程序失败\n",
     "selftest", u8"设置中断服务程序失败\r\n"},
    {"HeaderReadFails", "[faults]\nQZ573mReadConfig = 10\n", kNone, 1,
     u8"PASS open\nFAIL config: 读数据失败!\nPASS eeprom\nSKIP identity: 配置空间检查未通过\nPASS flash\n"
     u8"PASS interrupt\n"},
    {"NoHeaderRead", "[faults]\nQZ573mReadConfig = all\n", kImage, 1,
     u8"PASS open\nFAIL config: 读数据失败!\nPASS eeprom\nSKIP identity: 配置空间检查未通过\nPASS flash\n"
     u8"PASS interrupt\n"},
    // The exchange itself fails: no answer to show.
    {"NoSpiExchange", "[faults]\nQZ573StreamSPI = all\n", kImage, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nPASS identity\nFAIL flash: FLASH已经损坏,或者没有连接\n"
     u8"PASS interrupt\n"},
    // Headers that disagree with the chip, each reason in turn.
    {"VendorFFFF", "[chip0]\nheader_vendor = 0xffff\n", kImage, 1,
     u8"PASS open\nFAIL config: 厂商标识为FFFF\nPASS eeprom\nSKIP identity: 配置空间检查未通过\nPASS flash\n"
     u8"PASS interrupt\n"},
    {"Bar0IsNotTheIoBase", "[chip0]\nheader_bar0 = 0xe001\n", kImage, 1,
     u8"PASS open\nFAIL config: BAR0为0000E001,I/O基址为D000\nPASS eeprom\nSKIP identity: 配置空间检查未通过\n"
     u8"PASS flash\nPASS interrupt\n"},
    {"Bar0IsAMemoryBar", "[chip0]\nheader_bar0 = 0xd000\n", kImage, 1,
     u8"PASS open\nFAIL config: BAR0为0000D000,I/O基址为D000\nPASS eeprom\nSKIP identity: 配置空间检查未通过\n"
     u8"PASS flash\nPASS interrupt\n"},
    {"InterruptLineIsNotTheHeaders", "[chip0]\nheader_int_line = 7\n", kImage, 1,
     u8"PASS open\nFAIL config: 中断线为07,库报告05\nPASS eeprom\nSKIP identity: 配置空间检查未通过\n"
     u8"PASS flash\nPASS interrupt\n"},
};

class Selftest : public testing::TestWithParam<SelftestCase> {};

TEST_P(Selftest, ReportsEachCheck)
{
    const SelftestCase &c = GetParam();
    UseBoard(EepromBoard());
    std::string cells = c.image ? BytesFromHex(c.image) + std::string(16, '\0') : std::string(32, '\xCC');
    cells += FlashPattern(256 - 32);
    WriteEeprom(0, cells);
    WriteEeprom(3, cells);
    WriteFlash(FlashPattern());
    ConsoleRun run = RunOnBoard(c.line, c.board);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(WithoutCr(run.out), SelftestLibraryLine() + c.out);
    EXPECT_EQ(run.err, c.err);

    // Nothing was changed: no write reached the EEPROM, the flash or the
    // configuration space, and the memories are as they were.
    for (const char *write : {"QZ573mWriteI2C", "QZ573mWriteConfig", "QZ571m", "QZ573SetStream"})
        EXPECT_TRUE(TraceCalls(write).empty()) << write;
    EXPECT_EQ(HexBytes(ReadEeprom(0)), HexBytes(cells));
    EXPECT_TRUE(SameBytes(ReadFlash(), FlashPattern()));

    // With --json stdout holds the object only: the failed checks are said
    // on stderr too, for the console beside a log.
    if (std::string(c.err).empty()) {
        ConsoleRun json = RunOnBoard(std::string(c.line) + " --json", c.board);
        std::string failed;
        std::istringstream lines(c.out);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("FAIL ", 0) == 0)
                failed += line + "\n";
        EXPECT_EQ(WithoutCr(json.err), failed);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, Selftest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SelftestCase> &info) { return std::string(info.param.name); });

}  // namespace
