// The program's shared state: the connection to one chip, the window
// handles through which dialogs and the interrupt routine reach each
// other, and the main window's composed texts.
#ifndef PROBE573_APP_DEVICE_STATE_H
#define PROBE573_APP_DEVICE_STATE_H

#include <windows.h>

// Posted by the interrupt routine: the count has changed.
#define WM_INT_COUNT (WM_USER + 1)

// DeviceState: all zero at start.
extern ULONG g_deviceIndex;  // the selector's number at the last Open attempt
extern BOOLEAN g_deviceOpen; // set by a successful Open, cleared only by Close
extern ULONG g_ioBase;       // written by the library during Open

extern HINSTANCE g_hInstance;
extern HWND g_hMainDlg;
extern HWND g_hIdentityDlg;  // each secondary dialog stores its own window
extern HWND g_hSpiTestDlg;
extern HWND g_hHelpDlg;

// "设备%d..." with the device number; the longest fits with room to spare.
#define STATUS_TEXT_SIZE 64
extern char g_openText[STATUS_TEXT_SIZE];
extern char g_statusText[STATUS_TEXT_SIZE];
extern char g_countText[16];

#endif
