// An EEPROM as its board's maker ships it (eeprom_shipped, or the bytes of
// eeprom_shipped_file): a new board starts with it and loads the identity
// it holds; a board that exists keeps its own cells; a bad value is
// reported and the EEPROM ships blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/qz573dll.h"
#include "harness/test_board.h"

using namespace probe_test;

namespace {

// An identity image: 5730 0573 01 5730, subsystem 0x1234; cells 00 to 1F.
const char kImageList[] =
    "78 00 00 00 30 57 73 05 01 00 00 10 30 57 34 12 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// The binary twin of kImageList: the two must be changed together. Only the first 16 cells are set
// here; the other 16 keep the zeros the string was built with.
std::string ImageBytes() {
    std::string image(32, '\0');
    const unsigned char head[] = {0x78, 0, 0, 0, 0x30, 0x57, 0x73, 0x05, 0x01, 0, 0, 0x10, 0x30, 0x57, 0x34, 0x12};
    image.replace(0, sizeof head, reinterpret_cast<const char*>(head), sizeof head);
    return image;
}

std::string StateDir() {
    return TestDir() + "\\state";
}

// The 256 cells of `chip`'s EEPROM, opened for it; empty when a call failed.
std::string EepromOf(ULONG chip) {
    // Leaves the chip open, which HeaderSubsystem counts on: it opens nothing itself, so the tests
    // call EepromOf first.
    if (QZ573mOpenDevice(chip, 0, 1, 0) == INVALID_HANDLE_VALUE) return "";
    std::string cells(256, '\0');
    for (unsigned cell = 0; cell < 256; ++cell) {
        UCHAR value = 0;
        if (!QZ573mReadI2C(chip, 0x50, static_cast<UCHAR>(cell), &value)) return "";
        cells[cell] = static_cast<char>(value);
    }
    return cells;
}

// The subsystem id in `chip`'s header (0x2E), as the chip loaded it.
unsigned HeaderSubsystem(ULONG chip) {
    UCHAR low = 0, high = 0;
    // A failed read gives 0, which matches neither the image's 0x1234 nor the default 0x0001, so
    // it cannot pass for a loaded identity.
    if (!QZ573mReadConfig(chip, 0x2E, &low) || !QZ573mReadConfig(chip, 0x2F, &high)) return 0;
    // The shift binds tighter than the OR: 0x34 | 0x12 << 8 is 0x1234.
    return low | high << 8;
}

// `first` may hold at most 256 bytes; the unsigned subtraction would wrap for a longer one.
std::string Shipped(const std::string& first) {
    return first + std::string(256 - first.size(), '\xff');
}

std::vector<std::string> Notes() {
    std::vector<std::string> notes;
    for (const std::string& line : TraceLines())
        if (line.rfind("# ", 0) == 0) notes.push_back(line);
    return notes;
}

}  // namespace

TEST(ShippedEeprom, ANewBoardStartsWithItAndLoadsItsIdentity) {
    // The literal becomes a std::string up to its first zero byte, so the bytes chosen here must
    // not include 00.
    WriteFileBytes(TestDir() + "\\chip1.bin", "\x01\x02\x03");
    UseBoard(std::string("[board]\nchips = 0, 1\neeprom_write_ms = 0\nstate_dir = state\n") +
             "[chip0]\neeprom_shipped = " + kImageList + "\n[chip1]\neeprom_shipped_file = chip1.bin\n");

    EXPECT_EQ(EepromOf(0), Shipped(ImageBytes()));
    EXPECT_EQ(HeaderSubsystem(0), 0x1234u) << "the identity loaded at power-up";
    EXPECT_EQ(EepromOf(1), Shipped("\x01\x02\x03")) << "the file's bytes, relative to the board file";
    EXPECT_EQ(HeaderSubsystem(1), 0x0001u) << "no image: the default identity";
    EXPECT_EQ(ReadFileBytes(StateDir() + "\\chip0-eeprom.bin"), Shipped(ImageBytes()));
    EXPECT_EQ(Notes(), std::vector<std::string>{});
}

TEST(ShippedEeprom, ABoardThatExistsKeepsItsOwnCells) {
    CreateDirectoryA(StateDir().c_str(), nullptr);
    // 0x5A is neither the blank 0xFF nor a byte of the image, so a cell taken from either would
    // show.
    const std::string own(256, '\x5a');
    WriteFileBytes(StateDir() + "\\chip0-eeprom.bin", own);
    UseBoard(std::string("[board]\neeprom_write_ms = 0\nstate_dir = state\n[chip0]\neeprom_shipped = ") + kImageList +
             "\n");

    EXPECT_EQ(EepromOf(0), own);
    ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, 0x40, 0x11));
    std::string written = own;
    written[0x40] = 0x11;
    // The whole file is compared: the written cell must have reached it and the other 255 must be
    // as they were.
    EXPECT_EQ(ReadFileBytes(StateDir() + "\\chip0-eeprom.bin"), written);
}

TEST(ShippedEeprom, ABoardOfTheProcessOwnStartsWithIt) {
    // With no state_dir, there is no state file to look at; only the chip's answers are checked.
    UseBoard(std::string("[board]\neeprom_write_ms = 0\n[chip0]\neeprom_shipped = ") + kImageList + "\n");
    EXPECT_EQ(EepromOf(0), Shipped(ImageBytes()));
    EXPECT_EQ(HeaderSubsystem(0), 0x1234u);
}

TEST(ShippedEeprom, ABadValueIsReportedAndTheEepromShipsBlank) {
    WriteFileBytes(TestDir() + "\\empty.bin", "");
    // One byte more than the 256 cells; tooMany does the same for the list form with 257 values.
    WriteFileBytes(TestDir() + "\\long.bin", std::string(257, '\0'));
    std::string tooMany;
    for (int i = 0; i < 257; ++i) tooMany += "00 ";
    const std::vector<std::string> bad = {
        "eeprom_shipped = 78 0g",       "eeprom_shipped = 78 100",       "eeprom_shipped =",
        "eeprom_shipped = " + tooMany,  "eeprom_shipped_file = none.bin", "eeprom_shipped_file = empty.bin",
        "eeprom_shipped_file = long.bin", "eeprom_shipped_file =",
    };
    std::string sections;
    // Entry i of `bad` goes to [chip i], so one index ties together the value, the chip and its
    // note.
    for (size_t i = 0; i < bad.size(); ++i) sections += "[chip" + std::to_string(i) + "]\n" + bad[i] + "\n";
    // The chips line names eight chips and must grow with `bad`.
    UseBoard("[board]\nchips = 0 1 2 3 4 5 6 7\neeprom_write_ms = 0\nstate_dir = state\n" + sections);

    for (ULONG chip = 0; chip < bad.size(); ++chip) EXPECT_EQ(EepromOf(chip), std::string(256, '\xff')) << bad[chip];
    std::vector<std::string> notes = Notes();
    // An ASSERT, because the loop below indexes notes by the same i.
    ASSERT_EQ(notes.size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i) {
        // The key is the text up to the first space: "eeprom_shipped = 78 0g" gives
        // "eeprom_shipped". The notes are expected in chip order.
        std::string key = bad[i].substr(0, bad[i].find(' '));
        EXPECT_NE(notes[i].find("ignored [chip" + std::to_string(i) + "] " + key), std::string::npos) << notes[i];
    }
}
