// printf-style formatting into a string of its own length, so that no text
// is ever cut or written past a buffer.
#ifndef PROBE573_CORE_FORMAT_H
#define PROBE573_CORE_FORMAT_H

#include <stdarg.h>

#include <string>

#ifdef __GNUC__
#define PRINTF_LIKE(formatAt, firstAt) __attribute__((format(gnu_printf, formatAt, firstAt)))
#else
#define PRINTF_LIKE(formatAt, firstAt)
#endif

// ASCII: numbers and the program's own words, as printf makes them.
std::string Format(const char *format, ...) PRINTF_LIKE(1, 2);
std::string FormatList(const char *format, va_list arguments);

// A text of the catalogue, or of the program's own ASCII words, with its
// conversions as UTF-16: "%ls" takes UTF-16 text (another text of the
// catalogue, an argument, a path, the system's reason) and keeps it as it
// is, "%s" ASCII (or UTF-8) text the code spells; the numbers' conversions
// are printf's, with every length the compiler's check of a format accepts
// (hh, h, l, ll, q, L, j, z, Z, t). A conversion it does not take (%n among
// them) ends the conversions: from it on the format is shown as written
// and no further argument is read.
std::wstring Format(const wchar_t *format, ...);
std::wstring FormatList(const wchar_t *format, va_list arguments);
// The same of a format in ASCII (the program's own words), checked by the
// compiler.
std::wstring WideFormat(const char *format, ...) PRINTF_LIKE(1, 2);
std::wstring WideFormatList(const char *format, va_list arguments);

// ASCII or UTF-8 as UTF-16.
std::wstring WideFromUtf8(const char *text, int length = -1);

#endif
