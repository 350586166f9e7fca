#include "core/format.h"

#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

std::string FormatList(const char *format, va_list arguments)
{
    va_list measure;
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
        const Char *lengthStart = end;
        while (IsOneOf(*end, "hlL"))
            ++end;
        const std::string length(lengthStart, end);
        const Char type = *end;
        if (type == '\0')
            break;  // a format cut short ends the text
        const std::string conversion(percent, end + 1);  // ASCII: every character above is
        at = end + 1;
        const bool isLong = length == "l", isLongLong = length == "ll";
        switch (type) {
        case '%':
            text += L'%';
            break;
        case 'd':
        case 'i':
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
            if (isLong) {
                const wchar_t *wide = va_arg(arguments, const wchar_t *);
                text += TextPiece(wide ? wide : L"(null)", left, width, precision);
            } else {
                const char *narrow = va_arg(arguments, const char *);
                text += TextPiece(narrow ? WideFromUtf8(narrow) : L"(null)", left, width, precision);
            }
            break;
        case 'p':
            text += Piece(conversion, stars, starCount, va_arg(arguments, void *));
            break;
        default:  // none the program uses (j, z, t, n), shown as written
            text += Literal(percent, (size_t)(end + 1 - percent));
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
