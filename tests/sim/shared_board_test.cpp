// One board for every process that loads the same state folder: programs
// writing at once lose nothing, the chips' state lasts from one program to
// the next until the machine restarts, a program killed mid-write leaves
// every byte old or new, every program listening gets the interrupts and
// none loses its place to another, and programs tracing into one file at
// once lose no line of it.
// Each test runs child processes of this same program, in roles.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "device/qz573dll.h"
#include "harness/process_start.h"
#include "harness/test_board.h"
#include "sim/sim_test_api.h"

using namespace probe_test;

namespace {
const char* const kRoleVariable = "QZ573SIM_TEST_ROLE";
const char* const kArgVariable = "QZ573SIM_TEST_ARG";
const DWORD kHangGuardMs = 60000;
const ULONG kGp0 = 0xd0f1;

std::string StateDir() { return TestDir() + "\\state"; }

std::string Variable(const char* name) {
    char value[64];
    DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

bool IsRole(const char* role) { return Variable(kRoleVariable) == role; }
int Arg() { return std::atoi(Variable(kArgVariable).c_str()); }

// This same test in a child process in `role`, with `arg`; the board is the parent's, inherited.
class Child {
public:
    Child(const char* role, int arg) {
        char exe[MAX_PATH];
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        probe_test::ProgramStart how;
        how.arguments = {std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name()};
        SetEnvironmentVariableA(kRoleVariable, role);
        SetEnvironmentVariableA(kArgVariable, std::to_string(arg).c_str());
        if (!probe_test::StartProgram(exe, how, &process_)) {
            ADD_FAILURE() << probe_test::LastStartFailure();
            process_ = PROCESS_INFORMATION{};
        }
        SetEnvironmentVariableA(kRoleVariable, nullptr);
        SetEnvironmentVariableA(kArgVariable, nullptr);
    }
    ~Child() {
        if (!process_.hProcess) return;
        TerminateProcess(process_.hProcess, 1);  // a test that failed half-way leaves none running
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    bool Started() const { return process_.hProcess != nullptr; }
    // Its exit code, -1 when it did not end in time.
    long Wait() {
        DWORD code = 0;
        if (!process_.hProcess || WaitForSingleObject(process_.hProcess, kHangGuardMs) != WAIT_OBJECT_0 ||
            !GetExitCodeProcess(process_.hProcess, &code))
            return -1;
        return static_cast<long>(code);
    }
    void Kill() {
        TerminateProcess(process_.hProcess, 9);
        WaitForSingleObject(process_.hProcess, kHangGuardMs);
    }

private:
    PROCESS_INFORMATION process_ = {};
};

// A named event the parent and its children share: made by the parent
// (process id `parent`) before the children start.
HANDLE Signal(const char* what, DWORD parent = GetCurrentProcessId()) {
    std::string name = "QZ573SIM_TEST." + std::to_string(parent) + "." + what;
    return CreateEventA(nullptr, TRUE, FALSE, name.c_str());
}

// The board in `dir`: the test's state folder, or another spelling of it.
void UseSharedBoard(const std::string& dir = StateDir()) {
    UseBoard("state_dir = " + dir + "\neeprom_write_ms = 0\n");
}

std::string StateFile() { return StateDir() + "\\chip0-state.bin"; }

// When the machine started, as the board recorded it (FILETIME at offset 8 of the state).
unsigned long long RecordedStart() {
    std::string state = ReadFileBytes(StateFile());
    unsigned long long start = 0;
    if (state.size() >= 16) memcpy(&start, &state[8], 8);
    return start;
}

const long long kHour = 36000000000ll;  // in FILETIME units

// Moves the recorded start by `by`, in place: a program running may have the file mapped.
void ShiftRecordedStart(long long by) {
    HANDLE file = CreateFileA(StateFile().c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    unsigned long long start = 0;
    DWORD done = 0;
    OVERLAPPED at = {};
    at.Offset = 8;
    EXPECT_TRUE(ReadFile(file, &start, 8, &done, &at) && done == 8);
    start += by;
    EXPECT_TRUE(WriteFile(file, &start, 8, &done, &at) && done == 8);
    CloseHandle(file);
}

void OpenChip0(ULONG trigger = 0, ULONG enableInt = 0, ULONG polarity = 0) {
    ASSERT_NE(QZ573mOpenDevice(0, trigger, enableInt, polarity), INVALID_HANDLE_VALUE);
}

UCHAR ReadPort(ULONG port) {
    UCHAR v = 0;
    EXPECT_TRUE(QZ573mReadIoByte(0, port, &v));
    return v;
}

UCHAR ReadConfig(ULONG offset) {
    UCHAR v = 0;
    EXPECT_TRUE(QZ573mReadConfig(0, offset, &v));
    return v;
}

UCHAR FlashStatus() {
    UCHAR command = 0x05, status[2] = {};
    ULONG length = 2;
    EXPECT_TRUE(QZ573StreamSPI(0, 1, &command, &length, status));
    return status[1];
}

// Writer k owns 32 EEPROM cells from 32 k and 4 KiB of flash from 4 KiB k.
const int kWriters = 3;
const int kRounds = 60;
UCHAR CellValue(int round, int cell) { return static_cast<UCHAR>(cell * 7 + round); }
UCHAR FlashValue(int round, int k, int i) { return static_cast<UCHAR>(i * 13 + k + round); }

void WriteOwnCellsInRounds(int k) {
    OpenChip0();
    HANDLE go = Signal("go", static_cast<DWORD>(Arg() >> 8));
    ASSERT_EQ(WaitForSingleObject(go, kHangGuardMs), WAIT_OBJECT_0);
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    std::vector<UCHAR> block(0x1000), back(0x1000);
    for (int round = 0; round < kRounds; ++round) {
        for (int cell = 32 * k; cell < 32 * k + 32; ++cell) {
            ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, static_cast<UCHAR>(cell), CellValue(round, cell)));
            UCHAR v = 0;
            ASSERT_TRUE(QZ573mReadI2C(0, 0x50, static_cast<UCHAR>(cell), &v));
            ASSERT_EQ(v, CellValue(round, cell));
        }
        for (int i = 0; i < 0x1000; ++i) block[i] = FlashValue(round, k, i);
        // Another writer may take the protection back meanwhile: clear it again.
        ASSERT_TRUE(QZ571mLockFlash(0, 0));
        ASSERT_TRUE(QZ571mEarseFlash(0, 0x1000 * k, 0x1000));
        ASSERT_TRUE(QZ571mWriteFlash(0, 0x1000 * k, block.data(), 0x1000));
        ASSERT_TRUE(QZ571mReadFlash(0, 0x1000 * k, back.data(), 0x1000));
        ASSERT_EQ(back, block);
    }
}

// The volatile state a program leaves: a register, a configuration byte,
// GP0 low, the flash unprotected, an identity image in the EEPROM.
void LeaveState() {
    OpenChip0();
    ASSERT_TRUE(QZ573mWriteIoByte(0, 0xd010, 0x5A));
    ASSERT_TRUE(QZ573mWriteConfig(0, 0x40, 0x12));
    ASSERT_TRUE(QZ573mWriteIoByte(0, kGp0, 0x00));
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    const UCHAR image[8] = {0x78, 0, 0, 0, 0x34, 0x12, 0x78, 0x56};
    for (UCHAR cell = 0; cell < sizeof image; ++cell) ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, cell, image[cell]));
    ASSERT_TRUE(QZ573mCloseDevice(0));
}

