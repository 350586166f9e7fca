// IDC_INT_TEST: GP0 high, then low. With INT# wired to GP0 (pin A15 on the
// evaluation board) the low level raises the chip's interrupt, and the
// routine counts it and drives GP0 high again.
#include "features/interrupt/gp0_register.h"
#include "features/interrupt/interrupt.h"
#include "ui/message_box.h"

void DoInterruptTest(HWND dialog)
{
    ShowPlainBox(dialog, TEXT_INT_WIRING, CAPTION_INFO);

    // Only after the box has gone: the routine must never wait on a user.
    PulseGp0();
}
