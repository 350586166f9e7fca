// printf into UTF-16: every conversion takes its own argument, so
// that what follows one is still the right argument; a conversion it does
// not know reads none and ends the conversions.
#include <gtest/gtest.h>

#include <stddef.h>
#include <stdint.h>

#include <functional>
#include <string>

#include "core/format.h"

namespace {

// The same, with no check of the format by the compiler: for the formats
// the check would refuse, as a text from the catalogue never meets it.
std::wstring Unchecked(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = WideFormatList(format, arguments);
    va_end(arguments);
    return text;
}

struct FormatCase {
    const char *name;
    std::function<std::wstring()> format;
    std::wstring expected;
};

TEST(WideFormat, EveryLengthTakesItsOwnArgument)
{
    const FormatCase cases[] = {
        {"int", [] { return WideFormat("%d %i %u %x %X %o|%ls", -5, 6, 7u, 255u, 255u, 8u, L"end"); },
         L"-5 6 7 ff FF 10|end"},
        {"hh", [] { return WideFormat("%hhd %hhu %hhx|%ls", 300, 511, 0x1ff, L"end"); }, L"44 255 ff|end"},
        {"h", [] { return WideFormat("%hd %hu|%ls", 70000, 70000, L"end"); }, L"4464 4464|end"},
        {"l", [] { return WideFormat("%ld %lu %lX|%ls", -70000L, 4000000000UL, 0xABCDEFUL, L"end"); },
         L"-70000 4000000000 ABCDEF|end"},
        {"ll", [] { return WideFormat("%lld %llu %llx|%ls", -(1LL << 40), 1ULL << 63, 0x123456789ULL, L"end"); },
         L"-1099511627776 9223372036854775808 123456789|end"},
        {"q", [] { return Unchecked("%qd %qu|%ls", -(1LL << 40), 1ULL << 40, L"end"); },
         L"-1099511627776 1099511627776|end"},
        {"j", [] { return WideFormat("%jd %ju|%ls", INTMAX_MIN, UINTMAX_MAX, L"end"); },
         L"-9223372036854775808 18446744073709551615|end"},
        {"z", [] { return WideFormat("%zu %zx %zd|%ls", (size_t)7, (size_t)0xbeef, (ptrdiff_t)-2, L"end"); },
         L"7 beef -2|end"},
        {"Z", [] { return Unchecked("%Zu|%ls", (size_t)9, L"end"); }, L"9|end"},
        {"t", [] { return WideFormat("%td %tu|%ls", (ptrdiff_t)-3, (size_t)3, L"end"); }, L"-3 3|end"},
        {"double", [] { return WideFormat("%.2f %lf %e %g|%ls", 1.5, 2.25, 1000.0, 0.5, L"end"); },
         L"1.50 2.250000 1.000000e+03 0.5|end"},
        {"long double", [] { return WideFormat("%.1Lf|%ls", 2.5L, L"end"); }, L"2.5|end"},
        {"characters", [] { return WideFormat("%c%lc%3c|%ls", 'a', (wint_t)0x4E2D, 'b', L"end"); },
         L"a\x4E2D  b|end"},
        {"UTF-8 text", [] { return WideFormat("%s=%-4s|%.1s|%ls", "\xE4\xB8\xAD", "ab", "xyz", L"end"); },
         L"\x4E2D=ab  |x|end"},
        {"UTF-16 text", [] { return WideFormat("[%5ls][%-4ls][%.2ls]", L"\x4E2D", L"ab", L"xyz"); },
         L"[    \x4E2D][ab  ][xy]"},
        {"stars", [] { return WideFormat("[%*d][%-*d][%.*s][%*ls]", 4, 7, 3, 8, 2, "abc", -3, L"w"); },
         L"[   7][8  ][ab][w  ]"},
        {"flags", [] { return WideFormat("%+d %05d %#x %-3d|", 5, 42, 255u, 1); }, L"+5 00042 0xff 1  |"},
        {"percent", [] { return WideFormat("100%% of %d", 3); }, L"100% of 3"},
        {"a format cut short", [] { return Unchecked("left %d %", 1); }, L"left 1 "},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(c.format(), c.expected) << c.name;
}

// A text of the catalogue is a UTF-16 format: the same conversions, its
// own characters kept as they are.
TEST(WideFormat, AUtf16FormatTakesTheSameConversions)
{
    EXPECT_EQ(Format(L"\x0174\x0155 %ls %02lX %s %d%%", L"\x4E2D", 0x5aUL, "ab", -3), L"\x0174\x0155 \x4E2D 5A ab -3%");
    EXPECT_EQ(Format(L"\x4E2D%n %ls", nullptr, L"x"), L"\x4E2D%n %ls") << "an unknown conversion ends them";
}

TEST(WideFormat, AnUnknownConversionReadsNoArgumentAndEndsTheConversions)
{
    int written = 12345;
    const FormatCase cases[] = {
        {"%n", [&] { return Unchecked("a%d%nb %ls", 1, &written, L"not read"); }, L"a1%nb %ls"},
        {"a length a number cannot take", [] { return Unchecked("%d %Ld %ls", 1, 2LL, L"x"); }, L"1 %Ld %ls"},
        {"a length text cannot take", [] { return Unchecked("%hs %d", "x", 2); }, L"%hs %d"},
        {"an unknown letter", [] { return Unchecked("%d %y %s", 1, "x"); }, L"1 %y %s"},
        {"decimal floating point", [] { return Unchecked("%Hf %d", 1.0, 2); }, L"%Hf %d"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(c.format(), c.expected) << c.name;
    EXPECT_EQ(written, 12345) << "nothing is written through an argument";
}

}  // namespace
