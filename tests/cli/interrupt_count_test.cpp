// qz573 interrupt COUNT counts exactly what its pulses bring, on every kind
// of board: each pulse starts only once the routine has released GP0 after
// the previous one (a pulse before the release is wiped out by it), and no
// lock of the program is held across a library call (a library that calls
// the routine under a lock of its own would otherwise deadlock).
#include <algorithm>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "test_board.h"

using namespace probe_test;

namespace {

struct CountCase {
    const char *name;
    const char *board;  // more of [board]
};

void PrintTo(const CountCase &c, std::ostream *os) { *os << c.name; }

const CountCase kBoards[] = {
    {"Instant", ""},
    {"Datasheet", "timing = datasheet\n"},
    {"RoutineUnderTheLibrarysLock", "routine_under_lock = yes\n"},
    {"RoutineUnderTheLibrarysLockDatasheet", "routine_under_lock = yes\ntiming = datasheet\n"},
};

class InterruptCount : public testing::TestWithParam<CountCase> {};

TEST_P(InterruptCount, TenThousandPulsesBringTenThousandInterrupts)
{
    ConsoleRun run = RunOnBoard("interrupt 10000", GetParam().board);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(WithoutCr(run.out), "10000\n");
    EXPECT_EQ(WithoutCr(run.err), "");

    // Each pulse begins (GP0 high) only after the routine's release for the
    // one before has returned. (Lines are in the order the calls returned:
    // a release may return before the write low that brought it.)
    const std::string high = "QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1";
    const std::string low = "QZ573mWriteIoByte(0x0, 0xd0f1, 0x0) = 0x1";
    const std::string release = "irq: " + high;
    int pulses = 0, lows = 0, releases = 0;
    for (const std::string &write : TraceCalls("QZ573mWriteIoByte")) {
        if (write == high) {
            ++pulses;
            ASSERT_EQ(releases, pulses - 1) << "pulse " << pulses << " began before the last release";
        } else if (write == low) {
            ++lows;
        } else {
            ASSERT_EQ(write, release);
            ++releases;
        }
    }
    EXPECT_EQ(pulses, 10000);
    EXPECT_EQ(lows, 10000);
    EXPECT_EQ(releases, 10000);
}

INSTANTIATE_TEST_SUITE_P(Boards, InterruptCount, testing::ValuesIn(kBoards),
                         [](const testing::TestParamInfo<CountCase> &info) {
                             return std::string(info.param.name);
                         });

// A command that counts no interrupts left GP0 low (it registers no
// routine): INT# is asserted when the next one registers its routine,
// which is called for it at once.
// That interrupt is no pulse's: the count starts once the routine has
// released the line, and the first pulse only then.
TEST(InterruptCountAfterAPendingLevel, CountsOnlyWhatThePulsesBring)
{
    ConsoleRun left = RunOnBoard("io write f1 00");
    ASSERT_EQ(WithoutCr(left.err), u8"写数据成功!\n");
    const size_t earlier = TraceCalls("QZ573mWriteIoByte").size();

    ConsoleRun run = RunOnBoard("interrupt 3");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(WithoutCr(run.out), "3\n");
    EXPECT_EQ(WithoutCr(run.err), "");

    const std::string release = "irq: QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1";
    const std::string high = "QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1";
    std::vector<std::string> writes = TraceCalls("QZ573mWriteIoByte");
    writes.erase(writes.begin(), writes.begin() + (long)earlier);
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.front(), release) << "a pulse began before the pending interrupt was served";
    EXPECT_EQ(std::count(writes.begin(), writes.end(), high), 3);
    EXPECT_EQ(std::count(writes.begin(), writes.end(), release), 4);
}

// Without the I/O base the GP0 register's port is unknown (base + 0xF1
// would be an absolute system port): no routine is registered and nothing
// is written, pending level or not. The next run with the base serves the
// pending interrupt before it counts, so its count is still the pulses'.
TEST(InterruptCountAfterAPendingLevel, WithoutTheIoBaseNothingIsWrittenAndTheCountStaysRight)
{
    ConsoleRun left = RunOnBoard("io write f1 00");
    ASSERT_EQ(left.exitCode, 0);
    const size_t writes = TraceCalls("QZ573mWriteIoByte").size();
    const size_t routines = TraceCalls("QZ573mSetIntRoutine").size();

    ConsoleRun run = RunOnBoard("--json interrupt 2", "[faults]\nQZ573mGetIoBaseAddr = 1\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("\"error\":\"\\u83b7\\u5f97I/O\\u57fa\\u5740\\u5931\\u8d25!\""), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("interrupts"), std::string::npos) << "no count without pulses: " << run.out;
    EXPECT_EQ(TraceCalls("QZ573mWriteIoByte").size(), writes) << "a port was written";
    EXPECT_EQ(TraceCalls("QZ573mSetIntRoutine").size(), routines) << "a routine was registered";

    ConsoleRun next = RunOnBoard("interrupt 2");
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_EQ(WithoutCr(next.out), "2\n");
    EXPECT_EQ(WithoutCr(next.err), "");
}

// A command that counts no interrupts registers no routine: its routine
// would release a level the command just drove (io write f1 00 is how a
// script leaves GP0 low), and hold one of the board's places for listeners.
TEST(InterruptRoutine, IsRegisteredOnlyByTheCommandsThatCountInterrupts)
{
    const char *const quiet[] = {"io write f1 00", "io read f1", "info", "eeprom read 0", "flash id"};
    for (const char *line : quiet) {
        SCOPED_TRACE(line);
        ASSERT_EQ(RunOnBoard(line).exitCode, 0);
        EXPECT_TRUE(TraceCalls("QZ573mSetIntRoutine").empty());
    }
    EXPECT_EQ(WithoutCr(RunOnBoard("io read f1").out), "00\n") << "GP0 stays as the script left it";
    ASSERT_EQ(RunOnBoard("interrupt").exitCode, 0);
    EXPECT_EQ(TraceCalls("QZ573mSetIntRoutine").size(), 1u);
}

}  // namespace
