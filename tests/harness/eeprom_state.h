// The simulated board's EEPROM as a file: the board keeps each chip's 24C02
// in <state_dir>\chipN-eeprom.bin, written through at every change, so a
// test can lay out the cells before the first library call and see what
// actually reached the part afterwards, past the program.
#ifndef PROBE573_TESTS_EEPROM_STATE_H
#define PROBE573_TESTS_EEPROM_STATE_H

#include <string>

namespace probe_test {

// Board file text with chips 0 and 3 and state_dir = TestDir(): `boardKeys`
// go into [board] (e.g. "eeprom_write_ms = 0\n"), `sections` after it
// (e.g. "[faults]\nQZ573mReadI2C = 3\n").
std::string EepromBoard(const std::string &boardKeys = "", const std::string &sections = "");

// TestDir()\chipN-eeprom.bin.
std::string EepromFile(int chip);
// Writes the 256 cells of chip `chip` before the board powers up: cells
// as shipped (0xFF) with `image` laid from cell `at` on.
void WriteEeprom(int chip, const std::string &image, int at = 0);
// The 256 cells as the board holds them now (as shipped while no file exists).
std::string ReadEeprom(int chip);

// "78 00 0a", for checks that print what they compare.
std::string HexBytes(const std::string &bytes);
// The bytes of "78 00 0a" (spaces optional).
std::string BytesFromHex(const std::string &hex);

}  // namespace probe_test

#endif
