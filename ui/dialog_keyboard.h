// Keeping the keyboard alive in the program's dialogs.
#ifndef PROBE573_UI_DIALOG_KEYBOARD_H
#define PROBE573_UI_DIALOG_KEYBOARD_H

#include <windows.h>

// A disabled control loses the focus to nothing, and a dialog without a
// focus control ignores Tab, the arrows and Escape: before disabling
// control `leavingId` of `dialog`, call this. When that control has the
// focus, it goes to control `nextId` as Tab would take it there
// (WM_NEXTDLGCTL: the default button follows, a field's text is selected).
void HandFocusOn(HWND dialog, int leavingId, int nextId);

// The secondary windows run modal loops of their own, and such a loop hands
// keys only to its own dialog's manager: in the main window, still usable
// beside them, Tab, the arrows, Enter and Escape would do nothing. Installed
// once on the UI thread, this hands every key pressed in any dialog of the
// thread to that dialog's own manager, whichever loop runs.
void RouteDialogKeys(void);
// Removes it again, when the main window goes.
void StopRoutingDialogKeys(void);

#endif