// True in the child, which leaves the state; in the parent, the board and
// the child run to its end.
bool LeftStateInAChild() {
    if (IsRole("leaver")) {
        LeaveState();
        return true;
    }
    UseSharedBoard();
    Child leaver("leaver", 0);
    EXPECT_EQ(leaver.Wait(), 0);
    return false;
}

std::atomic<int> g_calls{0};

VOID WINAPI CountingRoutine() { ++g_calls; }

VOID WINAPI ReleasingRoutine() {
    ++g_calls;
    QZ573mWriteIoByte(0, kGp0, 0x80);
}

// A program at work on the board: the chip open with edge-triggered
// interrupts, its routine releasing GP0, a register written, the flash
// unprotected. Once told, it ends with the count of its routine's calls.
void WorkOnTheBoard() {
    OpenChip0(QZ573_INT_EDGE, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    ASSERT_TRUE(QZ573mSetIntRoutine(0, ReleasingRoutine));
    ASSERT_TRUE(QZ573mWriteIoByte(0, 0xd010, 0x5A));
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    DWORD parent = static_cast<DWORD>(Arg());
    SetEvent(Signal("ready", parent));
    ASSERT_EQ(WaitForSingleObject(Signal("done", parent), kHangGuardMs), WAIT_OBJECT_0);
    ASSERT_TRUE(LoadSimTestApi().waitIdle(kHangGuardMs));
    std::exit(g_calls);
}

// A program started beside it finds the board as that one has it, and the
// working program's routine answers its pulses.
void JoinTheWorkingProgram() {
    OpenChip0();
    EXPECT_EQ(ReadPort(0xd010), 0x5A) << "the register as the working program wrote it";
    EXPECT_EQ(FlashStatus(), 0x00) << "the protection as the working program cleared it";
    EXPECT_TRUE(LoadSimTestApi().raiseInterrupts(0, 3, 10000)) << "the working program's routine released no pulse";
}
DWORD WINAPI WriteACellForEver(LPVOID) {
    for (;;) QZ573mWriteI2C(0, 0x50, 0x10, 0x11);
}

// A program stopped in the middle of an EEPROM write, the EEPROM's lock
// held, until it is killed.
void StopInAnEepromWrite() {
    OpenChip0();
    SimTestApi api = LoadSimTestApi();
    ASSERT_TRUE(api.stopMidCall) << "QZ573DLL.DLL is not the simulator";
    ASSERT_NE(CreateThread(nullptr, 0, WriteACellForEver, nullptr, 0, nullptr), nullptr);
    ASSERT_TRUE(api.stopMidCall(kHangGuardMs));
    SetEvent(Signal("stopped", static_cast<DWORD>(Arg())));
    Sleep(INFINITE);
}

void WriteAndReadBack(UCHAR cell, UCHAR value) {
    ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, cell, value));
    UCHAR back = 0;
    ASSERT_TRUE(QZ573mReadI2C(0, 0x50, cell, &back));
    EXPECT_EQ(back, value);
}

