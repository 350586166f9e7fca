// Which library qz573 drives: info and selftest name it (its path, its
// file version when it has a version record, whether it is the simulated
// board), and --hardware refuses the simulated board before any call.
#include "cli_fixture.h"
#include "program_run.h"
#include "test_board.h"
#include "win_text.h"

using namespace probe_test;

namespace {

const char kHeaderLines[] = "dll_version 0000001A\ndriver_version 00000020\nirq_line 05\nio_base D000\n"
                            "VID 5730\nDID 0573\nRID 01\nSVID 5730\nSID 0001\n";

TEST(Library, InfoNamesTheSimulatedBoard)
{
    ConsoleRun run = RunOnBoard("info");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutCr(run.out), "library " + Utf8FromGbk(SimulatorLibrary()) + "\nsimulated_board yes\n" +
                                      kHeaderLines);
}

// The stand-in, a library that is not the simulator, with a version record.
TEST(Library, InfoAndSelftestNameAnotherLibraryWithItsVersion)
{
    std::string exe = CopyProgramApart(ConsoleExe(), StandInLibrary());
    ASSERT_FALSE(exe.empty());
    const std::string library = Utf8FromGbk(Parent(exe)) + "\\QZ573DLL.DLL";
    UseBoard();
    ConsoleRun info = RunConsole({"info"}, exe, TestDir());
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(WithoutCr(info.out),
              "library " + library + "\nlibrary_version 2.3.0.17\nsimulated_board no\n" + kHeaderLines);

    ConsoleRun selftest = RunConsole({"selftest"}, exe, TestDir());
    std::string out = WithoutCr(selftest.out);
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), "library " + library + u8", 版本2.3.0.17\n");
}

TEST(Library, SelftestNamesItEvenWhenTheChipDoesNotOpen)
{
    ConsoleRun run = RunOnBoard("-d 5 selftest");
    EXPECT_EQ(run.exitCode, 1);
    std::string out = WithoutCr(run.out);
    EXPECT_EQ(out.substr(0, out.find('\n') + 1), SelftestLibraryLine());
}

// --hardware before the command (with -d either side of it) or among its options.
const char *const kHardwareLines[] = {
    "--hardware info",       "--hardware selftest",          "-d 3 --hardware selftest",
    "--hardware -d 3 info",  "flash erase --hardware",       "io write 10 5a --hardware",
    "--hardware identity write 1a2b 3c4d 5 6e7f 9a8b",
};

class Hardware : public testing::TestWithParam<const char *> {};

TEST_P(Hardware, RefusesTheSimulatedBoardBeforeAnyCall)
{
    ConsoleRun run = RunOnBoard(GetParam());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, u8"加载的QZ573DLL.DLL是模拟评估板, 不是厂商的库: " + Utf8FromGbk(SimulatorLibrary()) + "\r\n");
    EXPECT_TRUE(TraceLines().empty()) << "a call reached the board";
}

INSTANTIATE_TEST_SUITE_P(Lines, Hardware, testing::ValuesIn(kHardwareLines));

TEST(Hardware, LetsAnotherLibraryWork)
{
    std::string exe = CopyProgramApart(ConsoleExe(), StandInLibrary());
    ASSERT_FALSE(exe.empty());
    UseBoard();
    ConsoleRun run = RunConsole({"--hardware", "config", "read", "3c"}, exe, TestDir());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutCr(run.out), "05\n");
}

TEST(Hardware, IsAUsageErrorWhereAValueBelongs)
{
    ConsoleRun run = RunOnBoard("-d --hardware info");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(TraceLines().empty());
}

}  // namespace
