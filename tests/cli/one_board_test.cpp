// qz573.exe and PROBE573 on one board: what one command leaves, the next
// finds (a production script of one command per step), PROBE573 open
// beside qz573 sees its writes and loses none of its own, and a command
// killed in the middle of its burn leaves every cell old or new (a flash
// write killed part-way what the part had programmed by then), and
// programs writing the EEPROM at once wait for each other's write cycles,
// taking turns, but not for good for one stopped in its turn.
#include <windows.h>

#include <cstdio>
#include <thread>

#include "cli_fixture.h"
#include "core/eeprom.h"
#include "eeprom_state.h"
#include "flash_fixture.h"
#include "process_start.h"
#include "program_run.h"
#include "ui/resource_ids.h"
#include "test_board.h"

using namespace probe_test;

namespace {
// The identity image of 1A2B 3C4D 05 6E7F 9A8B.
const char kImage[] = "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a"
                      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
const char kIdentityWrite[] = "identity write 1a2b 3c4d 5 6e7f 9a8b";

struct Step {
    const char *line;
    long exitCode;
    const char *out;
    const char *err;
};

// Each step a command of its own, on the board the steps before left.
void RunSteps(const std::vector<Step> &steps)
{
    for (const Step &step : steps) {
        SCOPED_TRACE(step.line);
        ConsoleRun run = RunOnBoard(step.line);
        EXPECT_EQ(run.exitCode, step.exitCode);
        EXPECT_EQ(WithoutCr(run.out), step.out);
        EXPECT_EQ(WithoutCr(run.err), step.err);
    }
}

// `text` `times` times over.
std::string Repeated(const std::string &text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// qz573 started with the command line `line` in the test's folder, on the
// board in use, left running; false when it could not be started.
bool StartInTestDir(const std::string &line, PROCESS_INFORMATION *process)
{
    ProgramStart how;
    how.arguments = Words(line);
    how.folder = TestDir();
    how.flags = CREATE_NO_WINDOW;
    return StartProgram(ConsoleExe(), how, process);
}

// Types `text` over what the field holds, as a user selecting it all would.
void Fill(HWND dialog, int id, const std::string &text)
{
    PostMessageA(GetDlgItem(dialog, id), EM_SETSEL, 0, -1);
    ProgramRun::Type(dialog, id, text);
}
}  // namespace

TEST(OneBoard, WhatACommandLeavesTheNextFinds)
{
    WriteFileBytes(TestDir() + "\\image.bin", FlashPattern(512));
    RunSteps({{"flash erase", 0, "", u8"擦除FLASH成功\n"},
              {"flash write {dir}\\image.bin", 0, "", u8"写FLASH完成\n"},
              {"io write 10 5a", 0, "", u8"写数据成功!\n"},
              {"io read 10", 0, "5A\n", ""},
              {"config write 40 a5", 0, "", u8"写数据成功!\n"},
              {"config read 40", 0, "A5\n", ""},
              {"io write f1 00", 0, "", u8"写数据成功!\n"},
              {"io read f1", 0, "00\n", ""}});
    EXPECT_TRUE(SameBytes(ReadFlash(), FlashPattern(512) + ErasedFlash().substr(512)));
}

TEST(OneBoard, Probe573OpenBesideQz573SeesItsWritesAndKeepsItsOwn)
{
    WriteFileBytes(TestDir() + "\\image.bin", FlashPattern(4096));
    ProgramRun probe;
    HWND main = probe.StartShipped(EepromBoard("eeprom_write_ms = 0\n"), true);
    ASSERT_TRUE(main);
    // PROBE573 writes a cell, qz573 burns the identity and programs the flash meanwhile.
    ProgramRun::Click(main, IDC_I2C_WRITE);
    Fill(main, IDC_I2C_ADDR, "80");
    Fill(main, IDC_I2C_DATA, "5a");
    ProgramRun::Click(main, IDC_I2C_GO);
    EXPECT_EQ(probe.ExpectBox().text, u8"写数据成功!");
    RunSteps({{kIdentityWrite, 0, "", u8"写EEPROM完成\n"},
              {"flash write {dir}\\image.bin --erase", 0, "", u8"擦除FLASH成功\n写FLASH完成\n"}});

    // PROBE573 reads what qz573 burnt, qz573 what PROBE573 wrote.
    ProgramRun::Click(main, IDC_I2C_READ);
    Fill(main, IDC_I2C_ADDR, "4");
    ProgramRun::Click(main, IDC_I2C_GO);
    EXPECT_TRUE(ProgramRun::WaitForText(main, IDC_I2C_DATA, "2B")) << "the identity's vendor, low byte";
    RunSteps({{"eeprom read 80", 0, "5A\n", ""}, {"identity show", 0, "VID 1A2B\nDID 3C4D\nRID 05\nSVID 6E7F\nSID 9A8B\n", ""}});
    EXPECT_EQ(HexBytes(ReadEeprom(0).substr(0, 32)), HexBytes(BytesFromHex(kImage)));
    EXPECT_TRUE(SameBytes(ReadFlash(), FlashPattern(4096) + ErasedFlash().substr(4096)));
    probe.Kill();
}

// Scripts writing cells of one chip at once, each command a program of its
// own, perhaps with burns of the identity image beside them: a write or
// read that finds the part busy with another program's cycle waits for
// it, so no command fails and every cell holds what was written to it.
struct AtOnceCase {
    const char *name;
    int writers;  // each writes 16 cells of its own, a command a cell
    int burns;    // identity writes, one after another, beside them
};

void PrintTo(const AtOnceCase &c, std::ostream *os) { *os << c.name; }

const AtOnceCase kAtOnce[] = {
    {"EightWriters", 8, 0},
    {"ABurnBesideAWriter", 1, 3},
    // Nine programs at the part: a burn's 33 writes wait among the eight
    // writers' as theirs do.
    {"EightWritersAndABurn", 8, 2},
};

class AtOnce : public testing::TestWithParam<AtOnceCase> {};

TEST_P(AtOnce, ProgramsWritingTheEepromWaitForEachOther)
{
    const AtOnceCase &c = GetParam();
    const int kCellsEach = 16;
    UseBoard(EepromBoard());
    std::vector<std::thread> scripts;
    std::vector<std::vector<long>> exits(c.writers + 1);
    std::vector<std::string> errors(c.writers + 1);
    for (int k = 0; k < c.writers; ++k)
        scripts.emplace_back([k, &exits, &errors] {
            for (int i = 0; i < kCellsEach; ++i) {
                int cell = 0x40 + k * kCellsEach + i;
                char line[32];
                snprintf(line, sizeof line, "eeprom write %02x %02x", cell, cell ^ 0xA5);
                ConsoleRun run = RunConsole(Words(line));
                exits[k].push_back(run.exitCode);
                errors[k] += run.err;
            }
        });
    scripts.emplace_back([&c, &exits, &errors] {
        for (int i = 0; i < c.burns; ++i) {
            ConsoleRun run = RunConsole(Words(kIdentityWrite));
            exits[c.writers].push_back(run.exitCode);
            errors[c.writers] += run.err;
        }
    });
    for (std::thread &script : scripts)
        script.join();
    for (int k = 0; k < c.writers; ++k) {
        EXPECT_EQ(exits[k], std::vector<long>(kCellsEach, 0)) << "writer " << k;
        EXPECT_EQ(WithoutCr(errors[k]), Repeated(u8"写数据成功!\n", kCellsEach)) << "writer " << k;
    }
    EXPECT_EQ(exits[c.writers], std::vector<long>(c.burns, 0)) << "the burns";
    EXPECT_EQ(WithoutCr(errors[c.writers]), Repeated(u8"写EEPROM完成\n", c.burns)) << "the burns";
    std::string cells = ReadEeprom(0);
    ASSERT_EQ(cells.size(), 256u);
    if (c.burns > 0) {
        EXPECT_EQ(HexBytes(cells.substr(0, 32)), HexBytes(BytesFromHex(kImage)));
    }
    for (int cell = 0x40; cell < 0x40 + c.writers * kCellsEach; ++cell)
        EXPECT_EQ((unsigned char)cells[cell], cell ^ 0xA5) << "cell " << cell;
}

INSTANTIATE_TEST_SUITE_P(OneBoard, AtOnce, testing::ValuesIn(kAtOnce),
                         [](const testing::TestParamInfo<AtOnceCase> &info) { return std::string(info.param.name); });

// A program stopped in its turn at the EEPROM (held in a debugger, say)
// holds the others up only for a while: they go on without their turn.
// Chip 15, which no other test's program uses, so that those beside in the
// same Wine prefix are not held up.
TEST(OneBoard, AProgramStoppedInItsTurnHoldsUpNobodyForGood)
{
    UseBoard("[board]\nchips = 15\nstate_dir = " + TestDir() + "\n");
    HANDLE turns = EepromTurnsOf(15);
    ASSERT_TRUE(turns);
    ASSERT_EQ(WaitForSingleObject(turns, 5000), WAIT_OBJECT_0) << "this test in the turn";
    ConsoleRun write = RunConsole(Words("-d 15 eeprom write 7 5a"));
    ConsoleRun read = RunConsole(Words("-d 15 eeprom read 7"));
    ReleaseMutex(turns);
    CloseHandle(turns);
    EXPECT_EQ(write.exitCode, 0);
    EXPECT_EQ(WithoutCr(write.err), u8"写数据成功!\n");
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(WithoutCr(read.out), "5A\n");
}

TEST(OneBoard, ABurnKilledHalfWayLeavesEveryCellOldOrNew)
{
    WriteEeprom(0, std::string(256, '\xCC'));
    UseBoard(EepromBoard("timing = datasheet\n"));
    PROCESS_INFORMATION burn = {};
    ASSERT_TRUE(StartInTestDir(kIdentityWrite, &burn)) << LastStartFailure();
    // Killed after some of its 32 writes, well before the last.
    bool started = false;
    for (int i = 0; i < 3000 && !started; ++i, Sleep(5))
        started = TraceCalls("QZ573mWriteI2C").size() >= 4;
    EndProgram(&burn, 0);
    ASSERT_TRUE(started) << "the burn never got going";

    // Each cell as before or as one of the burn's writes left it: the image's
    // byte, or for cell 0 the 0xFF that keeps a half-burnt image from loading.
    std::string cells = ReadEeprom(0), image = BytesFromHex(kImage);
    ASSERT_EQ(cells.size(), 256u);
    size_t written = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        bool old = cells[i] == '\xCC';
        bool burnt = i < image.size() && (cells[i] == image[i] || (i == 0 && cells[i] == '\xFF'));
        EXPECT_TRUE(old || burnt) << "cell " << i << " is " << HexBytes(cells.substr(i, 1));
        written += !old;
    }
    EXPECT_GE(written, 4u) << "the burn's first writes are there";
    // The board goes on: the burn again, to its end.
    RunSteps({{kIdentityWrite, 0, "", u8"写EEPROM完成\n"}});
    EXPECT_EQ(HexBytes(ReadEeprom(0).substr(0, 32)), HexBytes(image));
}