// Tracer k's calls, each its own line: chip k + 1 is not on the board, so
// the calls fail at once and touch nothing but the trace.
const int kTracers = 4;
const int kTracedCalls = 5000;
std::string TracedLine(int k, int i) {
    char line[64];
    std::snprintf(line, sizeof line, "QZ573mWriteIoWord(0x%x, 0xd002, 0x%x) = 0x0", k + 1, i);
    return line;
}

void TraceCalls(int k, int count) {
    for (int i = 0; i < count; ++i) QZ573mWriteIoWord(static_cast<ULONG>(k + 1), 0xd002, static_cast<USHORT>(i));
}

// How many whole lines of each of `tracers` tracers the trace has, each in
// its tracer's order; any other line is a failure.
std::vector<int> TracedLinesSeen(int tracers) {
    std::vector<int> last(tracers, -1), seen(tracers, 0);
    int foreign = 0;
    for (const std::string& line : TraceLines()) {
        unsigned k = 0, i = 0;
        bool ours = std::sscanf(line.c_str(), "QZ573mWriteIoWord(0x%x, 0xd002, 0x%x)", &k, &i) == 2 && k >= 1 &&
                    static_cast<int>(k) <= tracers && static_cast<int>(i) > last[k - 1] && line == TracedLine(k - 1, i);
        if (ours) {
            last[k - 1] = static_cast<int>(i);
            ++seen[k - 1];
        } else if (foreign++ < 5) {
            ADD_FAILURE() << "a line no tracer wrote there: " << line;
        }
    }
    EXPECT_EQ(foreign, 0) << "lines no tracer wrote there";
    return seen;
}
}  // namespace

