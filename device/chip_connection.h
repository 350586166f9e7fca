// Opening and closing the chip that DeviceState names, shared by the main
// window and the console companion.
#ifndef PROBE573_DEVICE_CHIP_CONNECTION_H
#define PROBE573_DEVICE_CHIP_CONNECTION_H

#include <windows.h>

// Opens chip `device` with the program's interrupt options (level-triggered,
// enabled, active low) and makes it g_deviceIndex; true, with g_deviceOpen
// set, when it opened. A failure changes nothing else.
bool OpenChip(ULONG device);
// Clears g_deviceOpen, then closes g_deviceIndex (whether or not it is open).
void CloseChip(void);

#endif
