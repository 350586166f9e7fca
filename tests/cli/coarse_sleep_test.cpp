// qz573's waits keep their time however long a sleep lasts: the test build
// qz573_coarse_sleep.exe sleeps whole 16 ms at every sleep, as Windows does
// at its default timer rate. A time-out or a pause counted in sleeps of
// 1 ms would then last 16 times as long (a second's wait for the interrupt
// 16 s, the 50 ms pause after the last interrupt 0.8 s), and a wait for
// each pulse's interrupt that sleeps would make a count of pulses take
// minutes.
#include <windows.h>

#include <atomic>
#include <thread>

#include "cli_fixture.h"
#include "test_board.h"

using namespace probe_test;

namespace {

// What the bound is held to: the whole run, or the time from the command's
// first library call to its last, without Wine's start and end, for a wait
// too short to tell beside them.
enum Span { kWholeRun, kFirstToLastCall };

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
    Span span = kWholeRun;
};

void PrintTo(const CoarseCase &c, std::ostream *os) { *os << c.name; }

const CoarseCase kCases[] = {
    // A sleep per pulse would take 10000 x 16 ms = 160 s.
    {"EachPulseWaitsOnlyForItsInterrupt", "interrupt 10000", "", 0, "10000\n", "", 80000},
    // One pulse, a second's wait for its interrupt, and the wiring is blamed.
    {"AMissingInterruptIsWaitedForOneSecond", "interrupt 3", "int_wired = no\n", 1, "0\n",
     u8"请确保INT#与A15连接,否则将不会产生中断\n", 12000},  // counted in sleeps: 16 s
    // The 50 ms pause after the last interrupt: one sleep of 64 ms; counted
    // in sleeps 800 ms.
    {"ThePauseAfterTheLastInterruptIsOneSleep", "interrupt 1", "", 0, "1\n", "", 400, kFirstToLastCall},
};

// When the trace grew first and last, on the tick count: the returns of the
// command's first library call and of its last.
class TraceWatch {
public:
    explicit TraceWatch(const std::string &path) : path_(path), thread_([this] { Watch(); }) {}
    ~TraceWatch() { Stop(); }
    void Stop()
    {
        done_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    DWORD CallsMs() const { return last_ - first_; }

private:
    void Watch()
    {
        ULONGLONG size = 0;
        for (bool ending = false; !ending; Sleep(1)) {
            ending = done_;  // one look more once the command has ended
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (!GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &data))
                continue;
            ULONGLONG now = (ULONGLONG)data.nFileSizeHigh << 32 | data.nFileSizeLow;
            if (now == size)
                continue;
            last_ = GetTickCount();
            if (size == 0)
                first_ = last_;
            size = now;
        }
    }

    std::string path_;
    std::atomic<bool> done_{false};
    DWORD first_ = 0, last_ = 0;
    std::thread thread_;
};

class CoarseSleep : public testing::TestWithParam<CoarseCase> {};

TEST_P(CoarseSleep, WaitsKeepTheirTime)
{
    const CoarseCase &c = GetParam();
    // A board of the process's own: the waits are qz573's, not a shared board's locks.
    UseBoard(std::string("[board]\nchips = 0, 3\n[chip0]\n") + c.chip0);
    TraceWatch calls(TracePath());
    DWORD start = GetTickCount();
    ConsoleRun run = RunConsole(Words(c.line), BinDir() + "\\qz573_coarse_sleep.exe");
    DWORD took = GetTickCount() - start;
    calls.Stop();
    if (c.span == kFirstToLastCall)
        took = calls.CallsMs();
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
