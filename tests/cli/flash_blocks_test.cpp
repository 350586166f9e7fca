// Four programs on one board at once, each programming and verifying a
// 16 KiB block of the flash of its own with --offset: each erases (with
// --erase) only its block's sectors and compares only its block, so none
// fails on the bytes the others wrote and the flash keeps all four.
#include <algorithm>
#include <thread>

#include "cli_fixture.h"
#include "eeprom_state.h"
#include "flash_fixture.h"
#include "test_board.h"

using namespace probe_test;

namespace {

const int kBlocks = 4;
const size_t kBlockBytes = 0x4000;

struct BlocksCase {
    const char *name;
    const char *first;  // a command before the four, "" for none
    const char *erase;  // the write's option
};

void PrintTo(const BlocksCase &c, std::ostream *os) { *os << c.name; }

const BlocksCase kCases[] = {
    {"EachErasingItsOwnSectors", "", " --erase"},
    {"OnAFlashErasedBefore", "flash erase", ""},
};

class FourBlocks : public testing::TestWithParam<BlocksCase> {};

TEST_P(FourBlocks, AtOnceAllDoneAndAllKept)
{
    const BlocksCase &c = GetParam();
    UseBoard(EepromBoard());
    WriteFlash(std::string(0x10000, '\x00'));  // programmed all over: nothing is left as it is by chance
    const std::string image = FlashPattern();
    if (*c.first) {
        ConsoleRun run = RunConsole(Words(c.first));
        ASSERT_EQ(run.exitCode, 0) << run.err;
    }
    std::vector<std::thread> programs;
    std::vector<std::vector<long>> exits(kBlocks);
    std::vector<std::string> errors(kBlocks);
    for (int k = 0; k < kBlocks; ++k) {
        const std::string file = TestDir() + "\\block" + std::to_string(k) + ".bin";
        WriteFileBytes(file, image.substr(k * kBlockBytes, kBlockBytes));
        char offset[16];
        snprintf(offset, sizeof offset, "%zx", k * kBlockBytes);
        programs.emplace_back([k, file, offset = std::string(offset), &c, &exits, &errors] {
            for (const std::string &line : {"flash write " + file + " --offset " + offset + c.erase,
                                            "flash verify " + file + " --offset " + offset}) {
                ConsoleRun run = RunConsole(Words(line));
                exits[k].push_back(run.exitCode);
                errors[k] += run.err;
            }
        });
    }
    for (std::thread &program : programs)
        program.join();
    const std::string said = std::string(*c.erase ? u8"擦除FLASH成功\n" : "") + u8"写FLASH完成\n校验FLASH成功\n";
    for (int k = 0; k < kBlocks; ++k) {
        EXPECT_EQ(exits[k], (std::vector<long>{0, 0})) << "block " << k;
        EXPECT_EQ(WithoutCr(errors[k]), said) << "block " << k;
    }
    EXPECT_TRUE(SameBytes(ReadFlash(), image));
    // What reached the library: each program erased and programmed its own
    // block only. (Lines of programs tracing at once may be lost under
    // Wine, so each line found is checked, not that all are there.)
    std::vector<std::string> blockErases, blockWrites;
    for (const char *at : {"0x0", "0x4000", "0x8000", "0xc000"}) {
        blockErases.push_back(std::string("QZ571mEarseFlash(0x0, ") + at + ", 0x4000) = 0x1");
        blockWrites.push_back(std::string("QZ571mWriteFlash(0x0, ") + at + ", buf[16384], 0x4000) = 0x1");
    }
    if (!*c.erase)
        blockErases = {"QZ571mEarseFlash(0x0, 0x0, 0x10000) = 0x1"};  // the command before the four
    for (const std::string &call : TraceCalls("QZ571mEarseFlash"))
        EXPECT_NE(std::find(blockErases.begin(), blockErases.end(), call), blockErases.end()) << call;
    for (const std::string &call : TraceCalls("QZ571mWriteFlash"))
        EXPECT_NE(std::find(blockWrites.begin(), blockWrites.end(), call), blockWrites.end()) << call;
    EXPECT_FALSE(TraceCalls("QZ571mWriteFlash").empty());
}

INSTANTIATE_TEST_SUITE_P(OneBoard, FourBlocks, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BlocksCase> &info) { return std::string(info.param.name); });

}  // namespace
