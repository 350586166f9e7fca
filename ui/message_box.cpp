#include "ui/message_box.h"

#include "ui/wait_cursor.h"

void ShowPlainBox(HWND owner, const char *text, const char *caption)
{
    EndWaitCursor();
    MessageBoxA(owner, text, caption, MB_OK);
}

void ShowErrorBox(HWND owner, const char *text, const char *caption)
{
    EndWaitCursor();
    MessageBoxA(owner, text, caption, MB_OK | MB_ICONERROR);
}
