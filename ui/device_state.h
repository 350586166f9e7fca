// DeviceState: the window program's connection to one chip, which its
// handlers read and turn into the Chip value the operations take.
#ifndef PROBE573_UI_DEVICE_STATE_H
#define PROBE573_UI_DEVICE_STATE_H

#include <windows.h>

#include "core/chip.h"

// All zero at start.
extern ULONG g_deviceIndex;   // the selector's number at the last Open attempt
extern BOOLEAN g_deviceOpen;  // set by a successful Open, cleared only by Close
extern ULONG g_ioBase;        // written by the library during Open
extern bool g_ioBaseKnown;    // whether that lookup succeeded for the chip now open

// The chip the globals name.
Chip CurrentChip(void);

// Opens chip `device` and makes it g_deviceIndex; true, with g_deviceOpen
// set, when it opened. A failure changes nothing else.
bool OpenDeviceChip(ULONG device);
// Clears g_deviceOpen, then closes g_deviceIndex (whether or not it is
// open); false when the library reports the close failed.
bool CloseDeviceChip(void);

// Every open and every close begins a new connection. A command that waits
// in a nested message loop (a file dialog, a message box) takes the current
// connection at its start and, after each wait, goes on only while
// SameConnection says so: meanwhile the user may have closed its chip,
// opened another or left the program, and the command's window is gone.
typedef ULONG ChipConnection;
ChipConnection CurrentConnection(void);
// True while the connection taken is still the open one.
bool SameConnection(ChipConnection taken);

// The guard of every button that needs a chip: false, after the not-open
// box (g_statusText, owned by `window`), when no chip is open.
bool RequireOpenChip(HWND window);

#endif