// A flash write killed part-way leaves what the part holds by then: the
// old bytes outside the erased sectors, the image's bytes up to where it
// stopped, 0xFF after; the next verify names that first byte not written.
TEST(OneBoard, AFlashWriteKilledHalfWayLeavesWhatThePartProgrammed)
{
    const size_t at = 0x4000, size = 0x8000;
    std::string image(size, '\0');
    for (size_t i = 0; i < size; ++i)
        image[i] = (char)((i * 7 + (i >> 8) * 13) % 0xFF);  // never 0xFF: each byte written shows
    WriteFileBytes(TestDir() + "\\image.bin", image);
    const std::string old(kFlashBytes, '\x5A');
    WriteFlash(old);
    UseBoard(EepromBoard("timing = datasheet\n"));
    PROCESS_INFORMATION write = {};
    ASSERT_TRUE(StartInTestDir("flash write image.bin --offset 4000 --erase", &write)) << LastStartFailure();
    // Killed as soon as programming shows, half a second before its end.
    bool started = false;
    for (int i = 0; i < 3000 && !started; ++i, Sleep(2))
        started = ReadFlash()[at] == image[0];
    EndProgram(&write, 0);
    ASSERT_TRUE(started) << "the write never got going";

    std::string flash = ReadFlash();
    ASSERT_EQ(flash.size(), kFlashBytes);
    size_t written = 0;
    while (written < size && flash[at + written] == image[written])
        ++written;
    ASSERT_LT(written, size) << "killed too late to tell";
    std::string expected = old;
    expected.replace(at, size, image.substr(0, written) + std::string(size - written, '\xFF'));
    EXPECT_TRUE(SameBytes(flash, expected));

    char failed[128];
    std::snprintf(failed, sizeof failed, u8"校验FLASH失败,地址%04lX: 应为%02X,读出FF,共%lu个字节不同\n", (unsigned long)(at + written),
                  (unsigned)(unsigned char)image[written], (unsigned long)(size - written));
    RunSteps({{"flash verify {dir}\\image.bin --offset 4000", 1, "", failed}});
}

