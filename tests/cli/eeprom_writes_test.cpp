// qz573's EEPROM writes on parts that are not the quick, writable part of
// the other tables: a write cycle slower than the limit qz573 waits for, one
// slower than usual but within it, one within it whose first refused poll
// returns only past the limit (as when the system does not schedule qz573
// for that long), and a part whose write-protect pin is high, which
// acknowledges every write and keeps its cells. The read-back after every
// write is what tells the last one.
#include "cli_fixture.h"
#include "eeprom_state.h"
#include "fault_files.h"
#include "test_board.h"

using namespace probe_test;

namespace {

const char kIdentityLine[] = "identity write 1a2b 3c4d 5 6e7f 9a8b";
const char kIdentityImage[] = "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a"
                              "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
// A burn's first write takes the mark from cell 0.
const char kWriteFailedAtCell0[] = u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址00)\n";

struct WriteCase {
    const char *name;
    const char *board;  // keys of [board], then sections
    const char *line;   // "{dir}": the test's folder
    long exitCode;
    const char *err;
    std::string cells;  // chip 0's EEPROM afterwards (256 cells)
    size_t writes;      // QZ573mWriteI2C calls made (a burn writes cell 0 twice)
};

void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }

std::string Shipped() { return std::string(256, '\xff'); }
std::string WithIdentity() { return BytesFromHex(kIdentityImage) + std::string(224, '\xff'); }
std::string Loaded() { return std::string(256, '\x5a'); }

const char kSlowPart[] = "eeprom_write_ms = 10\n";
// Five times the limit: no pause a loaded machine gives the process between
// two polls makes the part look answered in time.
const char kTooSlowPart[] = "eeprom_write_ms = 100\n";
const char kProtectedPart[] = "[chip0]\neeprom_wp = yes\n";
// Every refused poll returns 30 ms after it began, past the limit of 25:
// the part, done after 15 ms, answers the next one.
const char kLatePoll[] = "eeprom_write_ms = 15\nrefused_i2c_ms = 30\n";

const WriteCase kCases[] = {
    {"SlowCycleIdentityWrite", kSlowPart, kIdentityLine, 0, u8"写EEPROM完成\n", WithIdentity(), 33},
    {"SlowCycleEepromWrite", kSlowPart, "eeprom write 7 5a", 0, u8"写数据成功!\n",
     Shipped().replace(7, 1, "\x5a"), 1},
    {"LatePollIdentityWrite", kLatePoll, kIdentityLine, 0, u8"写EEPROM完成\n", WithIdentity(), 33},
    {"LatePollEepromWrite", kLatePoll, "eeprom write 7 5a", 0, u8"写数据成功!\n",
     Shipped().replace(7, 1, "\x5a"), 1},
    // Past the limit the write failed: nothing after it is written.
    {"TooSlowCycleIdentityWrite", kTooSlowPart, kIdentityLine, 1, kWriteFailedAtCell0, Shipped(), 1},
    {"TooSlowCycleEepromLoad", kTooSlowPart, "eeprom load {dir}\\cells.bin", 1, kWriteFailedAtCell0,
     Shipped(), 1},
    {"TooSlowCycleEepromWrite", kTooSlowPart, "eeprom write 7 5a", 1, u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址07)\n",
     Shipped().replace(7, 1, "\x5a"), 1},
    // Every write acknowledged, so only the comparison of the read-back
    // fails; every differing cell holds its old byte, as after eeprom write.
    // No byte of either image is 0xFF, the shipped part's.
    {"WriteProtectedIdentityWrite", kProtectedPart, kIdentityLine, 1,
     u8"校验EEPROM失败,地址00: 应为78,读出FF,共32个字节不同,可能EEPROM写保护\n", Shipped(), 33},
    {"WriteProtectedEepromLoad", kProtectedPart, "eeprom load {dir}\\cells.bin", 1,
     u8"校验EEPROM失败,地址00: 应为5A,读出FF,共256个字节不同,可能EEPROM写保护\n", Shipped(), 257},
    // One cell: the read-back finds the byte the cell held before the write.
    {"WriteProtectedEepromWrite", kProtectedPart, "eeprom write 7 5a", 1,
     u8"校验EEPROM失败,地址07: 应为5A,读出FF,共1个字节不同,可能EEPROM写保护\n", Shipped(), 1},
};

class EepromWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(EepromWrite, WaitsForThePartAndComparesWhatItHolds)
{
    const WriteCase &c = GetParam();
    UseBoard(EepromBoard());
    WriteFileBytes(TestDir() + "\\cells.bin", Loaded());
    ConsoleRun run = RunOnBoard(c.line, c.board);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(WithoutCr(run.err), c.err);
    EXPECT_EQ(HexBytes(ReadEeprom(0)), HexBytes(c.cells));
    EXPECT_EQ(TraceCalls("QZ573mWriteI2C").size(), c.writes);
}

INSTANTIATE_TEST_SUITE_P(Parts, EepromWrite, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WriteCase> &info) { return std::string(info.param.name); });

}  // namespace