TEST(SharedBoard, ProgramsWritingAtOnceLoseNothing) {
    if (IsRole("writer")) {
        WriteOwnCellsInRounds(Arg() & 0xFF);
        return;
    }
    UseSharedBoard();
    HANDLE go = Signal("go");
    std::vector<std::unique_ptr<Child>> writers;
    for (int k = 0; k < kWriters; ++k) {
        writers.emplace_back(new Child("writer", static_cast<int>(GetCurrentProcessId() << 8) | k));
        ASSERT_TRUE(writers.back()->Started());
    }
    Sleep(200);  // so that they start their loops together, each past its start
    SetEvent(go);
    for (auto& writer : writers) EXPECT_EQ(writer->Wait(), 0) << "a writer failed";

    OpenChip0();
    for (int cell = 0; cell < 256; ++cell) {
        UCHAR v = 0;
        ASSERT_TRUE(QZ573mReadI2C(0, 0x50, static_cast<UCHAR>(cell), &v));
        EXPECT_EQ(v, cell < 32 * kWriters ? CellValue(kRounds - 1, cell) : 0xFF) << "cell " << cell;
    }
    std::vector<UCHAR> flash(0x10000);
    ASSERT_TRUE(QZ571mReadFlash(0, 0, flash.data(), 0x10000));
    int wrong = 0;
    for (int a = 0; a < 0x10000; ++a) {
        int k = a / 0x1000;
        UCHAR expected = k < kWriters ? FlashValue(kRounds - 1, k, a % 0x1000) : 0xFF;
        if (flash[a] != expected && wrong++ < 5) ADD_FAILURE() << "flash byte " << a << " is " << int(flash[a]);
    }
    EXPECT_EQ(wrong, 0);
}

// Four programs on one board file trace at once into its one trace file.
TEST(SharedBoard, ProgramsTracingAtOnceLoseNoLine) {
    if (IsRole("tracer")) {
        ASSERT_EQ(WaitForSingleObject(Signal("go", static_cast<DWORD>(Arg() >> 8)), kHangGuardMs), WAIT_OBJECT_0);
        TraceCalls(Arg() & 0xFF, kTracedCalls);
        return;
    }
    UseBoard("chips = 0\n");
    HANDLE go = Signal("go");
    std::vector<std::unique_ptr<Child>> tracers;
    for (int k = 0; k < kTracers; ++k) {
        tracers.emplace_back(new Child("tracer", static_cast<int>(GetCurrentProcessId() << 8) | k));
        ASSERT_TRUE(tracers.back()->Started());
    }
    Sleep(200);  // so that they start their loops together
    SetEvent(go);
    for (auto& tracer : tracers) EXPECT_EQ(tracer->Wait(), 0) << "a tracer failed";

    std::vector<int> seen = TracedLinesSeen(kTracers);
    for (int k = 0; k < kTracers; ++k) EXPECT_EQ(seen[k], kTracedCalls) << "lines of tracer " << k;
}

// Programs killed while they trace, each maybe in the middle of its line:
// the next program's lines still go in, every one.
TEST(SharedBoard, ProgramsKilledWhileTracingStopNoOtherTrace) {
    const int kKilled = 5;
    if (IsRole("tracer")) {
        TraceCalls(Arg(), Arg() < kKilled ? 0x10000 : kTracedCalls);
        return;
    }
    UseBoard("chips = 0\n");
    TraceCalls(kKilled + 1, 1);  // this program's trace open throughout, and with it the file's lock
    for (int k = 0; k < kKilled; ++k) {
        Child tracer("tracer", k);
        ASSERT_TRUE(tracer.Started());
        size_t before = ReadFileBytes(TracePath()).size();
        DWORD start = GetTickCount();
        while (ReadFileBytes(TracePath()).size() < before + 4096)
            ASSERT_LT(GetTickCount() - start, kHangGuardMs) << "tracer " << k << " traced nothing, its way barred";
        tracer.Kill();
    }
    Child last("tracer", kKilled);
    EXPECT_EQ(last.Wait(), 0) << "the last tracer did not end";
    EXPECT_EQ(TracedLinesSeen(kKilled + 2)[kKilled], kTracedCalls) << "lines of the last tracer";
}

