// Memories kept in state_dir: written through at every change, read by the
// next process, and a file of the wrong size refused and left alone.
#include <gtest/gtest.h>

#include <vector>

#include "device/qz573dll.h"
#include "harness/process_start.h"
#include "harness/test_board.h"

using namespace probe_test;

namespace {
// Checks that EEPROM and flash contents pass between processes through files in the state folder.
// A test body can run in two processes: the parent sets up the board, then starts the same
// executable filtered to the same test, and the role variable sends the child down its own branch.
// The parent opens the chip once the child has ended, so what it reads back must have come from
// the files. The wrong-size test needs no child, since it plants the files itself before opening
// the chip.
const char* const kRoleVariable = "QZ573SIM_TEST_ROLE";

std::string StateDir() {
    return TestDir() + "\\state";
}

// Runs this same test in a child process that has `role` set; true when it passed.
bool RunChild(const char* role) {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    probe_test::ProgramStart how;
    how.arguments = {std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name()};
    SetEnvironmentVariableA(kRoleVariable, role);
    PROCESS_INFORMATION process = {};
    bool started = probe_test::StartProgram(exe, how, &process);
    SetEnvironmentVariableA(kRoleVariable, nullptr);
    if (!started) {
        ADD_FAILURE() << probe_test::LastStartFailure();
        return false;
    }
    DWORD exitCode = 1;
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode == 0;
}

bool IsRole(const char* role) {
    char value[32];
    DWORD length = GetEnvironmentVariableA(kRoleVariable, value, sizeof value);
    // An unset variable gives length 0; a value too long for the buffer gives the size it needs,
    // so the buffer is read in neither case.
    return length > 0 && length < sizeof value && std::string(value) == role;
}

void OpenChip0() {
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
}
}  // namespace

TEST(Persistence, MemoriesCarryIntoTheNextProcess) {
    if (IsRole("writer")) {  // the child: the board is the parent's, inherited
        OpenChip0();
        for (UCHAR cell = 0; cell < 4; ++cell) ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, cell, cell + 1));
        UCHAR data[4] = {0xDE, 0xAD, 0xBE, 0xEF};
        // With 0 this clears the block protection, without which the flash write fails.
        ASSERT_TRUE(QZ571mLockFlash(0, 0));
        ASSERT_TRUE(QZ571mWriteFlash(0, 0x100, data, 4));
        return;
    }
    UseBoard("state_dir = " + StateDir() + "\neeprom_write_ms = 0\n");
    ASSERT_TRUE(RunChild("writer"));

    EXPECT_EQ(ReadFileBytes(StateDir() + "\\chip0-eeprom.bin").size(), 256u);
    EXPECT_EQ(ReadFileBytes(StateDir() + "\\chip0-flash.bin").size(), 65536u);
    WIN32_FIND_DATAA found;
    HANDLE leftover = FindFirstFileA((StateDir() + "\\*.new").c_str(), &found);
    EXPECT_EQ(leftover, INVALID_HANDLE_VALUE) << "a temporary file was left: " << found.cFileName;
    if (leftover != INVALID_HANDLE_VALUE) FindClose(leftover);

    OpenChip0();
    std::vector<UCHAR> cells(5);
    for (UCHAR cell = 0; cell < 5; ++cell) ASSERT_TRUE(QZ573mReadI2C(0, 0x50, cell, &cells[cell]));
    EXPECT_EQ(cells, (std::vector<UCHAR>{1, 2, 3, 4, 0xFF}));
    std::vector<UCHAR> flash(6);
    // Starts one byte before the written block: 0xFF to 0x104 covers the four bytes and an erased
    // neighbour on each side.
    ASSERT_TRUE(QZ571mReadFlash(0, 0xFF, flash.data(), 6));
    EXPECT_EQ(flash, (std::vector<UCHAR>{0xFF, 0xDE, 0xAD, 0xBE, 0xEF, 0xFF}));
}

TEST(Persistence, AFileOfTheWrongSizeIsRefusedAndLeftAlone) {
    CreateDirectoryA(StateDir().c_str(), nullptr);
    const std::string eepromFile = StateDir() + "\\chip0-eeprom.bin";
    const std::string flashFile = StateDir() + "\\chip0-flash.bin";
    // Zero-filled, so a file loaded by mistake would read 0x00 instead of 0xFF.
    const std::string shortEeprom(100, '\0'), tornFlash(65535, '\0');
    WriteFileBytes(eepromFile, shortEeprom);
    WriteFileBytes(flashFile, tornFlash);
    UseBoard("state_dir = " + StateDir() + "\neeprom_write_ms = 0\n");
    OpenChip0();

    UCHAR cell = 0;
    ASSERT_TRUE(QZ573mReadI2C(0, 0x50, 0, &cell));
    EXPECT_EQ(cell, 0xFF) << "the EEPROM starts as shipped";
    UCHAR byte = 0;
    ASSERT_TRUE(QZ571mReadFlash(0, 0, &byte, 1));
    EXPECT_EQ(byte, 0xFF) << "the flash starts erased";

    ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, 0, 0x12));
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    ASSERT_TRUE(QZ571mEarseFlash(0, 0, 0x10000));
    EXPECT_EQ(ReadFileBytes(eepromFile), shortEeprom) << "changes do not overwrite a refused file";
    EXPECT_EQ(ReadFileBytes(flashFile), tornFlash);

    int notes = 0;
    for (const std::string& line : TraceLines())
        if (line.rfind("# ", 0) == 0 && (line.find("chip0-eeprom.bin has 100 bytes") != std::string::npos ||
                                         line.find("chip0-flash.bin has 65535 bytes") != std::string::npos))
            ++notes;
    EXPECT_EQ(notes, 2) << "one note in the trace for each refused file";
}
