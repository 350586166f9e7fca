/*
 * Builds the text of a test board and reads or writes the files that hold its chips' EEPROM cells,
 * with hex helpers for laying out and comparing such bytes.
 */
#include "eeprom_state.h"

#include <cstdio>

#include "test_board.h"

namespace probe_test {

std::string EepromBoard(const std::string &boardKeys, const std::string &sections)
{
    return "[board]\nchips = 0, 3\nstate_dir = " + TestDir() + "\n" + boardKeys + sections;
}

std::string EepromFile(int chip)
{
    return TestDir() + "\\chip" + std::to_string(chip) + "-eeprom.bin";
}

void WriteEeprom(int chip, const std::string &image, int at)
{
    std::string cells(256, '\xff');
    // replace lengthens the string when the image runs past the end, and resize cuts it back: 10
    // bytes at 250 give 260, then 256.
    cells.replace((size_t)at, image.size(), image);
    cells.resize(256);
    WriteFileBytes(EepromFile(chip), cells);
}

std::string ReadEeprom(int chip)
{
    // No file yet: the board has not written the part, which is as shipped.
    return FileExists(EepromFile(chip)) ? ReadFileBytes(EepromFile(chip)) : std::string(256, '\xff');
}

std::string HexBytes(const std::string &bytes)
{
    std::string text;
    // Taken as unsigned, since a negative char would widen to ffffffff under %02x.
    for (unsigned char byte : bytes) {
        char two[4];
        std::snprintf(two, sizeof two, "%02x", byte);
        if (!text.empty())
            text += ' ';
        text += two;
    }
    return text;
}

std::string BytesFromHex(const std::string &hex)
{
    std::string bytes, digits;
    for (char c : hex) {
        if (c == ' ')
            continue;
        digits += c;
        // Digits become a byte in pairs; an odd one left at the end is dropped.
        if (digits.size() == 2) {
            bytes += (char)std::stoi(digits, nullptr, 16);
            digits.clear();
        }
    }
    return bytes;
}

}  // namespace probe_test