TEST(SharedBoard, TheChipsStateLastsIntoTheNextProgram) {
    if (LeftStateInAChild()) return;

    OpenChip0();
    EXPECT_EQ(ReadPort(0xd010), 0x5A) << "a register keeps what the last program wrote";
    EXPECT_EQ(ReadPort(kGp0), 0x00) << "GP0 stays low";
    EXPECT_EQ(ReadConfig(0x40), 0x12);
    EXPECT_EQ(FlashStatus(), 0x00) << "the protection stays cleared";
    UCHAR data[2] = {0x12, 0x34};
    EXPECT_TRUE(QZ571mWriteFlash(0, 0x20, data, 2)) << "a program after the erase's can program";
    EXPECT_EQ(ReadFileBytes(StateDir() + "\\chip0-state.bin").size(), 672u);
}

TEST(SharedBoard, AMachineRestartPowersTheBoardUp) {
    if (LeftStateInAChild()) return;
    // The board recorded a start an hour before the machine's: it restarted since.
    ASSERT_EQ(ReadFileBytes(StateFile()).size(), 672u);
    unsigned long long recorded = RecordedStart();
    ShiftRecordedStart(-kHour);

    OpenChip0();
    EXPECT_EQ(ReadPort(0xd010), 0x00) << "registers as at power-up";
    EXPECT_EQ(ReadPort(kGp0), 0x80) << "GP0 high";
    EXPECT_EQ(ReadConfig(0x40), 0x00);
    EXPECT_EQ(FlashStatus(), 0x0C) << "block protection set";
    UCHAR data = 0;
    EXPECT_FALSE(QZ571mWriteFlash(0, 0x20, &data, 1));
    EXPECT_EQ(ReadConfig(0x00), 0x34) << "the identity from the EEPROM, which the restart kept";
    EXPECT_EQ(ReadConfig(0x01), 0x12);
    unsigned long long start = RecordedStart();
    EXPECT_LT(start > recorded ? start - recorded : recorded - start, 100000000ull) << "the start recorded again";
}

// Each program that loads the board records when the machine started: the
// clock less the time since the start, which go on together.
TEST(SharedBoard, ProgramsSecondsApartFindOneMachineStart) {
    if (IsRole("reader")) {
        OpenChip0();
        return;
    }
    UseSharedBoard();
    OpenChip0();
    unsigned long long first = RecordedStart();
    Sleep(3000);
    Child reader("reader", 0);
    ASSERT_EQ(reader.Wait(), 0);
    unsigned long long second = RecordedStart();
    ASSERT_NE(first, 0ull);
    EXPECT_LT(first > second ? first - second : second - first, 5000000ull)
        << "the readings differ by " << (static_cast<long long>(second - first) / 10000) << " ms";
}

