/*
 * Static storage makes the shared chip state start at zero.
 */
#include "device/device_state.h"

ULONG g_deviceIndex;
BOOLEAN g_deviceOpen;
ULONG g_ioBase;
