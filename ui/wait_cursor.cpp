#include "ui/wait_cursor.h"

#include <windows.h>

static bool s_waiting;

void BeginWaitCursor(void)
{
    SetCursor(LoadCursor(NULL, IDC_WAIT));
    s_waiting = true;
}

// The arrow, the dialogs' own cursor: the next mouse move gives the cursor
// of whatever lies under it.
void EndWaitCursor(void)
{
    if (!s_waiting)
        return;
    s_waiting = false;
    SetCursor(LoadCursor(NULL, IDC_ARROW));
}
