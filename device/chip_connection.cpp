#include "device/chip_connection.h"

#include "device/device_state.h"
#include "device/qz573dll.h"

// Counted on the UI thread alone, as the commands that compare it run there.
static ChipConnection s_connection;

bool OpenChip(ULONG device)
{
    g_deviceIndex = device;
    HANDLE chip = QZ573mOpenDevice(device, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    if (chip == INVALID_HANDLE_VALUE)
        return false;
    ++s_connection;
    g_deviceOpen = TRUE;
    return true;
}

bool CloseChip(void)
{
    g_deviceOpen = FALSE;  // before the call: nothing may use the chip now
    ++s_connection;
    return QZ573mCloseDevice(g_deviceIndex) != FALSE;
}

ChipConnection CurrentConnection(void)
{
    return s_connection;
}

bool SameConnection(ChipConnection taken)
{
    return g_deviceOpen && taken == s_connection;
}
