// Programs checking interrupts on one chip at once (selftest, interrupt
// COUNT, PROBE573's 测试中断), each a process of its own on one board:
// they take turns at the chip's interrupt line, so none counts another's
// pulse, while PROBE573's counter still counts every interrupt of the
// chip. One run serves the interrupts of each of its chips on its own.
// And what another program meets at a chip's turns: a turn given up by a
// program that ended is taken and given back, a turn at one chip holds up
// nobody at another, and a program in its turn at the EEPROM finds the
// part done with the writes of the program before.
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "core/turns.h"
#include "eeprom_state.h"
#include "process_start.h"
#include "program_run.h"
#include "test_board.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

// Scripts on chip 0, each running its command `times` times, a process each.
struct BesideCase {
    const char *name;
    int onePulse;  // scripts of `interrupt` (one pulse, as selftest's check)
    int counts;    // scripts of `interrupt 200`
    int times;
};

void PrintTo(const BesideCase &c, std::ostream *os) { *os << c.name; }

const BesideCase kBeside[] = {
    {"EightOnePulseCounts", 8, 0, 10},
    {"ThreeBesideACountOf200", 3, 1, 5},
    {"TwoCountsOf200", 0, 2, 3},
};

class InterruptsBeside : public testing::TestWithParam<BesideCase> {};

// Each command's exit code and, for a failure, what it said.
struct ScriptRuns {
    std::vector<long> exits;
    std::string failures;
};

void RunScript(const std::string &line, int times, ScriptRuns &runs)
{
    for (int i = 0; i < times; ++i) {
        ConsoleRun run = RunConsole(Words(line));
        runs.exits.push_back(run.exitCode);
        if (run.exitCode != 0)
            runs.failures += line + ": " + run.out + run.err;
    }
}

TEST_P(InterruptsBeside, NoneFailsForAnothersPulse)
{
    const BesideCase &c = GetParam();
    UseBoard(EepromBoard());
    std::vector<ScriptRuns> runs(c.onePulse + c.counts);
    std::vector<std::thread> scripts;
    for (int k = 0; k < c.onePulse + c.counts; ++k)
        scripts.emplace_back([k, &c, &runs] { RunScript(k < c.onePulse ? "interrupt" : "interrupt 200", c.times, runs[k]); });
    for (std::thread &script : scripts)
        script.join();
    for (int k = 0; k < c.onePulse + c.counts; ++k)
        EXPECT_EQ(runs[k].exits, std::vector<long>(c.times, 0)) << "script " << k << ":\n" << runs[k].failures;
}

INSTANTIATE_TEST_SUITE_P(OneChip, InterruptsBeside, testing::ValuesIn(kBeside),
                         [](const testing::TestParamInfo<BesideCase> &info) { return std::string(info.param.name); });

// selftest itself, whose interrupt check is one pulse: eight at once, ten each.
TEST(InterruptsBeside, EightSelftestsTenEachPassTheirInterruptCheck)
{
    UseBoard(EepromBoard());
    std::vector<std::string> outs(8);
    std::vector<std::thread> scripts;
    for (int k = 0; k < 8; ++k)
        scripts.emplace_back([k, &outs] {
            for (int i = 0; i < 10; ++i)
                outs[k] += WithoutCr(RunConsole(Words("selftest")).out);
        });
    for (std::thread &script : scripts)
        script.join();
    for (int k = 0; k < 8; ++k) {
        size_t passed = 0;
        for (size_t at = 0; (at = outs[k].find("PASS interrupt\n", at)) != std::string::npos; ++at)
            ++passed;
        EXPECT_EQ(passed, 10u) << "script " << k << ":\n" << outs[k];
    }
}

