/*
 * Expands a printf-style format into UTF-16 one conversion at a time, so that wide arguments never
 * pass through code page 936. WideFormatList copies the text between conversions, parses each
 * conversion's flags, width, precision and length, then takes the argument of the matching type.
 * Most conversions are rebuilt as a small format of their own, formatted as narrow text and
 * widened; "%ls" is cut and padded here instead. Arguments come off one va_list, so they must be
 * read strictly in the format's order.
 */
#include "cli/wide_format.h"

#include <string.h>

#include "core/format.h"
#include "core/text_936.h"

// One conversion of a number (or of code page 936 text) as printf makes
// it, after the values of its stars.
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
    // The conversion keeps its '*' characters, so the star values go in front of the value again,
    // as ints, in the order printf reads them.
    std::string piece = starCount == 2   ? PieceOf(conversion.c_str(), stars[0], stars[1], value)
                        : starCount == 1 ? PieceOf(conversion.c_str(), stars[0], value)
                                         : PieceOf(conversion.c_str(), value);
    return WideFrom936(piece.c_str(), (int)piece.size());
}

// UTF-16 text in a field of `width` characters, at most `precision` of it.
static std::wstring WidePiece(const wchar_t *text, bool left, int width, int precision)
{
    std::wstring piece = text ? text : L"(null)";
    // A precision of -1, or any negative one from a star, means no limit.
    if (precision >= 0 && (size_t)precision < piece.size())
        piece.resize((size_t)precision);
    // Counted in UTF-16 units: "abc" in a width of 8 gets 5 spaces, and a text longer than the
    // width gets none.
    std::wstring padding(width > (int)piece.size() ? (size_t)width - piece.size() : 0, L' ');
    return left ? piece + padding : padding + piece;
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::wstring WideFormatList(const char *format, va_list arguments)
{
    std::wstring text;
    const char *at = format;
    // A '%' is never a byte of a double-byte character of code page 936:
    // the texts between the conversions convert whole.
    while (*at) {
        const char *percent = strchr(at, '%');
        if (!percent) {
            text += WideFrom936(at);
            break;
        }
        if (percent > at)
            text += WideFrom936(at, (int)(percent - at));
        const char *end = percent + 1;
        bool left = false;
        // The test of *end comes first because strchr also finds the terminating null, and the
        // loop would run past the format's end.
        for (; *end && strchr("-+ #0", *end); ++end)
            left |= *end == '-';
        int stars[2] = {0, 0}, starCount = 0, width = 0, precision = -1;
        if (*end == '*') {
            // A negative star means left-aligned: -8 becomes left with width 8 for WidePiece,
            // while stars[0] keeps -8 for printf to interpret itself.
            width = stars[starCount++] = va_arg(arguments, int);
            if (width < 0) {
                left = true;
                width = -width;
            }
            ++end;
        }
        for (; IsDigit(*end); ++end)
            width = width * 10 + (*end - '0');
        if (*end == '.') {
            // A point without digits is precision 0, so "%.ls" yields no characters.
            precision = 0;
            if (*++end == '*') {
                precision = stars[starCount++] = va_arg(arguments, int);
                ++end;
            }
            for (; IsDigit(*end); ++end)
                precision = precision * 10 + (*end - '0');
        }
        const char *lengthStart = end;
        while (*end && strchr("hlL", *end))
            ++end;
        const std::string length(lengthStart, end);
        const char type = *end;
        if (type == '\0')
            break;  // a format cut short ends the text
        // The whole conversion from '%' to its type letter, "%-5d" for example, flags and lengths
        // included.
        const std::string conversion(percent, end + 1);
        at = end + 1;
        const bool isLong = length == "l", isLongLong = length == "ll";
        switch (type) {
        case '%':
            text += L'%';
            break;
        case 'd':
        case 'i':
            // The type read must be the one the caller passed. An h or hh argument arrives
            // promoted to int, so it takes the last branch.
            text += isLong       ? Piece(conversion, stars, starCount, va_arg(arguments, long))
                    : isLongLong ? Piece(conversion, stars, starCount, va_arg(arguments, long long))
                                 : Piece(conversion, stars, starCount, va_arg(arguments, int));
            break;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            text += isLong       ? Piece(conversion, stars, starCount, va_arg(arguments, unsigned long))
                    : isLongLong ? Piece(conversion, stars, starCount, va_arg(arguments, unsigned long long))
                                 : Piece(conversion, stars, starCount, va_arg(arguments, unsigned));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            text += length == "L" ? Piece(conversion, stars, starCount, va_arg(arguments, long double))
                                  : Piece(conversion, stars, starCount, va_arg(arguments, double));
            break;
        case 'c':
            text += Piece(conversion, stars, starCount, va_arg(arguments, int));
            break;
        case 's':
            // Only here do the parsed left, width and precision count; the other conversions leave
            // them to printf.
            if (isLong)
                text += WidePiece(va_arg(arguments, const wchar_t *), left, width, precision);
            else
                text += Piece(conversion, stars, starCount, va_arg(arguments, const char *));
            break;
        case 'p':
            text += Piece(conversion, stars, starCount, va_arg(arguments, void *));
            break;
        default:  // none the program uses (j, z, t, n), shown as written
            text += WideFrom936(conversion.c_str(), (int)conversion.size());
            break;
        }
    }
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
