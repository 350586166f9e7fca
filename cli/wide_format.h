// qz573's texts on their way out: a format in code page 936, as the
// program's literals are, made into UTF-16. "%s" takes more code page 936
// text (the program's own), "%ls" UTF-16 text that stays as it is (an
// argument, a path, the system's reason), so no character of a file name
// is lost whatever code page the output gets in the end. The numbers'
// conversions are printf's, with every length the compiler's check of a
// format accepts (hh, h, l, ll, q, L, j, z, Z, t). A conversion it does not
// take (%n among them) ends the conversions: from it on the format is shown
// as written and no further argument is read.
#ifndef PROBE573_CLI_WIDE_FORMAT_H
#define PROBE573_CLI_WIDE_FORMAT_H

#include <stdarg.h>

#include <string>

#ifdef __GNUC__
#define PRINTF_LIKE(formatAt, firstAt) __attribute__((format(gnu_printf, formatAt, firstAt)))
#else
#define PRINTF_LIKE(formatAt, firstAt)
#endif

std::wstring WideFormat(const char *format, ...) PRINTF_LIKE(1, 2);
std::wstring WideFormatList(const char *format, va_list arguments);

#endif
