#include "ui/dialog_keyboard.h"

void HandFocusOn(HWND dialog, int leavingId, int nextId)
{
    if (GetFocus() == GetDlgItem(dialog, leavingId))
        SendMessageW(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, nextId), TRUE);
}

static HHOOK g_keyRouter;
// The key being handed on: IsDialogMessage calls the filter again with it.
// Only that one is let through; a key of a modal loop that its command
// starts meanwhile (Enter runs the command inside IsDialogMessage) is
// routed as any other.
static bool g_routingKey;
static MSG g_routedKey;

static bool IsRoutedKey(const MSG *msg)
{
    return g_routingKey && msg->hwnd == g_routedKey.hwnd && msg->wParam == g_routedKey.wParam &&
           msg->lParam == g_routedKey.lParam && msg->time == g_routedKey.time;
}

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
    if (code == MSGF_DIALOGBOX && msg->message == WM_KEYDOWN && !IsRoutedKey(msg)) {
        HWND dialog = GetAncestor(msg->hwnd, GA_ROOT);
        if (dialog && IsDialogWindow(dialog)) {
            bool wasRouting = g_routingKey;
            MSG outer = g_routedKey;
            g_routingKey = true;
            g_routedKey = *msg;
            BOOL handled = IsDialogMessageW(dialog, msg);
            g_routingKey = wasRouting;
            g_routedKey = outer;
            if (handled)
                return TRUE;
        }
    }
    return CallNextHookEx(g_keyRouter, code, wParam, lParam);
}

void RouteDialogKeys(void)
{
    if (!g_keyRouter)
        g_keyRouter = SetWindowsHookExW(WH_MSGFILTER, FilterDialogMessage, NULL, GetCurrentThreadId());
}

void StopRoutingDialogKeys(void)
{
    if (g_keyRouter)
        UnhookWindowsHookEx(g_keyRouter);
    g_keyRouter = NULL;
}
