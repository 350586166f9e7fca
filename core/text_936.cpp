/*
 * Each conversion asks Windows for the size first, then fills a string of exactly that size; if
 * sizing fails, the result is empty.
 */
#include "core/text_936.h"

std::wstring WideFrom936(const char *text, int length)
{
    int size = MultiByteToWideChar(CP_PROGRAM, 0, text, length, NULL, 0);
    std::wstring wide(size > 0 ? size : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_PROGRAM, 0, text, length, &wide[0], size);
    if (length < 0 && !wide.empty())
        wide.pop_back();  // the zero, converted with the text
    return wide;
}

std::string Text936FromWide(const WCHAR *wide, int length)
{
    int size = WideCharToMultiByte(CP_PROGRAM, 0, wide, length, NULL, 0, NULL, NULL);
    std::string text(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_PROGRAM, 0, wide, length, &text[0], size, NULL, NULL);
    if (length < 0 && !text.empty())
        text.pop_back();
    return text;
}

size_t Length936(const WCHAR *wide)
{
    // Set when a character would be replaced by the default one, which the size alone does not
    // reveal.
    BOOL lossy = FALSE;
    int size = WideCharToMultiByte(CP_PROGRAM, 0, wide, -1, NULL, 0, NULL, &lossy);
    if (lossy || size <= 0)
        return lstrlenW(wide);
    // The size includes the terminating zero: two double-byte characters give 5, so 4 is returned.
    return (size_t)size - 1;
}
