// qz573 selftest on a good board and on broken ones: one line per check,
// exit 0 only when none failed, and no memory changed.
#include "cli_fixture.h"
#include "eeprom_state.h"
#include "flash_fixture.h"
#include "test_board.h"

using namespace probe_test;

namespace {

struct SelftestCase {
    const char *name;
    const char *board;  // more of the board file
    bool image;         // the EEPROM holds the identity image of 1A2B 3C4D 05 6E7F 9A8B
    long exitCode;
    const char *out;
    const char *line = "selftest";
    const char *err = "";  // what the open said
};

void PrintTo(const SelftestCase &c, std::ostream *os) { *os << c.name; }

const char kImage[] = "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a";

const SelftestCase kCases[] = {
    {"GoodBoardWithoutAnImage", "", false, 0,
     u8"PASS open\nPASS config\nPASS eeprom\nSKIP identity: EEPROM中没有标识映像\nPASS flash\nPASS interrupt\n"},
    {"GoodBoardWithAnImage", "", true, 0,
     "PASS open\nPASS config\nPASS eeprom\nPASS identity\nPASS flash\nPASS interrupt\n"},
    {"GoodChip3", "", true, 0, "PASS open\nPASS config\nPASS eeprom\nPASS identity\nPASS flash\nPASS interrupt\n",
     "-d 3 selftest"},
    {"NoChip", "", false, 1,
     u8"FAIL open: 无法打开设备5,请确保设备已经插入\nSKIP config: 设备没有打开\nSKIP eeprom: 设备没有打开\n"
     u8"SKIP identity: 设备没有打开\nSKIP flash: 设备没有打开\nSKIP interrupt: 设备没有打开\n",
     "-d 5 selftest"},
    {"NoEeprom", "[chip0]\neeprom = no\n", false, 1,
     u8"PASS open\nPASS config\nFAIL eeprom: 读EEPROM失败,可能EEPROM损坏或没有连接\nSKIP identity: EEPROM不可读\n"
     u8"PASS flash\nPASS interrupt\n"},
    {"NoFlash", "[chip0]\nflash = no\n", false, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nSKIP identity: EEPROM中没有标识映像\n"
     u8"FAIL flash: FLASH已经损坏,或者没有连接 (FF FF FF FF)\nPASS interrupt\n"},
    {"WrongFlashId", "[chip0]\nspi_id = bf 49\n", false, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nSKIP identity: EEPROM中没有标识映像\n"
     u8"FAIL flash: FLASH已经损坏,或者没有连接 (BF 49 BF 49)\nPASS interrupt\n"},
    {"IntNotWired", "[chip0]\nint_wired = no\n", false, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nSKIP identity: EEPROM中没有标识映像\nPASS flash\n"
     u8"FAIL interrupt: 请确保INT#与A15连接,否则将不会产生中断\n"},
    // A chip that keeps its default identity: the image says otherwise.
    {"ImageDisagreesWithTheHeader", "[chip0]\nloads_identity = no\n", true, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nFAIL identity: 映像的VID为1A2B,配置空间为5730\nPASS flash\n"
     u8"PASS interrupt\n"},
    {"OnePulseTwoInterrupts", "[faults]\nQZ573mWriteIoByte = 3\n", false, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nSKIP identity: EEPROM中没有标识映像\nPASS flash\n"
     u8"FAIL interrupt: 一次脉冲产生了2次中断\n"},
    {"NoIoBase", "[faults]\nQZ573mGetIoBaseAddr = 1\n", false, 1,
     u8"PASS open\nFAIL config: 获得I/O基址失败!\nPASS eeprom\nSKIP identity: 配置空间检查未通过\nPASS flash\n"
     u8"FAIL interrupt: 获得I/O基址失败!\n",
     "selftest", u8"获得I/O基址失败!\r\n"},
    {"NoInterruptLine", "[faults]\nQZ573mGetIntLine = all\n", true, 1,
     u8"PASS open\nFAIL config: 获得中断号失败!\nPASS eeprom\nSKIP identity: 配置空间检查未通过\nPASS flash\n"
     u8"PASS interrupt\n",
     "selftest", u8"获得中断号失败!\r\n"},
    {"HeaderReadFails", "[faults]\nQZ573mReadConfig = 10\n", false, 1,
     u8"PASS open\nFAIL config: 读数据失败!\nPASS eeprom\nSKIP identity: 配置空间检查未通过\nPASS flash\n"
     u8"PASS interrupt\n"},
    {"NoHeaderRead", "[faults]\nQZ573mReadConfig = all\n", true, 1,
     u8"PASS open\nFAIL config: 读数据失败!\nPASS eeprom\nSKIP identity: 配置空间检查未通过\nPASS flash\n"
     u8"PASS interrupt\n"},
    // The exchange itself fails: no answer to show.
    {"NoSpiExchange", "[faults]\nQZ573StreamSPI = all\n", true, 1,
     u8"PASS open\nPASS config\nPASS eeprom\nPASS identity\nFAIL flash: FLASH已经损坏,或者没有连接\n"
     u8"PASS interrupt\n"},
    // Headers that disagree with the chip, each reason in turn.
    {"VendorFFFF", "[chip0]\nheader_vendor = 0xffff\n", true, 1,
     u8"PASS open\nFAIL config: 厂商标识为FFFF\nPASS eeprom\nSKIP identity: 配置空间检查未通过\nPASS flash\n"
     u8"PASS interrupt\n"},
    {"Bar0IsNotTheIoBase", "[chip0]\nheader_bar0 = 0xe001\n", true, 1,
     u8"PASS open\nFAIL config: BAR0为0000E001,I/O基址为D000\nPASS eeprom\nSKIP identity: 配置空间检查未通过\n"
     u8"PASS flash\nPASS interrupt\n"},
    {"Bar0IsAMemoryBar", "[chip0]\nheader_bar0 = 0xd000\n", true, 1,
     u8"PASS open\nFAIL config: BAR0为0000D000,I/O基址为D000\nPASS eeprom\nSKIP identity: 配置空间检查未通过\n"
     u8"PASS flash\nPASS interrupt\n"},
    {"InterruptLineIsNotTheHeaders", "[chip0]\nheader_int_line = 7\n", true, 1,
     u8"PASS open\nFAIL config: 中断线为07,库报告05\nPASS eeprom\nSKIP identity: 配置空间检查未通过\n"
     u8"PASS flash\nPASS interrupt\n"},
};

class Selftest : public testing::TestWithParam<SelftestCase> {};

TEST_P(Selftest, ReportsEachCheck)
{
    const SelftestCase &c = GetParam();
    UseBoard(EepromBoard());
    std::string cells = c.image ? BytesFromHex(kImage) + std::string(16, '\0') : std::string(32, '\xCC');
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
}

INSTANTIATE_TEST_SUITE_P(Boards, Selftest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SelftestCase> &info) { return std::string(info.param.name); });

}  // namespace
