// DeviceState: the connection to one chip, which both programs keep and
// every operation works on. No window state lives here: the program's
// window handles and texts are in app/window_state.h.
#ifndef PROBE573_DEVICE_DEVICE_STATE_H
#define PROBE573_DEVICE_DEVICE_STATE_H

#include <windows.h>

// All zero at start.
extern ULONG g_deviceIndex;  // the selector's number at the last Open attempt
extern BOOLEAN g_deviceOpen; // set by a successful Open, cleared only by Close
extern ULONG g_ioBase;       // written by the library during Open

#endif