TEST(SharedBoard, AProgramKilledMidWriteLeavesEveryByteOldOrNew) {
    if (IsRole("churner")) {  // rewrites everything until it is killed
        OpenChip0();
        ASSERT_TRUE(QZ571mLockFlash(0, 0));
        std::vector<UCHAR> pattern(0x10000, 0xA5);
        SetEvent(Signal("running", static_cast<DWORD>(Arg())));
        for (int round = 0;; ++round) {
            QZ571mEarseFlash(0, 0, 0x10000);
            QZ571mWriteFlash(0, 0, pattern.data(), 0x10000);
            for (int cell = 0; cell < 256; ++cell)
                QZ573mWriteI2C(0, 0x50, static_cast<UCHAR>(cell), round % 2 ? 0x11 : 0x22);
        }
    }
    UseSharedBoard();
    HANDLE running = Signal("running");
    for (int kill = 0; kill < 3; ++kill) {
        Child churner("churner", static_cast<int>(GetCurrentProcessId()));
        ASSERT_EQ(WaitForSingleObject(running, kHangGuardMs), WAIT_OBJECT_0);
        ResetEvent(running);
        Sleep(50 + 70 * kill);
        churner.Kill();
        std::string eeprom = ReadFileBytes(StateDir() + "\\chip0-eeprom.bin");
        std::string flash = ReadFileBytes(StateDir() + "\\chip0-flash.bin");
        ASSERT_EQ(eeprom.size(), 256u);
        ASSERT_EQ(flash.size(), 65536u);
        EXPECT_EQ(ReadFileBytes(StateDir() + "\\chip0-state.bin").size(), 672u);
        EXPECT_EQ(eeprom.find_first_not_of("\xff\x11\x22", 0, 3), std::string::npos);
        EXPECT_EQ(flash.find_first_not_of("\xff\xa5", 0, 2), std::string::npos);
    }
    // The board goes on: the killed program's lock is taken over.
    OpenChip0();
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    ASSERT_TRUE(QZ571mEarseFlash(0, 0, 0x1000));
    UCHAR data = 0x5A, back = 0;
    ASSERT_TRUE(QZ571mWriteFlash(0, 0, &data, 1));
    ASSERT_TRUE(QZ571mReadFlash(0, 0, &back, 1));
    EXPECT_EQ(back, 0x5A);
    ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, 0, 0x33));
    ASSERT_TRUE(QZ573mReadI2C(0, 0x50, 0, &back));
    EXPECT_EQ(back, 0x33);
}

// A program killed in the middle of a call leaves its lock to the next
// program that wants the part, which lets go of it as its call ends: a
// third program gets the part while the second still runs.
TEST(SharedBoard, ALockLeftByAKilledProgramPassesOn) {
    if (IsRole("stopped")) {
        StopInAnEepromWrite();
        return;
    }
    if (IsRole("third")) {
        OpenChip0();
        WriteAndReadBack(0x21, 0x44);
        return;
    }
    UseSharedBoard();
    OpenChip0();  // this program has the board, and so the lock, throughout
    HANDLE stopped = Signal("stopped");
    {
        Child killed("stopped", static_cast<int>(GetCurrentProcessId()));
        ASSERT_EQ(WaitForSingleObject(stopped, kHangGuardMs), WAIT_OBJECT_0);
        killed.Kill();
    }
    WriteAndReadBack(0x20, 0x33);  // takes the lock over
    Child third("third", 0);
    EXPECT_EQ(third.Wait(), 0) << "the third program failed, or hung on the lock (-1)";
    UCHAR back = 0;
    ASSERT_TRUE(QZ573mReadI2C(0, 0x50, 0x21, &back));
    EXPECT_EQ(back, 0x44);
}

