/*
 * Both kinds of box share one helper and differ only in the icon.
 */
#include "ui/message_box.h"

#include "core/text_936.h"
#include "ui/wait_cursor.h"

static void ShowBox(HWND owner, const char *text, const char *caption, UINT icon)
{
    // MessageBoxW returns only once the box is closed, so the cursor is restored first.
    EndWaitCursor();
    MessageBoxW(owner, WideFrom936(text).c_str(), WideFrom936(caption).c_str(), MB_OK | icon);
}

void ShowPlainBox(HWND owner, const char *text, const char *caption)
{
    ShowBox(owner, text, caption, 0);
}

void ShowErrorBox(HWND owner, const char *text, const char *caption)
{
    ShowBox(owner, text, caption, MB_ICONERROR);
}
