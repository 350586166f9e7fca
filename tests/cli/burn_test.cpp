// A burn of the identity that stops part-way never leaves an image the
// chip would load half new: after a write failing at any cell, the next
// open finds either the old image whole or none at all, and info,
// identity show and selftest say which.
#include "cli_fixture.h"
#include "eeprom_state.h"
#include "flash_fixture.h"
#include "test_board.h"

using namespace probe_test;

namespace {

struct BurnCase {
    const char *name;
    int failingWrite;  // the burn's write that fails, 1-based
    const char *err;   // what identity write says
    bool oldImageStays;
};

void PrintTo(const BurnCase &c, std::ostream *os) { *os << c.name; }

// The chip's image before the burn: 1A2B 3C4D 05 6E7F 9A8B.
const char kOldImage[] = "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a"
                         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
const char kOldIds[] = "VID 1A2B\nDID 3C4D\nRID 05\nSVID 6E7F\nSID 9A8B\n";
// The header's own ids, which a chip without an image keeps.
const char kDefaultIds[] = "VID 5730\nDID 0573\nRID 01\nSVID 5730\nSID 0001\n";

const BurnCase kCases[] = {
    {"TheMarksRemovalFails", 1, u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址00)\n", true},
    {"AtTheVid", 5, u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址04);EEPROM中现在没有标识映像,再写一次即可恢复\n", false},
    {"AtTheSvid", 13, u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址0C);EEPROM中现在没有标识映像,再写一次即可恢复\n", false},
    {"AtTheLastCellOfTheImage", 32, u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址1F);EEPROM中现在没有标识映像,再写一次即可恢复\n", false},
    {"AtTheMarkWrittenLast", 33, u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址00);EEPROM中现在没有标识映像,再写一次即可恢复\n", false},
};

class FailedBurn : public testing::TestWithParam<BurnCase> {};

TEST_P(FailedBurn, LeavesTheOldImageOrNone)
{
    const BurnCase &c = GetParam();
    UseBoard(EepromBoard());
    WriteEeprom(0, BytesFromHex(kOldImage));
    WriteFlash(FlashPattern());
    std::string fault = "[faults]\nQZ573mWriteI2C = " + std::to_string(c.failingWrite) + " for 50 ms\n";
    ConsoleRun burn = RunOnBoard("identity write 5730 0573 01 5730 1003", fault);
    EXPECT_EQ(burn.exitCode, 1);
    EXPECT_EQ(WithoutCr(burn.err), c.err);

    ConsoleRun info = RunOnBoard("info");
    std::string ids = WithoutCr(info.out);
    ids = ids.substr(ids.find("VID"));
    EXPECT_EQ(ids, c.oldImageStays ? kOldIds : kDefaultIds) << "never the new VID with the old SID";

    ConsoleRun show = RunOnBoard("identity show");
    EXPECT_EQ(WithoutCr(show.out), c.oldImageStays ? kOldIds : "");
    EXPECT_EQ(WithoutCr(show.err), c.oldImageStays ? "" : u8"EEPROM中没有标识映像\n");
    EXPECT_EQ(show.exitCode, c.oldImageStays ? 0 : 1);

    ConsoleRun selftest = RunOnBoard("selftest");
    EXPECT_EQ(selftest.exitCode, c.oldImageStays ? 0 : 1);
    EXPECT_NE(WithoutCr(selftest.out).find(c.oldImageStays ? "PASS identity\n" : u8"FAIL identity: EEPROM中没有标识映像\n"),
              std::string::npos)
        << selftest.out;

    // JSON says what the chip now loads: nothing written, or no identity.
    ConsoleRun json = RunOnBoard("identity write 5730 0573 01 5730 1003 --json", fault);
    EXPECT_NE(json.out.find(std::string(",\"written\":false,\"identity\":\"") +
                            (c.oldImageStays ? "unchanged" : "none") + "\","),
              std::string::npos)
        << json.out;
}

INSTANTIATE_TEST_SUITE_P(Writes, FailedBurn, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BurnCase> &info) { return std::string(info.param.name); });

// The burn that ends: the new identity is the chip's at the next open.
TEST(Burn, ThatEndsIsTheChipsIdentityAtTheNextOpen)
{
    UseBoard(EepromBoard());
    WriteEeprom(0, BytesFromHex(kOldImage));
    ASSERT_EQ(RunOnBoard("identity write 5730 0573 01 5730 1003").exitCode, 0);
    ConsoleRun info = RunOnBoard("info");
    EXPECT_NE(WithoutCr(info.out).find("VID 5730\nDID 0573\nRID 01\nSVID 5730\nSID 1003\n"), std::string::npos)
        << info.out;
}

}  // namespace