// A GP0 pulse asserts INT# on the board: the routine of every program that
// has the chip open with interrupts on is called, each in its own mode, and
// a program's end takes nothing away from the others.
TEST(SharedBoard, EveryProgramListeningGetsTheInterrupts) {
    if (IsRole("listener")) {
        OpenChip0(QZ573_INT_EDGE, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
        ASSERT_TRUE(QZ573mSetIntRoutine(0, CountingRoutine));
        DWORD parent = static_cast<DWORD>(Arg());
        SetEvent(Signal("ready", parent));
        ASSERT_EQ(WaitForSingleObject(Signal("done", parent), kHangGuardMs), WAIT_OBJECT_0);
        ASSERT_TRUE(LoadSimTestApi().waitIdle(kHangGuardMs));
        std::exit(g_calls);
    }
    UseSharedBoard();
    SimTestApi api = LoadSimTestApi();
    ASSERT_TRUE(api.raiseInterrupts && api.waitIdle) << "QZ573DLL.DLL is not the simulator";
    OpenChip0(QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    ASSERT_TRUE(QZ573mSetIntRoutine(0, ReleasingRoutine));
    HANDLE ready = Signal("ready"), done = Signal("done");
    {
        Child listener("listener", static_cast<int>(GetCurrentProcessId()));
        ASSERT_EQ(WaitForSingleObject(ready, kHangGuardMs), WAIT_OBJECT_0);
        ASSERT_TRUE(api.raiseInterrupts(0, 5, kHangGuardMs));
        ASSERT_TRUE(api.waitIdle(kHangGuardMs));
        EXPECT_EQ(g_calls, 5) << "this program's routine, level-triggered, once a pulse";
        SetEvent(done);
        EXPECT_EQ(listener.Wait(), 5) << "the other program's, edge-triggered, once a falling edge";
    }
    ASSERT_TRUE(api.raiseInterrupts(0, 1, kHangGuardMs));
    ASSERT_TRUE(api.waitIdle(kHangGuardMs));
    EXPECT_EQ(g_calls, 6) << "still called after the other program ended";
}

// A listener keeps its place for as long as its program runs: with every
// place taken, the next registration fails and the first listener is still
// called; a program killed with the chip open gives its place up.
TEST(SharedBoard, AListenerKeepsItsPlaceWhileItsProgramRuns) {
    const int kHolders = 7;  // beside this program, every place of the chip
    if (IsRole("holder")) {
        OpenChip0(QZ573_INT_EDGE, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
        if (!QZ573mSetIntRoutine(0, CountingRoutine)) std::exit(2);
        DWORD parent = static_cast<DWORD>(Arg() >> 4);
        SetEvent(Signal(("ready" + std::to_string(Arg() & 0xF)).c_str(), parent));
        WaitForSingleObject(Signal("done", parent), kHangGuardMs);
        std::exit(0);
    }
    UseSharedBoard();
    SimTestApi api = LoadSimTestApi();
    ASSERT_TRUE(api.raiseInterrupts && api.waitIdle) << "QZ573DLL.DLL is not the simulator";
    OpenChip0(QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    ASSERT_TRUE(QZ573mSetIntRoutine(0, ReleasingRoutine));
    HANDLE done = Signal("done");
    const int parent = static_cast<int>(GetCurrentProcessId()) << 4;
    std::vector<std::unique_ptr<Child>> holders;
    for (int k = 0; k <= kHolders; ++k) {
        HANDLE ready = Signal(("ready" + std::to_string(k)).c_str());
        holders.emplace_back(new Child("holder", parent | k));
        ASSERT_TRUE(holders.back()->Started());
        if (k < kHolders) {
            ASSERT_EQ(WaitForSingleObject(ready, kHangGuardMs), WAIT_OBJECT_0) << "holder " << k;
        }
    }
    EXPECT_EQ(holders.back()->Wait(), 2) << "a ninth listener found a place";
    ASSERT_TRUE(api.raiseInterrupts(0, 1, kHangGuardMs));
    ASSERT_TRUE(api.waitIdle(kHangGuardMs));
    EXPECT_EQ(g_calls, 1) << "the first listener lost its place";

    holders[0]->Kill();
    HANDLE ready = Signal("ready8");
    Child late("holder", parent | 8);
    EXPECT_EQ(WaitForSingleObject(ready, kHangGuardMs), WAIT_OBJECT_0) << "the killed program kept its place";
    SetEvent(done);
    for (int k = 1; k < kHolders; ++k) EXPECT_EQ(holders[k]->Wait(), 0) << "holder " << k;
    EXPECT_EQ(late.Wait(), 0);
}

namespace {
// A way of naming the test's state folder.
struct Spelling {
    const char* name;
    std::string (*spell)(const std::string& dir);
};

std::string LowerCase(const std::string& dir) {
    std::string lower = dir;
    CharLowerBuffA(&lower[0], static_cast<DWORD>(lower.size()));
    return lower;
}

std::string ShortName(const std::string& dir) {
    char name[MAX_PATH];
    DWORD length = GetShortPathNameA(dir.c_str(), name, sizeof name);
    return length > 0 && length < sizeof name ? std::string(name, length) : dir;
}

const Spelling kSpellings[] = {
    {"SamePath", [](const std::string& dir) { return dir; }},
    {"OtherCase", LowerCase},
    {"ShortName", ShortName},
    {"ExtendedLength", [](const std::string& dir) { return "\\\\?\\" + dir; }},
    {"DotDot", [](const std::string& dir) { return dir + "\\.\\..\\state"; }},
};

void PrintTo(const Spelling& spelling, std::ostream* os) { *os << spelling.name; }

// The first program names the state folder as the test does, the second
// as the row does: the same folder, so the same board.
class FolderSpelling : public testing::TestWithParam<Spelling> {
protected:
    // The board, for the programs started from now on, under the row's spelling.
    void UseTheOtherSpelling() {
        std::string dir = GetParam().spell(StateDir());
        CreateDirectoryA(StateDir().c_str(), nullptr);
        ASSERT_NE(GetFileAttributesA(dir.c_str()), INVALID_FILE_ATTRIBUTES) << dir << " is not the folder";
        UseSharedBoard(dir);
    }
};

DWORD WINAPI OpenAndWriteACell(LPVOID) {
    return QZ573mOpenDevice(0, 0, 0, 0) != INVALID_HANDLE_VALUE && QZ573mWriteI2C(0, 0x50, 0x20, 0x33);
}
}  // namespace

// The clock put forward an hour under a running program gives a machine
// start an hour after the recorded one, as a restart would: the board stays
// as it is all the same, for the program running and for the next ones.
TEST_P(FolderSpelling, ABoardInUseIsNotPoweredUpWhateverTheClockSays) {
    if (IsRole("worker")) {
        WorkOnTheBoard();
        return;
    }
    if (IsRole("joiner")) {
        JoinTheWorkingProgram();
        return;
    }
    UseSharedBoard();
    HANDLE ready = Signal("ready"), done = Signal("done");
    Child worker("worker", static_cast<int>(GetCurrentProcessId()));
    ASSERT_EQ(WaitForSingleObject(ready, kHangGuardMs), WAIT_OBJECT_0);
    ShiftRecordedStart(-kHour);
    UseTheOtherSpelling();
    {
        Child joiner("joiner", 0);
        EXPECT_EQ(joiner.Wait(), 0) << "the program started beside it found the board powered up";
    }
    SetEvent(done);
    EXPECT_EQ(worker.Wait(), 3) << "the working program's routine, once a pulse";

    OpenChip0();  // nobody has the board now
    EXPECT_EQ(ReadPort(0xd010), 0x5A) << "the board was powered up after the programs ended";
}

// A program stopped in the middle of an EEPROM write holds the EEPROM: a
// program that writes it meanwhile waits, and writes once the other is gone.
TEST_P(FolderSpelling, APartHeldUnderOneSpellingIsHeldUnderAnother) {
    if (IsRole("stopped")) {
        StopInAnEepromWrite();
        return;
    }
    UseSharedBoard();
    HANDLE stopped = Signal("stopped");
    Child killed("stopped", static_cast<int>(GetCurrentProcessId()));
    ASSERT_EQ(WaitForSingleObject(stopped, kHangGuardMs), WAIT_OBJECT_0);
    UseTheOtherSpelling();
    HANDLE writer = CreateThread(nullptr, 0, OpenAndWriteACell, nullptr, 0, nullptr);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(WaitForSingleObject(writer, 300), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the EEPROM was written while another program was in the middle of a write";
    killed.Kill();
    ASSERT_EQ(WaitForSingleObject(writer, kHangGuardMs), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD written = 0;
    GetExitCodeThread(writer, &written);
    CloseHandle(writer);
    EXPECT_EQ(written, 1u);
    EXPECT_EQ(ReadFileBytes(StateDir() + "\\chip0-eeprom.bin").substr(0x20, 1), "\x33");
}

INSTANTIATE_TEST_SUITE_P(Spellings, FolderSpelling, testing::ValuesIn(kSpellings),
                         [](const testing::TestParamInfo<Spelling>& info) { return std::string(info.param.name); });
