// The README's production batch file, run end to end by the system's
// command interpreter on the simulated board: it checks its arguments
// before anything is burned, reads only qz573's exit codes, and names and
// counts the chips that fail, exiting with 1 then; a library qz573 cannot
// use stops it at once.
#include <windows.h>

#include "cli_fixture.h"
#include "eeprom_state.h"
#include "flash_fixture.h"
#include "program_run.h"
#include "test_board.h"
#include "win_text.h"

using namespace probe_test;

namespace {

// The ```bat block of the README's production batch file.
std::string BatchFileOfTheReadme()
{
    std::string readme = ReadFileBytes(SourceFile("README.md"));
    size_t section = readme.find("### A production batch file");
    size_t start = readme.find("```bat\n", section);
    size_t end = readme.find("```\n", start + 7);
    if (section == std::string::npos || start == std::string::npos || end == std::string::npos)
        return "";
    std::string batch;
    for (char c : readme.substr(start + 7, end - start - 7))
        batch += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return batch;
}

struct BatchCase {
    const char *name;
    const char *boards;     // boards.txt, lines ended by \n
    size_t imageSize;       // image.bin, a pattern
    const char *arguments;  // after burn.bat
    long exitCode;
    const char *out;        // stdout, lines ended by \n
    std::vector<int> programmed;  // the chips burned and programmed
    const char *err = "";         // what qz573 said on stderr
    bool demo = true;             // BURN_DEMO=yes: the simulated board taken
};

void PrintTo(const BatchCase &c, std::ostream *os) { *os << c.name; }

// A log's lines, each ended by CR LF.
std::vector<std::string> LogLines(const std::string &log)
{
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = log.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(log.substr(at, end - at));
    return lines;
}

const char kImageAndList[] = "image.bin boards.txt";

const BatchCase kCases[] = {
    {"TwoChips", "0 1000\n3 1003\n", 700, kImageAndList, 0,
     "chip 0: SID 1000, image.bin programmed and verified\nchip 3: SID 1003, image.bin programmed and verified\n"
     "0 chip(s) failed\n",
     {0, 3}},
    // The chip that is not there is named and counted; the others are burned.
    {"AMissingChip", "0 1000\n5 1005\n3 1003\n", 700, kImageAndList, 1,
     "chip 0: SID 1000, image.bin programmed and verified\nchip 5: identity not burned, see chip-5.json\n"
     "chip 3: SID 1003, image.bin programmed and verified\n1 chip(s) failed\n",
     {0, 3}, u8"无法打开设备5,请确保设备已经插入\n"},
    // However many fail, the exit code says only that some did: 2 is the batch's usage error.
    {"TwoMissingChips", "5 1005\n0 1000\n6 1006\n", 700, kImageAndList, 1,
     "chip 5: identity not burned, see chip-5.json\nchip 0: SID 1000, image.bin programmed and verified\n"
     "chip 6: identity not burned, see chip-6.json\n2 chip(s) failed\n",
     {0}, u8"无法打开设备5,请确保设备已经插入\n无法打开设备6,请确保设备已经插入\n"},
    {"AnEmptyImage", "0 1000\n", 0, kImageAndList, 2, "image.bin: the image is empty\n", {}},
    {"AnImageLargerThanTheFlash", "0 1000\n", 0x10001, kImageAndList, 2,
     "image.bin: the image is larger than the flash\n", {}},
    {"NoImage", "0 1000\n", 700, "missing.bin boards.txt", 2, "missing.bin: no such image\n", {}},
    {"NoList", "0 1000\n", 700, "image.bin missing.txt", 2, "missing.txt: no such list of boards\n", {}},
    {"NoArguments", "0 1000\n", 700, "", 2, "usage: burn.bat IMAGE BOARDS\n", {}},
    // A bad line anywhere in the list stops the batch before the first burn.
    {"ABadSubsystemIdOnTheLastLine", "0 1000\n3 10z3\n", 700, kImageAndList, 2, "10z3: not a subsystem id\n", {}},
    // The first bad line is the one named.
    {"TwoBadLines", "0 10z0\n16 1000\n", 700, kImageAndList, 2, "10z0: not a subsystem id\n", {}},
    {"ASubsystemIdTooLong", "0 10000\n", 700, kImageAndList, 2, "10000: not a subsystem id\n", {}},
    {"ALineWithoutASubsystemId", "0 1000\n3\n", 700, kImageAndList, 2, "chip 3: no subsystem id\n", {}},
    {"ADeviceNumberPastTheLast", "16 1000\n", 700, kImageAndList, 2, "16: not a device number\n", {}},
    // At a station the simulated board stops the batch at its first chip
    // with qz573's message, and nothing reaches the board.
    {"TheSimulatedBoardAtAStation", "0 1000\n3 1003\n", 700, kImageAndList, 3,
     "chip 0: qz573 cannot use the device library, stopped\n", {},
     u8"加载的QZ573DLL.DLL是模拟评估板, 不是厂商的库: {library}\n", false},
};

class BatchFile : public testing::TestWithParam<BatchCase> {};

TEST_P(BatchFile, BurnsOnlyWhenItsArgumentsAreGood)
{
    const BatchCase &c = GetParam();
    UseBoard(EepromBoard());
    std::string batch = BatchFileOfTheReadme();
    ASSERT_NE(batch, "") << "no batch file in the README";
    WriteFileBytes(TestDir() + "\\burn.bat", batch);
    WriteFileBytes(TestDir() + "\\boards.txt", c.boards);
    WriteFileBytes(TestDir() + "\\image.bin", FlashPattern(c.imageSize));

    // qz573 found on the PATH, as on a line's station.
    char path[32768] = "";
    GetEnvironmentVariableA("PATH", path, sizeof path);
    SetEnvironmentVariableA("PATH", (BinDir() + ";" + path).c_str());
    SetEnvironmentVariableA("BURN_DEMO", c.demo ? "yes" : nullptr);
    std::vector<std::string> arguments = {"/c", "burn.bat"};
    for (const std::string &word : Words(c.arguments))
        arguments.push_back(word);
    ConsoleRun run = RunConsole(arguments, "C:\\windows\\system32\\cmd.exe", TestDir(), 120000);
    SetEnvironmentVariableA("PATH", path);
    SetEnvironmentVariableA("BURN_DEMO", nullptr);

    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(WithoutCr(run.out), c.out);
    std::string err = c.err;
    for (size_t at; (at = err.find("{library}")) != std::string::npos;)
        err.replace(at, 9, Utf8FromGbk(SimulatorLibrary()));
    EXPECT_EQ(WithoutCr(run.err), err);
    if (c.programmed.empty()) {
        EXPECT_TRUE(TraceLines().empty()) << "the board was touched";
        return;
    }
    // A chip that failed has its reason and code in its log too.
    const std::string out = c.out;
    for (size_t at = out.find("identity not burned"); at != std::string::npos; at = out.find("identity not burned", at + 1)) {
        const std::string chip = out.substr(out.rfind("chip ", at) + 5, 1);
        std::string log = ReadFileBytes(TestDir() + "\\chip-" + chip + ".json");
        EXPECT_NE(log.find("{\"command\":\"identity write\",\"chip\":" + chip + ",\"ok\":false,"), std::string::npos) << log;
        EXPECT_NE(log.find("\"code\":\"open-failed\""), std::string::npos) << log;
    }
    for (int chip : c.programmed) {
        EXPECT_TRUE(SameBytes(ReadFlash(chip), FlashPattern(700) + std::string(0x10000 - 700, '\xff'))) << chip;
        // The chip's log: each command's object, a line each.
        std::vector<std::string> log = LogLines(ReadFileBytes(TestDir() + "\\chip-" + std::to_string(chip) + ".json"));
        ASSERT_EQ(log.size(), 3u) << chip;
        const char *const commands[] = {"identity write", "flash write", "selftest"};
        for (size_t i = 0; i < log.size(); ++i) {
            std::string passed = "{\"command\":\"" + std::string(commands[i]) + "\",\"chip\":" + std::to_string(chip) + ",\"ok\":true,";
            EXPECT_EQ(log[i].substr(0, passed.size()), passed) << log[i];
        }
        EXPECT_EQ(HexBytes(ReadEeprom(chip).substr(0x0E, 2)), chip == 0 ? "00 10" : "03 10") << "the SID burned";
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, BatchFile, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BatchCase> &info) { return std::string(info.param.name); });

}  // namespace
