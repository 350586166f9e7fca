/*
 * Converts between code page 936 bytes and the wide text of dialog items.
 */
#include "ui/window_text.h"

#include <string.h>

#include <vector>

BOOL SetDlgItemText936(HWND dialog, int id, const char *text)
{
    return SetDlgItemTextW(dialog, id, WideFrom936(text).c_str());
}

int GetDlgItemText936(HWND dialog, int id, char *text, int size)
{
    // Without room for a terminator nothing is written; size - 1 below would wrap at 0.
    if (size <= 0)
        return 0;
    std::vector<WCHAR> wide(GetWindowTextLengthW(GetDlgItem(dialog, id)) + 1, L'\0');
    GetDlgItemTextW(dialog, id, wide.data(), (int)wide.size());
    std::string bytes = Text936FromWide(wide.data());
    // With size 4, five bytes are cut to 3.
    size_t length = bytes.size() < (size_t)size - 1 ? bytes.size() : (size_t)size - 1;
    memcpy(text, bytes.data(), length);
    text[length] = '\0';
    return (int)length;
}
