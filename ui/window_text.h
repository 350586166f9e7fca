// Texts into and out of the program's (Unicode) windows, as the code page
// 936 bytes the program holds: shown through the wide functions after one
// conversion, and read back as code page 936 bytes on every system.
#ifndef PROBE573_UI_WINDOW_TEXT_H
#define PROBE573_UI_WINDOW_TEXT_H

#include <windows.h>

#include "core/text_936.h"

BOOL SetDlgItemText936(HWND dialog, int id, const char *text);
// The item's text as code page 936 bytes, cut to at most size - 1 of them
// as a read into a buffer of `size` bytes cuts it (a character code page
// 936 lacks reads as '?'); the count of bytes read.
int GetDlgItemText936(HWND dialog, int id, char *text, int size);

#endif