// PROBE573 open on chip 0, its 测试中断 pressed while selftests check the
// chip's interrupt: none fails, and its counter counts every interrupt.
TEST(InterruptsBeside, Probe573sTestBesideSelftestsCountsEveryInterrupt)
{
    ProgramRun probe;
    HWND main = probe.StartShipped(EepromBoard(), true);
    ASSERT_TRUE(main);
    const int kSelftests = 3, kTimes = 5, kPresses = 5;
    std::vector<ScriptRuns> runs(kSelftests);
    std::vector<std::thread> scripts;
    for (int k = 0; k < kSelftests; ++k)
        scripts.emplace_back([k, &runs] { RunScript("interrupt", kTimes, runs[k]); });
    for (int press = 0; press < kPresses; ++press) {
        ProgramRun::Click(main, IDC_INT_TEST);
        EXPECT_EQ(probe.ExpectBox().text, u8"请确保INT#与A15连接,否则将不会产生中断");
    }
    for (std::thread &script : scripts)
        script.join();
    for (int k = 0; k < kSelftests; ++k)
        EXPECT_EQ(runs[k].exits, std::vector<long>(kTimes, 0)) << "script " << k << ":\n" << runs[k].failures;
    EXPECT_TRUE(ProgramRun::WaitForText(main, IDC_INT_COUNT, std::to_string(kPresses + kSelftests * kTimes)));
    probe.Kill();
}

// One run counting the interrupts of chips 0 and 3, while another program
// pulses chip 0: each chip's interrupts are counted and released on its
// own GP0, and the run's counts are its own pulses'.
TEST(InterruptsOfTwoChips, OneRunServesEachChipOnItsOwn)
{
    UseBoard(EepromBoard());
    WriteFileBytes(TestDir() + "\\station.txt",
                   "interrupt 50\n-d 3 interrupt 50\ninterrupt 50\n-d 3 interrupt 50\n");
    ScriptRuns other;
    std::thread pulser([&other] { RunScript("interrupt 100", 3, other); });
    ConsoleRun run = RunConsole(Words("run " + TestDir() + "\\station.txt"));
    pulser.join();
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutCr(run.out), "50\n50\n50\n50\n");
    EXPECT_EQ(other.exits, std::vector<long>(3, 0)) << other.failures;
}

// A program that ended in its turn at the EEPROM gave it up: the next
// program takes it and gives it back after each transfer, so a program
// beside it has its turn between them (this test, waiting while a burn runs).
TEST(ChipTurns, ATurnGivenUpByAProgramThatEndedIsGivenBack)
{
    UseBoard(EepromBoard("timing = datasheet\n"));
    WCHAR name[64];
    wsprintfW(name, EEPROM_TURNS_NAME, 0ul);
    HANDLE turns = CreateMutexW(nullptr, FALSE, name);
    ASSERT_TRUE(turns);
    // A thread that ends in its turn leaves the mutex abandoned, as a killed program does.
    std::thread([turns] { WaitForSingleObject(turns, 5000); }).join();
    ConsoleRun burn;
    std::thread burner([&burn] { burn = RunConsole(Words("identity write 1a2b 3c4d 5 6e7f 9a8b")); });
    // The burn has begun when the EEPROM's first cell is written.
    for (int i = 0; i < 500 && (unsigned char)ReadEeprom(0)[0] != 0x78; ++i)
        Sleep(10);
    DWORD waited = WaitForSingleObject(turns, 10000);
    EXPECT_TRUE(waited == WAIT_OBJECT_0) << "no turn beside the burn: " << waited;
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        ReleaseMutex(turns);
    burner.join();
    CloseHandle(turns);
    EXPECT_EQ(burn.exitCode, 0) << burn.err;
}

