/*
 * Cleans, splits and converts the short texts of settings and traces, holding no state between
 * calls. ParseNumber builds on Trim and Lower, so blanks around a number and upper-case digits are
 * accepted. Characters go to the ctype functions as unsigned char, since a negative char would be
 * undefined there.
 */
#include "sim/text_util.h"

#include <cctype>
#include <cstdio>

namespace qz573sim {

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == ',' || std::isspace(static_cast<unsigned char>(c))) {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

// On a refusal `value` keeps what the caller had in it. A sign is no digit, so "-1" is refused,
// and so is a bare "0x", which is read as decimal.
bool ParseNumber(const std::string& text, uint32_t& value) {
    std::string t = Lower(Trim(text));
    int base = 10;
    if (t.size() > 2 && t[0] == '0' && t[1] == 'x') {
        base = 16;
        t = t.substr(2);
    }
    // The cap keeps the 64-bit sum from overflowing; 9999999999 passes here and fails the range
    // check below. Leading zeros count as digits.
    if (t.empty() || t.size() > (base == 16 ? 8u : 10u)) return false;
    uint64_t v = 0;
    for (char c : t) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else return false;
        v = v * base + digit;
    }
    if (v > 0xFFFFFFFFull) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(value));
    return text;
}

}  // namespace qz573sim
