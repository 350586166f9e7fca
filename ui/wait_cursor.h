// The system's wait cursor while a command works on the board, as Windows
// programs show it for work done on the UI thread. It stays until the
// command shows its outcome: the message box helper puts the normal cursor
// back before its box, and EndWaitCursor does before a window opens.
#ifndef PROBE573_UI_WAIT_CURSOR_H
#define PROBE573_UI_WAIT_CURSOR_H

void BeginWaitCursor(void);
// Nothing happens unless the wait cursor is shown.
void EndWaitCursor(void);

#endif
