// Small text helpers shared by the board-file reader and the trace.
#ifndef QZ573SIM_TEXT_UTIL_H
#define QZ573SIM_TEXT_UTIL_H

#include <cstdint>
#include <string>
#include <vector>

namespace qz573sim {

std::string Trim(const std::string& text);
std::string Lower(std::string text);
// Splits at commas and white space; empty pieces are dropped.
std::vector<std::string> SplitList(const std::string& text);
// "0x..." is hex, anything else decimal; the whole text must be the number.
bool ParseNumber(const std::string& text, uint32_t& value);
// "0x1a" style: lower-case hex, no leading zeros, zero as "0x0".
std::string Hex(uint32_t value);

}  // namespace qz573sim

#endif
