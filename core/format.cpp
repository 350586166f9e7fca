/*
 * Formats in two passes, one to measure and one to write; Format only wraps its arguments for
 * FormatList.
 */
#include "core/format.h"

#include <stdio.h>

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
