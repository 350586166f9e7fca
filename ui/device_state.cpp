#include "ui/device_state.h"

#include "ui/message_box.h"
#include "ui/window_state.h"

ULONG g_deviceIndex;
BOOLEAN g_deviceOpen;
ULONG g_ioBase;
bool g_ioBaseKnown;

// Counted on the UI thread alone, as the commands that compare it run there.
static ChipConnection s_connection;

Chip CurrentChip(void)
{
    Chip chip = {g_deviceIndex, g_ioBase, g_ioBaseKnown};
    return chip;
}

bool OpenDeviceChip(ULONG device)
{
    g_deviceIndex = device;
    if (!OpenChip(device))
        return false;
    ++s_connection;
    g_deviceOpen = TRUE;
    g_ioBaseKnown = false;  // until the lookup of this open says otherwise
    return true;
}

bool CloseDeviceChip(void)
{
    g_deviceOpen = FALSE;  // before the call: nothing may use the chip now
    ++s_connection;
    return CloseChip(g_deviceIndex);
}

ChipConnection CurrentConnection(void)
{
    return s_connection;
}

bool SameConnection(ChipConnection taken)
{
    return g_deviceOpen && taken == s_connection;
}

bool RequireOpenChip(HWND window)
{
    if (g_deviceOpen)
        return true;
    ShowPlainBox(window, g_statusText.c_str(), CAPTION_INFO);
    return false;
}
