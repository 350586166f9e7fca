// qz573's waits keep their time however long a sleep lasts: the test build
// qz573_coarse_sleep.exe sleeps whole 16 ms at every sleep, as Windows does
// at its default timer rate. A time-out counted in sleeps of 1 ms would
// then last 16 times as long (a second's wait for the interrupt 16 s), and
// a wait for each pulse's interrupt that sleeps would make a count of
// pulses take minutes.
#include <windows.h>

#include "cli_fixture.h"
#include "test_board.h"

using namespace probe_test;

namespace {

struct CoarseCase {
    const char *name;
    const char *line;
    const char *chip0;  // keys of [chip0]
    long exitCode;
    const char *out;
    const char *err;
    // Far below what the same command takes when its waits are counted in
    // sleeps, and far above what it takes on a busy machine when they are not.
    DWORD mostMs;
};

void PrintTo(const CoarseCase &c, std::ostream *os) { *os << c.name; }

const CoarseCase kCases[] = {
    // A sleep per pulse would take 10000 x 16 ms = 160 s.
    {"EachPulseWaitsOnlyForItsInterrupt", "interrupt 10000", "", 0, "10000\n", "", 80000},
    // One pulse, a second's wait for its interrupt, and the wiring is blamed.
    {"AMissingInterruptIsWaitedForOneSecond", "interrupt 3", "int_wired = no\n", 1, "0\n",
     u8"请确保INT#与A15连接,否则将不会产生中断\n", 12000},  // counted in sleeps: 16 s
};

class CoarseSleep : public testing::TestWithParam<CoarseCase> {};

TEST_P(CoarseSleep, WaitsKeepTheirTime)
{
    const CoarseCase &c = GetParam();
    // A board of the process's own: the waits are qz573's, not a shared board's locks.
    UseBoard(std::string("[board]\nchips = 0, 3\n[chip0]\n") + c.chip0);
    DWORD start = GetTickCount();
    ConsoleRun run = RunConsole(Words(c.line), BinDir() + "\\qz573_coarse_sleep.exe");
    DWORD took = GetTickCount() - start;
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(WithoutCr(run.out), c.out);
    EXPECT_EQ(WithoutCr(run.err), c.err);
    EXPECT_LT(took, c.mostMs) << "the waits are counted in sleeps";
}

INSTANTIATE_TEST_SUITE_P(Commands, CoarseSleep, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CoarseCase> &info) {
                             return std::string(info.param.name);
                         });

}  // namespace
