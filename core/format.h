// printf-style formatting into a string of its own length, so that no text
// is ever cut or written past a buffer.
#ifndef PROBE573_CORE_FORMAT_H
#define PROBE573_CORE_FORMAT_H

#include <stdarg.h>

#include <string>

std::string Format(const char *format, ...)
#ifdef __GNUC__
    __attribute__((format(gnu_printf, 1, 2)))
#endif
    ;
std::string FormatList(const char *format, va_list arguments);

#endif
