// Every usage error of qz573.exe: exit code 2, one line on stderr saying
// what is wrong and the command's form, nothing on stdout, and the device
// library never touched. --help and --version answer without a library.
#include "cli_fixture.h"
#include "eeprom_state.h"
#include "test_board.h"

using namespace probe_test;

namespace {

struct UsageCase {
    const char *line;
    const char *err;  // the one line on stderr
};

void PrintTo(const UsageCase &c, std::ostream *os) { *os << c.line; }

const char kIoRead[] = u8"。用法: qz573 [-d N] io read ADDR [-w 1|2|4] [--direct]";
const char kIoWrite[] = u8"。用法: qz573 [-d N] io write ADDR VALUE [-w 1|2|4] [--direct]";
const char kList[] = u8"。命令一览: qz573 --help";

const UsageCase kCases[] = {
    {"", u8"缺少命令"},
    {"frobnicate", u8"未知的命令: frobnicate"},
    {"io", u8"命令io缺少操作"},
    {"io peek 10", u8"命令io没有peek操作"},
    {"-d", u8"选项-d缺少设备号"},
    {"-d 16 info", u8"设备号应为0到15: 16"},
    {"-d x info", u8"设备号不是十进制数: x"},
    {"-d 3", u8"缺少命令"},
    {"io read", u8"缺少参数"},
    {"io read 10 20", u8"多余的参数: 20"},
    {"io read 1g", u8"地址不是十六进制数: 1g"},
    {"io read 0x", u8"地址不是十六进制数: 0x"},
    {"io read -5", u8"未知的选项: -5"},
    {"io read 10000", u8"地址超出范围: 10000 (最大FFFF)"},
    {"io read 10 -w 3", u8"宽度应为1、2或4: 3"},
    {"io read 10 -w", u8"选项-w缺少值"},
    {"io read 11 -w 2", u8"请输入能存储字的起始地址"},
    {"io read 12 -w 4", u8"请输入能存储双字的起始地址!"},
    {"io read 10 --erase", u8"未知的选项: --erase"},
    {"io write 10", u8"缺少参数"},
    {"io write 10 100", u8"数据超出范围: 100 (最大FF)"},
    {"io write 10 10000 -w 2", u8"数据超出范围: 10000 (最大FFFF)"},
    {"io write 10 100000000 -w 4", u8"数据超出范围: 100000000 (最大FFFFFFFF)"},
    {"io write 10 12z4 -w 2", u8"数据不是十六进制数: 12z4"},
    {"config read 100", u8"地址超出范围: 100 (最大FF)"},
    {"config write 10 1ff", u8"数据超出范围: 1ff (最大FF)"},
    {"eeprom read 100", u8"单元地址超出范围: 100 (最大FF)"},
    {"eeprom write 7", u8"缺少参数"},
    {"eeprom dump", u8"缺少参数"},
    {"eeprom load a.bin b.bin", u8"多余的参数: b.bin"},
    {"identity write 1 2 3 4", u8"缺少参数"},
    {"identity write 1 2 100 4 5", u8"RID超出范围: 100 (最大FF)"},
    {"identity write 1 10000 3 4 5", u8"DID超出范围: 10000 (最大FFFF)"},
    {"identity show now", u8"多余的参数: now"},
    {"spi set --lines 2", u8"I/O线数应为3或4: 2"},
    {"spi set --clock 20", u8"时钟应为31.3或15.6: 20"},
    {"flash write", u8"缺少参数"},
    {"flash write a.bin --force", u8"未知的选项: --force"},
    {"flash erase now", u8"多余的参数: now"},
    {"interrupt 0", u8"次数应为1到10000: 0"},
    {"interrupt a", u8"次数不是十进制数: a"},
    {"interrupt 10001", u8"次数应为1到10000: 10001"},
    {"selftest --quick", u8"未知的选项: --quick"},
};

// The form that follows the problem: the command's, or the list's.
std::string FormFor(const std::string &line)
{
    std::vector<std::string> words = Words(line);
    size_t at = words.size() >= 2 && words[0] == "-d" ? 2 : 0;
    if (at >= words.size())
        return kList;
    std::string command = words[at], action = at + 1 < words.size() ? words[at + 1] : "";
    if (command == "io" && action == "read")
        return kIoRead;
    if (command == "io" && action == "write")
        return kIoWrite;
    static const char *const kForms[][3] = {
        {"config", "read", "config read ADDR"},
        {"config", "write", "config write ADDR VALUE"},
        {"eeprom", "read", "eeprom read ADDR"},
        {"eeprom", "write", "eeprom write ADDR VALUE"},
        {"eeprom", "dump", "eeprom dump FILE"},
        {"eeprom", "load", "eeprom load FILE"},
        {"identity", "write", "identity write VID DID RID SVID SID"},
        {"identity", "show", "identity show"},
        {"spi", "set", "spi set [--lines 3|4] [--clock 31.3|15.6]"},
        {"flash", "write", "flash write FILE [--erase]"},
        {"flash", "erase", "flash erase"},
        {"interrupt", nullptr, "interrupt [COUNT]"},
        {"selftest", nullptr, "selftest"},
    };
    for (const auto &form : kForms)
        if (command == form[0] && (!form[1] || action == form[1]))
            return std::string(u8"。用法: qz573 [-d N] ") + form[2];
    return kList;
}

class Usage : public testing::TestWithParam<UsageCase> {};

TEST_P(Usage, IsExitCode2WithAOneLineHint)
{
    UseBoard(EepromBoard());
    ConsoleRun run = RunConsole(Words(GetParam().line));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().err + FormFor(GetParam().line) + "\r\n");
    EXPECT_FALSE(FileExists(TracePath())) << "the library was loaded";
}

INSTANTIATE_TEST_SUITE_P(Lines, Usage, testing::ValuesIn(kCases));

// The hint reaches a redirected stderr as the program's code page 936 bytes.
TEST(UsageText, ReachesAPipeInCodePage936)
{
    ConsoleRun run = RunConsole({"frobnicate"});
    EXPECT_EQ(run.rawErr.substr(0, 10), "\xCE\xB4\xD6\xAA\xB5\xC4\xC3\xFC\xC1\xEE") << "未知的命令 in GBK";
}

// After --utf8 it reaches it in UTF-8, as the help does.
TEST(UsageText, ReachesAPipeInUtf8AfterUtf8)
{
    ConsoleRun run = RunConsole({"--utf8", "frobnicate"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.rawErr.rfind(u8"未知的命令: frobnicate。", 0), 0u) << run.rawErr;
    run = RunConsole({"--help", "--utf8"});
    EXPECT_NE(run.out.find("--utf8"), std::string::npos);
    EXPECT_EQ(run.exitCode, 0);
}

TEST(Help, IsChineseOnStdoutAndNamesEveryCommand)
{
    ConsoleRun run = RunConsole({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    for (const char *command : {"info", "io read", "io write", "config read", "config write", "eeprom read",
                                "eeprom write", "eeprom dump", "eeprom load", "identity show", "identity write",
                                "spi set", "flash id", "flash read", "flash erase", "flash write", "flash verify",
                                "interrupt", "selftest", "--version"})
        EXPECT_NE(run.out.find(command), std::string::npos) << command;
    EXPECT_NE(run.out.find(u8"数值为十六进制"), std::string::npos);
    EXPECT_NE(run.out.find(u8"字0x1234输出为1234"), std::string::npos) << "the byte order is said";
    EXPECT_NE(run.out.find(u8"退出码"), std::string::npos);
}

TEST(Version, IsOneLine)
{
    ConsoleRun run = RunConsole({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "qz573 1.0.0.1\r\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
