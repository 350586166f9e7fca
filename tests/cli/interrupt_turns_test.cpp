// One run serves the interrupts of each of its chips on its own. And what
// another program meets at a chip's turns at the EEPROM: a turn given up by a
// program that ended is taken and given back, a turn at one chip holds up
// nobody at another, and a program in its turn at the EEPROM finds the
// part done with the writes of the program before.
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "cli_fixture.h"
#include "eeprom_state.h"
#include "process_start.h"
#include "program_run.h"
#include "test_board.h"

using namespace probe_test;

namespace {

// One run counting the interrupts of chips 0 and 3 by turns: each chip's
// interrupts are counted by its own routine and released on its own GP0,
// so each count is its own pulses' and no release lands on the other chip.
TEST(InterruptsOfTwoChips, OneRunServesEachChipOnItsOwn)
{
    UseBoard(EepromBoard());
    WriteFileBytes(TestDir() + "\\station.txt",
                   "interrupt 50\n-d 3 interrupt 40\ninterrupt 30\n-d 3 interrupt 20\n");
    ConsoleRun run = RunConsole(Words("run " + TestDir() + "\\station.txt"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutCr(run.out), "50\n40\n30\n20\n");
    EXPECT_EQ(TraceCalls("QZ573mSetIntRoutine").size(), 2u);
    int releases0 = 0, releases3 = 0;
    for (const std::string &write : TraceCalls("QZ573mWriteIoByte")) {
        releases0 += write == "irq: QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1";
        releases3 += write == "irq: QZ573mWriteIoByte(0x3, 0xd3f1, 0x80) = 0x1";
    }
    EXPECT_EQ(releases0, 80);
    EXPECT_EQ(releases3, 60);
}

// A program that ended in its turn at the EEPROM gave it up: the next
// program takes it and gives it back after each transfer, so a program
// beside it has its turn between them (this test, waiting while a burn runs).
// Each of these tests on chips of its own (11 to 14), which no other test's
// program uses, so that tests beside in the same Wine prefix meet none of
// their turns.
TEST(ChipTurns, ATurnGivenUpByAProgramThatEndedIsGivenBack)
{
    UseBoard("[board]\nchips = 11\ntiming = datasheet\nstate_dir = " + TestDir() + "\n");
    HANDLE turns = EepromTurnsOf(11);
    ASSERT_TRUE(turns);
    // A thread that ends in its turn leaves the mutex abandoned, as a killed program does.
    std::thread([turns] { WaitForSingleObject(turns, 5000); }).join();
    ConsoleRun burn;
    std::thread burner([&burn] { burn = RunConsole(Words("-d 11 identity write 1a2b 3c4d 5 6e7f 9a8b")); });
    // The burn has begun when the EEPROM's first cell is written.
    for (int i = 0; i < 500 && (unsigned char)ReadEeprom(11)[0] != 0x78; ++i)
        Sleep(10);
    DWORD waited = WaitForSingleObject(turns, 10000);
    EXPECT_TRUE(waited == WAIT_OBJECT_0) << "no turn beside the burn: " << waited;
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        ReleaseMutex(turns);
    burner.join();
    CloseHandle(turns);
    EXPECT_EQ(burn.exitCode, 0) << burn.err;
}

// A program in its turn at a chip's EEPROM holds up only that chip's: a
// station on chip 12 finishes its EEPROM load while chip 13's turns are
// held for good (a program stopped in its turn there). Chips no other
// test's program uses, so that those beside in the same Wine prefix are
// not held up.
TEST(ChipTurns, ATurnAtOneChipHoldsUpNobodyAtAnother)
{
    UseBoard("[board]\nchips = 12, 13\nstate_dir = " + TestDir() + "\n");
    HANDLE turns = EepromTurnsOf(13);
    ASSERT_TRUE(turns);
    ASSERT_EQ(WaitForSingleObject(turns, 5000), WAIT_OBJECT_0);
    WriteFileBytes(TestDir() + "\\cells.bin", std::string(256, '\x5a'));
    // Each of the load's writes would wait a turn's whole wait.
    ConsoleRun run = RunConsole(Words("-d 12 eeprom load " + TestDir() + "\\cells.bin"), ConsoleExe(), "", 30000);
    ReleaseMutex(turns);
    CloseHandle(turns);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadEeprom(12), std::string(256, '\x5a'));
}

// Programs writing one chip's EEPROM, each write with its wait in one turn:
// whoever has the turn next finds the part done with the write before, and
// its first ask is answered. This test asks the board in each of its turns
// (through the simulator's library loaded in this process), a burn beside it.
TEST(ChipTurns, InItsTurnAProgramFindsThePartDoneWithTheWriteBefore)
{
    const std::string board = "[board]\nchips = 14\ntiming = datasheet\nstate_dir = " + TestDir() + "\n";
    UseBoard(board);
    HANDLE turns = EepromTurnsOf(14);
    ASSERT_TRUE(turns);
    ProgramStart how;
    how.arguments = Words("-d 14 identity write 1a2b 3c4d 5 6e7f 9a8b");
    how.folder = TestDir();
    how.flags = CREATE_NO_WINDOW;
    PROCESS_INFORMATION burn;
    ASSERT_TRUE(StartProgram(ConsoleExe(), how, &burn));
    // This process's own view of the same board, its calls traced nowhere.
    const std::string probeBoard = TestDir() + "\\probe.ini";
    WriteFileBytes(probeBoard, board);
    SetEnvironmentVariableA("QZ573SIM_BOARD", probeBoard.c_str());
    HMODULE library = LoadLibraryA(SimulatorLibrary().c_str());
    ASSERT_TRUE(library);
    auto open = (HANDLE(WINAPI *)(ULONG, ULONG, ULONG, ULONG))(void (*)(void))GetProcAddress(library, "QZ573mOpenDevice");
    auto read = (BOOL(WINAPI *)(ULONG, UCHAR, UCHAR, PUCHAR))(void (*)(void))GetProcAddress(library, "QZ573mReadI2C");
    ASSERT_TRUE(open && read);
    open(14, 0, 0, 0);
    int refused = 0, turnsHad = 0;
    while (WaitForSingleObject(burn.hProcess, 0) == WAIT_TIMEOUT && turnsHad < 200) {
        const DWORD waited = WaitForSingleObject(turns, 10000);
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) << waited;
        UCHAR value = 0;
        if (!read(14, 0x50, 0x40, &value))
            ++refused;
        ++turnsHad;
        ReleaseMutex(turns);
        Sleep(2);
    }
    CloseHandle(turns);
    EXPECT_EQ(EndProgram(&burn, 30000), 0);
    EXPECT_GT(turnsHad, 5) << "the test had too few turns beside the burn";
    EXPECT_EQ(refused, 0) << "of " << turnsHad << " turns, the part was busy in " << refused;
    EXPECT_EQ(HexBytes(ReadEeprom(14).substr(0, 8)), "78 00 00 00 2b 1a 4d 3c");
}

}  // namespace