// 在线烧写's burn killed part-way (the program ended from outside, the
// machine lost power): the chip finds no image at its next start, never
// the new VID beside the old SID, and qz573 says there is none.
TEST(OneBoard, AWindowBurnKilledHalfWayLeavesNoImageToLoad)
{
    WriteEeprom(0, BytesFromHex(kImage));
    ProgramRun probe;
    HWND main = probe.StartShipped(EepromBoard(), true);
    ASSERT_TRUE(main);
    ProgramRun::Click(main, IDC_IDENTITY);
    HWND identity = probe.WaitForWindow(u8"在线烧写");
    ASSERT_TRUE(identity);
    ASSERT_TRUE(ProgramRun::WaitForText(identity, IDC_ID_SID, "9A8B"));
    Fill(identity, IDC_ID_SID, "1003");
    ProgramRun::Click(identity, IDC_ID_BURN);
    // Each write is followed by a pause of 20 ms: there is time to stop it.
    bool started = false;
    for (int i = 0; i < 3000 && !started; ++i, Sleep(2))
        started = TraceCalls("QZ573mWriteI2C").size() >= 6;
    probe.Kill();
    ASSERT_TRUE(started) << "the burn never got going";
    EXPECT_LT(TraceCalls("QZ573mWriteI2C").size(), 33u) << "killed too late to tell";

    EXPECT_EQ((unsigned char)ReadEeprom(0)[0], 0xFF) << "cell 0 holds no mark";
    RunSteps({{"identity show", 1, "", u8"EEPROM中没有标识映像\n"}});
    ConsoleRun info = RunOnBoard("info");
    EXPECT_NE(WithoutCr(info.out).find("VID 5730\nDID 0573\nRID 01\nSVID 5730\nSID 0001\n"), std::string::npos)
        << "the chip's own identity, not half of either image:\n"
        << info.out;
}
