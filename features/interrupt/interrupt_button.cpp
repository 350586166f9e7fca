// IDC_INT_TEST: GP0 high, then low. With INT# wired to GP0 (pin A15 on the
// evaluation board) the low level raises the chip's interrupt, and the
// routine counts it and drives GP0 high again.
#include "device/chip_connection.h"
#include "device/deadline.h"
#include "features/interrupt/gp0_register.h"
#include "features/interrupt/interrupt.h"
#include "ui/message_box.h"

// How long a press waits at most for the last interrupt's routine, which
// takes a moment, to release GP0.
#define RELEASE_WAIT_MS 1000

// A pulse before the release would be wiped out by it.
static void WaitForLastRelease(void)
{
    Deadline deadline = DeadlineAfter(RELEASE_WAIT_MS);
    while (InterruptInService() && MsUntil(deadline) > 0)
        PauseFor(1);
}

void DoInterruptTest(HWND dialog)
{
    ChipConnection connection = CurrentConnection();
    ShowPlainBox(dialog, TEXT_INT_WIRING, CAPTION_INFO);
    if (!SameConnection(connection))
        return;

    // Only after the box has gone: the routine must never wait on a user.
    WaitForLastRelease();
    PulseGp0();
}
