// The console harness's command line read back by a program that prints
// its argv: every argument arrives as the test wrote it, whatever its
// backslashes, quotes, blanks or characters. And a program that does not
// start is a failure in the harness's words, not an exit code to compare.
#include <gtest/gtest-spi.h>

#include "cli_fixture.h"
#include "flash_fixture.h"
#include "test_board.h"

using namespace probe_test;

namespace {

struct ArgumentCase {
    const char *name;
    const char *argument;  // UTF-8, passed as UTF-16
};

void PrintTo(const ArgumentCase &c, std::ostream *os) { *os << c.name; }

const ArgumentCase kArguments[] = {
    {"Plain", "flash"},
    {"Blanks", "a b  c"},
    {"Empty", ""},
    {"TrailingBackslash", "C:\\dir\\"},
    {"TwoTrailingBackslashes", "C:\\dir\\\\"},
    {"InnerQuote", "say \"hi\""},
    {"BackslashBeforeAQuote", "a\\\"b"},
    {"BackslashesElsewhere", "\\\\server\\share\\a b"},
    {"Chinese", u8"闪存 映像.bin"},
    // 圽's second byte in code page 936 is 0x5C, a backslash's.
    {"ChineseWithTrailByte5CAtTheEnd", u8"目录圽"},
    {"ChineseFolder", u8"C:\\映像\\"},
    {"Korean", u8"덤프 이미지.bin"},
};

class ConsoleArgument : public testing::TestWithParam<ArgumentCase> {};

TEST_P(ConsoleArgument, ReachesTheProgramUnchanged)
{
    const std::string argument = GetParam().argument;
    // Between two others, so that a quote that runs on shows as well.
    ConsoleRun run = RunConsole({"before", argument, "after"}, BinDir() + "\\print_argv.exe");
    EXPECT_EQ(run.exitCode, 3) << run.rawErr;
    EXPECT_EQ(WithoutCr(run.rawErr), "[before]\n[" + argument + "]\n[after]\n");
}

INSTANTIATE_TEST_SUITE_P(Arguments, ConsoleArgument, testing::ValuesIn(kArguments),
                         [](const testing::TestParamInfo<ArgumentCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(ConsoleStart, AProgramThatDoesNotStartFailsTheTestSayingWhy)
{
    const std::string missing = TestDir() + "\\missing.exe";
    ConsoleRun run;
    // The system's reason, and Wine's log of this run, where the loader
    // says why a process did not come up.
    EXPECT_NONFATAL_FAILURE(run = RunConsole({"info"}, missing), missing + " could not be started: error 2 (");
    EXPECT_NONFATAL_FAILURE(run = RunConsole({"info"}, missing), "the last lines of Wine's log");
    EXPECT_EQ(run.exitCode, -1);
    EXPECT_EQ(run.out + run.err, "");
}

}  // namespace
