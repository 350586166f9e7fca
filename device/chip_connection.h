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

// Every open and every close begins a new connection. A command that waits
// in a nested message loop (a file dialog, a message box) takes the current
// connection at its start and, after each wait, goes on only while
// SameConnection says so: meanwhile the user may have closed its chip,
// opened another or left the program, and the command's window is gone.
typedef ULONG ChipConnection;
ChipConnection CurrentConnection(void);
// True while the connection taken is still the open one.
bool SameConnection(ChipConnection taken);

#endif
