// Opening and closing the chip that DeviceState names, shared by the main
// window and the console companion.
#ifndef PROBE573_DEVICE_CHIP_CONNECTION_H
#define PROBE573_DEVICE_CHIP_CONNECTION_H

#include <windows.h>

// Opens chip `device` with the program's interrupt options (level-triggered,
// enabled, active low) and makes it g_deviceIndex; true, with g_deviceOpen
// set, when it opened. A failure changes nothing else.
bool OpenChip(ULONG device);
// What both programs say of an open that failed (with the device number)
// and of the information it could not find out.
#define TEXT_OPEN_FAILED "无法打开设备%d,请确保设备已经插入"
#define TEXT_NO_INT_LINE "获得中断号失败!"
#define TEXT_NO_IO_BASE "获得I/O基址失败!"

// Clears g_deviceOpen, then closes g_deviceIndex (whether or not it is open);
// false when the library reports the close failed.
bool CloseChip(void);

#endif
