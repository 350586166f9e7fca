#include "ui/message_box.h"

void ShowPlainBox(HWND owner, const char *text, const char *caption)
{
    MessageBoxA(owner, text, caption, MB_OK);
}

void ShowErrorBox(HWND owner, const char *text, const char *caption)
{
    MessageBoxA(owner, text, caption, MB_OK | MB_ICONERROR);
}
