#include "ui/dialog_keyboard.h"

void HandFocusOn(HWND dialog, int leavingId, int nextId)
{
    if (GetFocus() == GetDlgItem(dialog, leavingId))
        SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, nextId), TRUE);
}

static HHOOK g_keyRouter;
static bool g_routingKey;  // IsDialogMessage calls the filter again

static bool IsDialogWindow(HWND window)
{
    char className[8];
    return GetClassNameA(window, className, sizeof className) && lstrcmpA(className, "#32770") == 0;
}

// Every dialog loop passes each message through this filter first
// (IsDialogMessage calls it with MSGF_DIALOGBOX).
static LRESULT CALLBACK FilterDialogMessage(int code, WPARAM wParam, LPARAM lParam)
{
    MSG *msg = (MSG *)lParam;
    if (code == MSGF_DIALOGBOX && !g_routingKey && msg->message == WM_KEYDOWN) {
        HWND dialog = GetAncestor(msg->hwnd, GA_ROOT);
        if (dialog && IsDialogWindow(dialog)) {
            g_routingKey = true;
            BOOL handled = IsDialogMessageA(dialog, msg);
            g_routingKey = false;
            if (handled)
                return TRUE;
        }
    }
    return CallNextHookEx(g_keyRouter, code, wParam, lParam);
}

void RouteDialogKeys(void)
{
    if (!g_keyRouter)
        g_keyRouter = SetWindowsHookExA(WH_MSGFILTER, FilterDialogMessage, NULL, GetCurrentThreadId());
}
