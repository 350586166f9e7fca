/*
 * Moves the focus by a sent message, finished before returning.
 */
#include "ui/dialog_focus.h"

void HandFocusOn(HWND dialog, int leavingId, int nextId)
{
    if (GetFocus() == GetDlgItem(dialog, leavingId))
        SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dialog, nextId), TRUE);
}
