// The EEPROM and flash operations the windows and qz573 share, called with
// ranges that end past their part: each is refused before any call reaches
// the board, and one that ends on the part's last byte is not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/chip.h"
#include "core/eeprom.h"
#include "core/flash.h"
#include "folder_tree.h"
#include "test_board.h"
#include "win_text.h"

using namespace probe_test;

namespace {

// The board calls of the parts themselves: the I2C transfers and every
// flash and SPI call.
std::vector<std::string> PartCalls()
{
    // The opening calls match none of the prefixes, so the open made in SetUp does not count.
    // Lines come out grouped by prefix and not in the order of the calls, which is enough to test
    // for an empty list.
    std::vector<std::string> calls;
    for (const char *prefix : {"QZ573mReadI2C", "QZ573mWriteI2C", "QZ571m", "QZ573StreamSPI"})
        for (const std::string &line : TraceCalls(prefix))
            calls.push_back(line);
    return calls;
}

class PartRanges : public testing::Test {
protected:
    void SetUp() override
    {
        UseBoard("[board]\neeprom_write_ms = 0\n");
        ASSERT_TRUE(OpenChip(0));
        // The shared operations take the chip as an argument, so its number is set by hand to the
        // one just opened.
        chip.device = 0;
    }

    Chip chip = {};
    // Large enough that a range wrongly let through would, apart from the count that wraps, still
    // stay inside the buffer and show as a failed check.
    UCHAR bytes[FLASH_SIZE + 0x100] = {};  // more than any part holds
};

struct RefusalCase {
    const char *name;
    // Makes the call; true when it was refused as it must be.
    std::function<bool(const Chip &, UCHAR *)> refused;
};

TEST_F(PartRanges, ARangePastThePartsEndReachesNoPart)
{
    const std::wstring target = WideFromUtf8(TestDir() + "\\dump.bin");
    // In the wrapping case 0x10 + 0xFFFFFFF8 is 0x8 in 32 bits, which looks like an end inside the
    // part. A check that merely adds start and count would let it through.
    const RefusalCase cases[] = {
        {"EEPROM read, past the end",
         [](const Chip &c, UCHAR *b) {
             // 0xF0 + 0x20 ends at 0x110, and the cell reported is 0x100, the first one outside.
             // Starting from 0 shows that the call did set it.
             ULONG failed = 0;
             return !ReadEepromCells(c, 0xF0, b, 0x20, &failed) && failed == 0x100;
         }},
        {"EEPROM read, from past the end",
         [](const Chip &c, UCHAR *b) {
             // When the start is itself outside, the cell reported is the start and not the part's
             // end.
             ULONG failed = 0;
             return !ReadEepromCells(c, 0x300, b, 1, &failed) && failed == 0x300;
         }},
        {"EEPROM read, a count that wraps",
         [](const Chip &c, UCHAR *b) { return !ReadEepromCells(c, 0x10, b, 0xFFFFFFF8UL, NULL); }},
        {"EEPROM write of cell 100",
         [](const Chip &c, UCHAR *) { return !WriteEepromCell(c, 0x100, 0x5A, EEPROM_NO_WAIT); }},
        {"EEPROM burn, past the end",
         [](const Chip &c, UCHAR *b) {
             // The cells 0xF0 to 0xFF would fit, yet they are not burned either: the range is
             // refused as a whole, as the empty trace below confirms.
             EepromBurn burn = BurnEepromRange(c, 0xF0, b, 0x20, EEPROM_NO_WAIT, NULL);
             return burn.outcome == EEPROM_BURN_WRITE_FAILED && burn.cell == 0x100;
         }},
        {"EEPROM burn from cell 0, one cell too many",
         [](const Chip &c, UCHAR *b) {
             EepromBurn burn = BurnEeprom(c, b, EEPROM_SIZE + 1, EEPROM_NO_WAIT, NULL);
             return burn.outcome == EEPROM_BURN_WRITE_FAILED && burn.cell == 0x100;
         }},
        {"flash read, past the end",
         [](const Chip &c, UCHAR *b) { return !ReadFlashRange(c, 0xFF00, b, 0x200, NULL); }},
        {"flash read, from past the end",
         [](const Chip &c, UCHAR *b) { return !ReadFlashRange(c, 0x10100, b, 0x100, NULL); }},
        {"flash verify, past the end",
         [](const Chip &c, UCHAR *b) {
             // The first byte is the part's last and the second lies outside. The answer is a
             // failed read and not a difference, since nothing was compared.
             ByteDifference difference = {};
             return VerifyFlash(c, 0xFFFF, b, 2, &difference, NULL) == FLASH_READ_FAILED;
         }},
        {"flash program, past the end",
         [](const Chip &c, UCHAR *b) {
             // 0x8000 + 0x8001 is 0x10001, a single byte too many.
             ByteDifference difference = {};
             return ProgramFlash(c, 0x8000, b, 0x8001, &difference) == FLASH_WRITE_FAILED;
         }},
        {"flash erase, past the end",
         [](const Chip &c, UCHAR *) { return EraseFlashSectors(c, 0xF000, 0x2000) == FLASH_ERASE_REFUSED; }},
        {"flash dump, past the end",
         [&](const Chip &c, UCHAR *) {
             return DumpFlashToFile(c, 0x100, FLASH_SIZE, target.c_str(), NULL) == FLASH_DUMP_READ_FAILED;
         }},
    };
    for (const RefusalCase &c : cases)
        EXPECT_TRUE(c.refused(chip, bytes)) << c.name;
    EXPECT_EQ(PartCalls(), std::vector<std::string>()) << "no call reached a part";
    // The dump must check its range before it creates the file, or a refused call would leave an
    // empty one behind.
    EXPECT_EQ(GetFileAttributesW(target.c_str()), INVALID_FILE_ATTRIBUTES) << "the dump made no file";
}

TEST_F(PartRanges, ARangeToThePartsLastByteIsMade)
{
    ULONG failed = 0;
    // 0xF0 + 0x10 is exactly 0x100, so the last cell read is 0xFF. An end equal to the size is
    // still in range.
    EXPECT_TRUE(ReadEepromCells(chip, 0xF0, bytes, 0x10, &failed));
    EXPECT_TRUE(WriteEepromCell(chip, 0xFF, 0x5A, EEPROM_NO_WAIT));
    EXPECT_TRUE(ReadFlashRange(chip, 0xFF00, bytes, 0x100, NULL));
    // The EEPROM is read cell by cell, so 0x10 cells make 0x10 transfers, while the 0x100 flash
    // bytes below take a single call.
    EXPECT_EQ(TraceCalls("QZ573mReadI2C").size(), 0x10u);
    ASSERT_EQ(TraceCalls("QZ573mWriteI2C").size(), 1u);
    EXPECT_EQ(TraceCalls("QZ573mWriteI2C")[0].rfind("QZ573mWriteI2C(0x0, 0x50, 0xff, 0x5a) = ", 0), 0u)
        << TraceCalls("QZ573mWriteI2C")[0];
    EXPECT_EQ(TraceCalls("QZ571mReadFlash").size(), 1u);
}

}  // namespace
