// IDC_INT_TEST: GP0 high, then low. With INT# wired to GP0 (pin A15 on the
// evaluation board) the low level raises the chip's interrupt, and the
// routine counts it and drives GP0 high again.
#include "core/interrupt.h"
#include "core/texts.h"
#include "features/interrupt/interrupt.h"
#include "ui/device_state.h"
#include "ui/message_box.h"
#include "ui/wait_cursor.h"

void DoInterruptTest(HWND dialog)
{
    // Without the I/O base the register's port is unknown: a pulse would
    // write an absolute system port.
    if (!g_ioBaseKnown) {
        ShowErrorBox(dialog, Text(TEXT_NO_IO_BASE), CAPTION_INFO);
        return;
    }
    ChipConnection connection = CurrentConnection();
    ShowPlainBox(dialog, Text(TEXT_INT_WIRING), CAPTION_INFO);
    if (!SameConnection(connection))
        return;

    // Only after the box has gone: the routine must never wait on a user.
    BeginWaitCursor();
    PulseAfterLastInterrupt(CurrentChip());
    EndWaitCursor();
}
