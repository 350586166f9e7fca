// The window program's shared state: the window handles through which the
// dialogs reach each other, the main window's composed texts, and the
// message that tells the main window the interrupt count has changed.
#ifndef PROBE573_UI_WINDOW_STATE_H
#define PROBE573_UI_WINDOW_STATE_H

#include <windows.h>

// Posted to the main window when the count has changed (the interrupt
// routine's notification, set when the main window starts).
#define WM_INT_COUNT (WM_USER + 1)

extern HINSTANCE g_hInstance;
extern HWND g_hMainDlg;
extern HWND g_hIdentityDlg;  // each secondary dialog stores its own window
extern HWND g_hSpiTestDlg;
extern HWND g_hHelpDlg;

// The status texts with the device number (TEXT_DEVICE_OPENED, TEXT_OPEN_FAILED...):
// the longest, English, fits with room to spare.
#define STATUS_TEXT_SIZE 128
extern WCHAR g_openText[STATUS_TEXT_SIZE];
extern WCHAR g_statusText[STATUS_TEXT_SIZE];
extern WCHAR g_countText[16];

#endif
