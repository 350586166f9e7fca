// InterruptRoutine: called by the device library once per interrupt, on a
// thread of the library's choosing. It touches no window but by posting,
// shows nothing and never waits for the UI thread.
#include <mutex>

#include "app/device_state.h"
#include "features/interrupt/gp0_register.h"
#include "features/interrupt/interrupt.h"

std::atomic<LONG> g_interruptCount{0};

LONG InterruptCount(void)
{
    return g_interruptCount.load();
}

VOID WINAPI InterruptRoutine(VOID)
{
    ++g_interruptCount;
    {
        // GP0 high releases INT#; a level-triggered interrupt would
        // otherwise stay asserted.
        std::lock_guard<std::recursive_mutex> hold(g_gp0Lock);
        ReadGp0Register();
        g_gp0Byte |= GP0_HIGH;
        WriteGp0Register();
    }
    // The main window reads the count when it handles the message, so a
    // lost or merged message only delays the display. Without a main
    // window (the console companion) the count alone tells.
    if (g_hMainDlg)
        PostMessageA(g_hMainDlg, WM_INT_COUNT, 0, 0);
}
