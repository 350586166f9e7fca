// Each qz573 command makes, after the open, only the calls of 打开设备 that
// it needs, so that one failing fails only the commands that show or use
// what it gives; and a command whose own work was done when a later call
// failed says both, in its text and in its JSON object.
#include <string.h>

#include <functional>
#include <regex>

#include "cli_fixture.h"
#include "eeprom_state.h"
#include "flash_fixture.h"
#include "test_board.h"

using namespace probe_test;

namespace {

const char kIdentityWrite[] = "identity write 1a2b 3c4d 5 6e7f 9a8b";
const char kImage[] = "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a"
                      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// 打开设备's calls after the open, by name, as the trace has them in order.
std::vector<std::string> OpeningCallsMade()
{
    static const char *const kOpening[] = {"QZ573GetVersion(", "QZ573GetDrvVersion(", "QZ573mGetIntLine(",
                                           "QZ573mGetIoBaseAddr(", "QZ573mSetIntRoutine("};
    std::vector<std::string> made;
    for (const std::string &line : TraceLines())
        for (const char *call : kOpening)
            if (line.rfind(call, 0) == 0)
                made.push_back(std::string(call, strlen(call) - 1));
    return made;
}

struct OpeningCase {
    const char *name;
    const char *line;
    std::vector<std::string> calls;
};

void PrintTo(const OpeningCase &c, std::ostream *os) { *os << c.name; }

const std::vector<std::string> kNone;
const OpeningCase kOpenings[] = {
    {"InfoShowsThemAll", "info", {"QZ573GetVersion", "QZ573GetDrvVersion", "QZ573mGetIntLine", "QZ573mGetIoBaseAddr"}},
    // The header's line and BAR0 are compared with the library's, GP0 pulsed.
    {"Selftest", "selftest", {"QZ573mGetIntLine", "QZ573mGetIoBaseAddr", "QZ573mSetIntRoutine"}},
    {"Interrupt", "interrupt", {"QZ573mGetIoBaseAddr", "QZ573mSetIntRoutine"}},
    {"IoReadAtAnOffset", "io read 10", {"QZ573mGetIoBaseAddr"}},
    {"IoWriteAtAnOffset", "io write 10 5a", {"QZ573mGetIoBaseAddr"}},
    {"IoReadDirect", "io read d010 --direct", kNone},
    {"ConfigRead", "config read 0", kNone},
    {"EepromWrite", "eeprom write 7 5a", kNone},
    {"IdentityWrite", kIdentityWrite, kNone},
    {"IdentityShow", "identity show", kNone},
    {"SpiSet", "spi set --lines 4", kNone},
    {"FlashErase", "flash erase", kNone},
    {"FlashId", "flash id", kNone},
};

class Opening : public testing::TestWithParam<OpeningCase> {};

TEST_P(Opening, AsksOnlyWhatTheCommandShowsOrUses)
{
    const OpeningCase &c = GetParam();
    RunOnBoard(c.line);
    EXPECT_EQ(OpeningCallsMade(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Commands, Opening, testing::ValuesIn(kOpenings),
                         [](const testing::TestParamInfo<OpeningCase> &info) { return std::string(info.param.name); });

// A command's work on the board, and a call that fails besides it.
struct DoneCase {
    const char *name;
    const char *faults;  // [faults] lines
    const char *line;    // --json is added; "{dir}": the test's folder
    long exitCode;
    const char *err;   // without --json
    const char *json;  // the object's keys after "ok", up to "seconds"; then the error, if any
    std::function<void()> after = [] {};
    const char *chip0 = "";  // lines of chip 0's section of the board file
};

void PrintTo(const DoneCase &c, std::ostream *os) { *os << c.name; }

const char kCloseFails[] = "QZ573mCloseDevice = 1";

const DoneCase kDone[] = {
    // A burn asks for no version: one the library cannot give is no failure of it.
    {"BurnWithoutVersions", "QZ573GetVersion = all\nQZ573GetDrvVersion = all", kIdentityWrite, 0,
     u8"写EEPROM完成\n",
     R"("vid":"1A2B","did":"3C4D","rid":"05","svid":"6E7F","sid":"9A8B","written":true,"verified":true)",
     [] { EXPECT_EQ(HexBytes(ReadEeprom(0).substr(0, 32)), HexBytes(BytesFromHex(kImage))); }},
    {"BurnThenTheCloseFails", kCloseFails, kIdentityWrite, 1, u8"写EEPROM完成\n关闭设备失败\n",
     R"("vid":"1A2B","did":"3C4D","rid":"05","svid":"6E7F","sid":"9A8B","written":true,"verified":true)",
     [] { EXPECT_EQ(HexBytes(ReadEeprom(0).substr(0, 32)), HexBytes(BytesFromHex(kImage))); }},
    {"EepromWriteThenTheCloseFails", kCloseFails, "eeprom write 7 5a", 1, u8"写数据成功!\n关闭设备失败\n",
     R"("address":"07","value":"5A","written":true,"verified":true)",
     [] { EXPECT_EQ((unsigned char)ReadEeprom(0)[7], 0x5A); }},
    {"EepromLoadThenTheCloseFails", kCloseFails, "eeprom load {dir}\\cells.bin", 1,
     u8"写EEPROM完成\n关闭设备失败\n", R"("file":"{dir}\\cells.bin","bytes":256,"written":true,"verified":true)",
     [] { EXPECT_EQ(HexBytes(ReadEeprom(0)), HexBytes(FlashPattern(256))); }},
    {"FlashWriteThenTheCloseFails", kCloseFails, "flash write {dir}\\cells.bin --erase", 1,
     u8"擦除FLASH成功\n写FLASH完成\n关闭设备失败\n",
     R"("file":"{dir}\\cells.bin","bytes":256,"erase":true,"erased":true,"written":true,"verified":true)",
     [] { EXPECT_TRUE(SameBytes(ReadFlash().substr(0, 256), FlashPattern(256))); }},
    {"IoWriteThenTheCloseFails", kCloseFails, "io write 10 5a", 1, u8"写数据成功!\n关闭设备失败\n",
     R"("port":"D010","width":1,"value":"5A","written":true)"},
    {"SpiSetThenTheCloseFails", kCloseFails, "spi set --lines 4", 1, u8"设置SPI成功\n关闭设备失败\n",
     R"("lines":4,"clock":"31.3","written":true)"},
    // What was not done is said as not done, beside its own failure.
    {"BurnOnAProtectedPart", "", kIdentityWrite, 1, u8"校验EEPROM失败,地址00: 应为78,读出FF,共32个字节不同,可能EEPROM写保护\n",
     R"("vid":"1A2B","did":"3C4D","rid":"05","svid":"6E7F","sid":"9A8B","written":true,"verified":false,)"
     R"("first":"00","expected":"78","found":"FF","differing":32)", [] {}, "eeprom_wp = yes\n"},
    {"EepromWriteRefused", "QZ573mWriteI2C = all", "eeprom write 7 5a", 1, u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址07)\n",
     R"("address":"07","value":"5A","written":false)"},
};

std::string BoardOf(const DoneCase &c)
{
    return std::string("[faults]\n") + c.faults + "\n[chip0]\n" + c.chip0;
}

class WorkDone : public testing::TestWithParam<DoneCase> {};

TEST_P(WorkDone, IsSaidBesideALaterFailure)
{
    const DoneCase &c = GetParam();
    WriteFileBytes(TestDir() + "\\cells.bin", FlashPattern(256));
    ConsoleRun text = RunOnBoard(c.line, BoardOf(c));
    EXPECT_EQ(text.exitCode, c.exitCode);
    EXPECT_EQ(WithoutCr(text.err), c.err);
    c.after();
    EXPECT_TRUE(TraceCalls("QZ573GetVersion").empty()) << "no command here shows the versions";

    ConsoleRun json = RunOnBoard(std::string(c.line) + " --json", BoardOf(c));
    EXPECT_EQ(json.exitCode, c.exitCode);
    std::string out = std::regex_replace(json.out, std::regex("\"seconds\":[0-9]+\\.[0-9][0-9]"), "\"seconds\":S");
    std::string keys = c.json;
    for (size_t at; (at = keys.find("{dir}")) != std::string::npos;)
        keys.replace(at, 5, JsonText(TestDir()));
    EXPECT_NE(out.find(std::string(c.exitCode ? R"("ok":false,)" : R"("ok":true,)") + keys + R"(,"seconds":S)"),
              std::string::npos)
        << out;
    // The object's error is the last message said.
    const std::string err = WithoutCr(text.err);
    const size_t lastLine = err.rfind('\n', err.size() - 2);
    const std::string last = err.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
    if (c.exitCode) {
        EXPECT_NE(out.find(R"(,"error":")" + JsonText(last.substr(0, last.size() - 1)) + R"(","code":")"),
                  std::string::npos)
            << out;
        EXPECT_TRUE(std::regex_search(out, std::regex(R"(,"code":"[a-z0-9-]+","exit":1\}\r\n$)"))) << out;
    } else {
        EXPECT_EQ(out.find("\"error\""), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, WorkDone, testing::ValuesIn(kDone),
                         [](const testing::TestParamInfo<DoneCase> &info) { return std::string(info.param.name); });

}  // namespace
