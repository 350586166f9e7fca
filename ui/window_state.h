// The window program's shared state: the window handles through which the
// dialogs reach each other, the main window's composed texts, and the
// message that tells the main window the interrupt count has changed.
#ifndef PROBE573_UI_WINDOW_STATE_H
#define PROBE573_UI_WINDOW_STATE_H

#include <windows.h>

#include <string>

// Posted to the main window when the count has changed (the interrupt
// routine's notification, set when the main window starts). In the
// application's own range: WM_USER + n are the dialog manager's (DM_*).
#define WM_INT_COUNT (WM_APP + 1)

extern HINSTANCE g_hInstance;
extern HWND g_hMainDlg;
extern HWND g_hIdentityDlg;  // each secondary dialog's own window while it is up, else null
extern HWND g_hSpiTestDlg;
extern HWND g_hHelpDlg;

// The status texts with the device number (TEXT_DEVICE_OPENED, TEXT_OPEN_FAILED...),
// each as long as its text in the face in use.
extern std::wstring g_openText;
extern std::wstring g_statusText;
extern WCHAR g_countText[16];  // a count in decimal

#endif
