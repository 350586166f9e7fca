// The hex conversions every field reading relies on, as tables of cases.
#include <gtest/gtest.h>

#include <string>

#include "ui/hex_field.h"

namespace {

struct DigitCase {
    unsigned char character;
    unsigned value;
};

TEST(HexDigitValue, DigitsLettersAndEverythingElse)
{
    const DigitCase cases[] = {
        {'0', 0},  {'9', 9},  {'A', 10}, {'F', 15}, {'a', 10},    {'f', 15},
        {'G', 16}, {'Z', 35}, {'g', 16}, {'z', 35}, {'-', 0xFF},  {' ', 0xFF},
        {'@', 0xFF} /* just below A */,  {'[', 0xFF} /* just above Z */,
        {'`', 0xFF}, {'{', 0xFF},        {0xB2, 0xFF} /* a lead byte of a GBK character */,
        {0, 0xFF},
    };
    for (const DigitCase &c : cases)
        EXPECT_EQ(HexDigitValue(c.character), c.value) << "character 0x" << std::hex << (int)c.character;
}

struct ConversionCase {
    const char *text;
    HexMode mode;
    unsigned long value;
};

const char *ModeName(HexMode mode)
{
    return mode == HEX_BYTE ? "HEX_BYTE" : mode == HEX_WORD ? "HEX_WORD" : "HEX_DWORD";
}

TEST(HexTextToValue, EveryModeAndTheOrRule)
{
    const ConversionCase cases[] = {
        // Empty text is 0 in every mode.
        {"", HEX_BYTE, 0}, {"", HEX_WORD, 0}, {"", HEX_DWORD, 0},
        // HEX_BYTE: first two characters only.
        {"A", HEX_BYTE, 0x0A}, {"AB", HEX_BYTE, 0xAB}, {"ab", HEX_BYTE, 0xAB},
        {"7", HEX_BYTE, 0x07}, {"ABC", HEX_BYTE, 0xAB}, {"12345678", HEX_BYTE, 0x12},
        // HEX_WORD: all characters, low 16 bits.
        {"FF", HEX_WORD, 0xFF}, {"1234", HEX_WORD, 0x1234}, {"12345", HEX_WORD, 0x2345},
        {"abcd", HEX_WORD, 0xABCD}, {"abc", HEX_WORD, 0x0ABC},
        // HEX_DWORD: 32 bits, the first digit on top.
        {"FFFFFFFF", HEX_DWORD, 0xFFFFFFFFul}, {"12345678", HEX_DWORD, 0x12345678ul},
        {"1", HEX_DWORD, 1}, {"123456789", HEX_DWORD, 0x23456789ul},
        // One character is its digit value in every mode, also outside 0-F.
        {"Z", HEX_BYTE, 35}, {"Z", HEX_WORD, 35}, {"Z", HEX_DWORD, 35},
        {"G", HEX_BYTE, 16}, {"G", HEX_WORD, 16}, {"-", HEX_BYTE, 0xFF},
        {"-", HEX_WORD, 0xFF}, {"-", HEX_DWORD, 0xFF},
        // Combined with OR, not added: values above 15 spill upwards.
        {"1G", HEX_BYTE, 0x10},   // 0x10 | 0x10
        {"G1", HEX_BYTE, 0x01},   // 0x100 loses its ninth bit, | 1
        {"-1", HEX_BYTE, 0xF1},   // 0xFF0 | 1, low 8 bits
        {"1-", HEX_BYTE, 0xFF},   // 0x10 | 0xFF
        {"1-", HEX_WORD, 0xFF},
        {"1Z", HEX_WORD, 0x33},   // 0x10 | 0x23
        {"1Z", HEX_DWORD, 0x33},
    };
    for (const ConversionCase &c : cases) {
        std::string text = c.text;
        EXPECT_EQ(HexTextToValue(text.c_str(), (int)text.size(), c.mode), c.value)
            << "\"" << c.text << "\" as " << ModeName(c.mode);
    }
}

TEST(HexTextToValue, LengthDecidesNotTheText)
{
    // The read-back count is what counts: a longer buffer is read only as far
    // as the count says.
    EXPECT_EQ(HexTextToValue("12345678", 4, HEX_WORD), 0x1234u);
    EXPECT_EQ(HexTextToValue("12345678", 4, HEX_BYTE), 0x12u);
    EXPECT_EQ(HexTextToValue("12345678", 0, HEX_DWORD), 0u);
}

}  // namespace
