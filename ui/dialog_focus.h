// Keeping the keyboard alive when a button disables itself: a disabled
// control loses the focus to nothing, and a dialog without a focus control
// ignores Tab, the arrows and Escape. The focus is handed on first.
#ifndef PROBE573_UI_DIALOG_FOCUS_H
#define PROBE573_UI_DIALOG_FOCUS_H

#include <windows.h>

// When control `leavingId` of `dialog` has the focus, gives it to control
// `nextId` as Tab would (WM_NEXTDLGCTL: the default button follows, a
// field's text comes up selected). Call before disabling `leavingId`.
void HandFocusOn(HWND dialog, int leavingId, int nextId);

#endif
