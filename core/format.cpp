#include "core/format.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

#include <type_traits>

std::string FormatList(const char *format, va_list arguments)
{
    va_list measure;
    // Measuring uses up the list it reads, so it gets a copy.
    va_copy(measure, arguments);
    int length = vsnprintf(NULL, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return std::string();
    std::string text((size_t)length + 1, '\0');
    vsnprintf(&text[0], text.size(), format, arguments);
    text.resize((size_t)length);
    return text;
}

std::string Format(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatList(format, arguments);
    va_end(arguments);
    return text;
}

std::wstring WideFromUtf8(const char *text, int length)
{
    int size = MultiByteToWideChar(CP_UTF8, 0, text, length, NULL, 0);
    std::wstring wide(size > 0 ? size : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text, length, &wide[0], size);
    if (length < 0 && !wide.empty())
        wide.pop_back();  // the zero, converted with the text
    return wide;
}

static std::wstring Literal(const char *text, size_t length) { return WideFromUtf8(text, (int)length); }
static std::wstring Literal(const wchar_t *text, size_t length) { return std::wstring(text, length); }

// One conversion of a number (or of ASCII text) as printf makes it, after
// the values of its stars.
static std::string PieceOf(const char *conversion, ...)
{
    va_list arguments;
    va_start(arguments, conversion);
    std::string piece = FormatList(conversion, arguments);
    va_end(arguments);
    return piece;
}

template <typename Value>
static std::wstring Piece(const std::string &conversion, const int *stars, int starCount, Value value)
{
    std::string piece = starCount == 2   ? PieceOf(conversion.c_str(), stars[0], stars[1], value)
                        : starCount == 1 ? PieceOf(conversion.c_str(), stars[0], value)
                                         : PieceOf(conversion.c_str(), value);
    return WideFromUtf8(piece.c_str(), (int)piece.size());
}

// Text in a field of `width` characters, at most `precision` of it.
static std::wstring TextPiece(std::wstring piece, bool left, int width, int precision)
{
    if (precision >= 0 && (size_t)precision < piece.size())
        piece.resize((size_t)precision);
    std::wstring padding(width > (int)piece.size() ? (size_t)width - piece.size() : 0, L' ');
    return left ? piece + padding : padding + piece;
}

template <typename Char>
static bool IsOneOf(Char c, const char *set)
{
    return c > 0 && c < 0x80 && strchr(set, (char)c) != NULL;
}

// The length modifiers the compiler's printf check accepts (q and Z are
// older spellings of ll and z); a conversion with any other is refused.
enum Length { LENGTH_NONE, LENGTH_HH, LENGTH_H, LENGTH_L, LENGTH_LL, LENGTH_LONG_DOUBLE, LENGTH_J, LENGTH_Z, LENGTH_T };
struct LengthSpelling {
    const char *written;
    const char *passed;  // as handed on to printf
    Length length;
};
static const LengthSpelling kLengths[] = {
    {"hh", "hh", LENGTH_HH}, {"h", "h", LENGTH_H}, {"ll", "ll", LENGTH_LL}, {"l", "l", LENGTH_L},
    {"q", "ll", LENGTH_LL},  {"L", "L", LENGTH_LONG_DOUBLE}, {"j", "j", LENGTH_J}, {"z", "z", LENGTH_Z},
    {"Z", "z", LENGTH_Z},    {"t", "t", LENGTH_T},
};

// The length at `*at`, passed over; null, nothing passed, when none is written.
template <typename Char>
static const LengthSpelling *ReadLength(const Char **at)
{
    for (const LengthSpelling &spelling : kLengths) {
        size_t size = 0;
        while (spelling.written[size] && (*at)[size] == (Char)spelling.written[size])
            ++size;
        if (spelling.written[size] == '\0') {
            *at += size;
            return &spelling;
        }
    }
    return NULL;
}

// The argument types of an integer conversion, by its length: d and i's,
// or u, o, x and X's.
struct SignedTypes {
    typedef int Int;
    typedef long Long;
    typedef long long LongLong;
    typedef intmax_t Max;
    typedef std::make_signed<size_t>::type Size;
    typedef ptrdiff_t Difference;
};
struct UnsignedTypes {
    typedef unsigned Int;
    typedef unsigned long Long;
    typedef unsigned long long LongLong;
    typedef uintmax_t Max;
    typedef size_t Size;
    typedef std::make_unsigned<ptrdiff_t>::type Difference;
};

template <typename Types>
static bool TakeInteger(std::wstring *text, const std::string &conversion, Length length, const int *stars,
                        int starCount, va_list *arguments)
{
    // NOLINTBEGIN(bugprone-branch-clone): types of one size on this target
    // (int and long) are not on every one; each length takes printf's type.
    switch (length) {
    case LENGTH_NONE:
    case LENGTH_HH:  // passed as an int, cut by printf
    case LENGTH_H:
        *text += Piece(conversion, stars, starCount, va_arg(*arguments, typename Types::Int));
        return true;
    case LENGTH_L:
        *text += Piece(conversion, stars, starCount, va_arg(*arguments, typename Types::Long));
        return true;
    case LENGTH_LL:
        *text += Piece(conversion, stars, starCount, va_arg(*arguments, typename Types::LongLong));
        return true;
    case LENGTH_J:
        *text += Piece(conversion, stars, starCount, va_arg(*arguments, typename Types::Max));
        return true;
    case LENGTH_Z:
        *text += Piece(conversion, stars, starCount, va_arg(*arguments, typename Types::Size));
        return true;
    case LENGTH_T:
        *text += Piece(conversion, stars, starCount, va_arg(*arguments, typename Types::Difference));
        return true;
    case LENGTH_LONG_DOUBLE:
        break;
    }
    // NOLINTEND(bugprone-branch-clone)
    return false;
}

// One conversion's piece, its argument taken as its length says; false for
// a conversion this does not know, whose argument is then left unread.
static bool TakeConversion(std::wstring *text, const std::string &conversion, char type, Length length,
                           const int *stars, int starCount, bool left, int width, int precision, va_list *arguments)
{
    switch (type) {
    case 'd':
    case 'i':
        return TakeInteger<SignedTypes>(text, conversion, length, stars, starCount, arguments);
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return TakeInteger<UnsignedTypes>(text, conversion, length, stars, starCount, arguments);
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (length == LENGTH_LONG_DOUBLE)
            *text += Piece(conversion, stars, starCount, va_arg(*arguments, long double));
        else if (length == LENGTH_NONE || length == LENGTH_L)
            *text += Piece(conversion, stars, starCount, va_arg(*arguments, double));
        else
            return false;
        return true;
    case 'c':
        if (length == LENGTH_L) {
            const wchar_t character[2] = {(wchar_t)va_arg(*arguments, int) /* a wint_t, promoted */, L'\0'};
            *text += TextPiece(character, left, width, -1);
        } else if (length == LENGTH_NONE) {
            *text += Piece(conversion, stars, starCount, va_arg(*arguments, int));
        } else {
            return false;
        }
        return true;
    case 's':
        if (length == LENGTH_L) {
            const wchar_t *wide = va_arg(*arguments, const wchar_t *);
            *text += TextPiece(wide ? wide : L"(null)", left, width, precision);
        } else if (length == LENGTH_NONE) {
            const char *narrow = va_arg(*arguments, const char *);
            *text += TextPiece(narrow ? WideFromUtf8(narrow) : L"(null)", left, width, precision);
        } else {
            return false;
        }
        return true;
    case 'p':
        if (length != LENGTH_NONE)
            return false;
        *text += Piece(conversion, stars, starCount, va_arg(*arguments, void *));
        return true;
    }
    return false;  // %n (nothing is written through an argument) and any other
}

template <typename Char>
static std::wstring Formatted(const Char *format, va_list arguments)
{
    std::wstring text;
    const Char *at = format;
    while (*at) {
        const Char *percent = at;
        while (*percent && *percent != '%')
            ++percent;
        if (percent > at)
            text += Literal(at, (size_t)(percent - at));
        if (!*percent)
            break;
        const Char *end = percent + 1;
        bool left = false;
        for (; IsOneOf(*end, "-+ #0"); ++end)
            left |= *end == '-';
        int stars[2] = {0, 0}, starCount = 0, width = 0, precision = -1;
        if (*end == '*') {
            width = stars[starCount++] = va_arg(arguments, int);
            if (width < 0) {
                left = true;
                width = -width;
            }
            ++end;
        }
        for (; IsOneOf(*end, "0123456789"); ++end)
            width = width * 10 + (*end - '0');
        if (*end == '.') {
            precision = 0;
            if (*++end == '*') {
                precision = stars[starCount++] = va_arg(arguments, int);
                ++end;
            }
            for (; IsOneOf(*end, "0123456789"); ++end)
                precision = precision * 10 + (*end - '0');
        }
        const std::string flagsAndSizes(percent, end);  // ASCII: every character above is
        const LengthSpelling *spelling = ReadLength(&end);
        const Char type = *end;
        if (type == '\0')
            break;  // a format cut short ends the text
        at = end + 1;
        if (type == '%' && !spelling && flagsAndSizes == "%") {
            text += L'%';
            continue;
        }
        const std::string conversion = flagsAndSizes + (spelling ? spelling->passed : "") + (char)type;
        if ((unsigned long)type >= 0x80 || !TakeConversion(&text, conversion, (char)type, spelling ? spelling->length : LENGTH_NONE,
                                            stars, starCount, left, width, precision, &arguments)) {
            // Its argument's size is unknown, so no later argument can be
            // found: the rest of the format is shown as it is written.
            const Char *rest = percent;
            while (*rest)
                ++rest;
            text += Literal(percent, (size_t)(rest - percent));
            break;
        }
    }
    return text;
}

std::wstring FormatList(const wchar_t *format, va_list arguments) { return Formatted(format, arguments); }
std::wstring WideFormatList(const char *format, va_list arguments) { return Formatted(format, arguments); }

std::wstring Format(const wchar_t *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = FormatList(format, arguments);
    va_end(arguments);
    return text;
}

std::wstring WideFormat(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = WideFormatList(format, arguments);
    va_end(arguments);
    return text;
}