// A program in its turn at a chip's part holds up only that chip's: a
// station on chip 0 finishes its EEPROM load and its interrupt count while
// chip 3's turns are held for good (a program stopped in its turn there).
TEST(ChipTurns, ATurnAtOneChipHoldsUpNobodyAtAnother)
{
    UseBoard(EepromBoard());
    std::vector<HANDLE> held;
    for (const wchar_t *format : {EEPROM_TURNS_NAME, INTERRUPT_TURNS_NAME}) {
        WCHAR name[64];
        wsprintfW(name, format, 3ul);
        HANDLE turns = CreateMutexW(nullptr, FALSE, name);
        ASSERT_TRUE(turns);
        ASSERT_EQ(WaitForSingleObject(turns, 5000), WAIT_OBJECT_0);
        held.push_back(turns);
    }
    WriteFileBytes(TestDir() + "\\cells.bin", std::string(256, '\x5a'));
    WriteFileBytes(TestDir() + "\\station.txt", "eeprom load " + TestDir() + "\\cells.bin\ninterrupt 100\n");
    // Each of the load's writes and the count would wait a turn's whole wait.
    ConsoleRun run = RunConsole(Words("run " + TestDir() + "\\station.txt"), ConsoleExe(), "", 30000);
    for (HANDLE turns : held) {
        ReleaseMutex(turns);
        CloseHandle(turns);
    }
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutCr(run.out), "100\n");
    EXPECT_EQ(ReadEeprom(0), std::string(256, '\x5a'));
}

// Programs writing one chip's EEPROM, each write with its wait in one turn:
// whoever has the turn next finds the part done with the write before, and
// its first ask is answered. This test asks the board in each of its turns
// (through the simulator's library loaded in this process), a burn beside it.
TEST(ChipTurns, InItsTurnAProgramFindsThePartDoneWithTheWriteBefore)
{
    UseBoard(EepromBoard("timing = datasheet\n"));
    WCHAR name[64];
    wsprintfW(name, EEPROM_TURNS_NAME, 0ul);
    HANDLE turns = CreateMutexW(nullptr, FALSE, name);
    ASSERT_TRUE(turns);
    ProgramStart how;
    how.arguments = Words("identity write 1a2b 3c4d 5 6e7f 9a8b");
    how.folder = TestDir();
    how.flags = CREATE_NO_WINDOW;
    PROCESS_INFORMATION burn;
    ASSERT_TRUE(StartProgram(ConsoleExe(), how, &burn));
    // This process's own view of the same board, its calls traced nowhere.
    const std::string probeBoard = TestDir() + "\\probe.ini";
    WriteFileBytes(probeBoard, EepromBoard("timing = datasheet\n"));
    SetEnvironmentVariableA("QZ573SIM_BOARD", probeBoard.c_str());
    HMODULE library = LoadLibraryA(SimulatorLibrary().c_str());
    ASSERT_TRUE(library);
    auto open = (HANDLE(WINAPI *)(ULONG, ULONG, ULONG, ULONG))(void (*)(void))GetProcAddress(library, "QZ573mOpenDevice");
    auto read = (BOOL(WINAPI *)(ULONG, UCHAR, UCHAR, PUCHAR))(void (*)(void))GetProcAddress(library, "QZ573mReadI2C");
    ASSERT_TRUE(open && read);
    open(0, 0, 0, 0);
    int refused = 0, turnsHad = 0;
    while (WaitForSingleObject(burn.hProcess, 0) == WAIT_TIMEOUT && turnsHad < 200) {
        ASSERT_EQ(WaitForSingleObject(turns, 10000), WAIT_OBJECT_0);
        UCHAR value = 0;
        if (!read(0, 0x50, 0x40, &value))
            ++refused;
        ++turnsHad;
        ReleaseMutex(turns);
        Sleep(2);
    }
    CloseHandle(turns);
    EXPECT_EQ(EndProgram(&burn, 30000), 0);
    EXPECT_GT(turnsHad, 5) << "the test had too few turns beside the burn";
    EXPECT_EQ(refused, 0) << "of " << turnsHad << " turns, the part was busy in " << refused;
    EXPECT_EQ(HexBytes(ReadEeprom(0).substr(0, 8)), "78 00 00 00 2b 1a 4d 3c");
}

}  // namespace
