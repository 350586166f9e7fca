#include "ui/message_box.h"

#include "ui/wait_cursor.h"

static void ShowBox(HWND owner, const WCHAR *text, const WCHAR *caption, UINT icon)
{
    EndWaitCursor();
    MessageBoxW(owner, text, caption, MB_OK | icon);
}

void ShowPlainBox(HWND owner, const WCHAR *text, const WCHAR *caption)
{
    ShowBox(owner, text, caption, 0);
}

void ShowErrorBox(HWND owner, const WCHAR *text, const WCHAR *caption)
{
    ShowBox(owner, text, caption, MB_ICONERROR);
}
