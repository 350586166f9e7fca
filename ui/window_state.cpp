#include "ui/window_state.h"

HINSTANCE g_hInstance;
HWND g_hMainDlg;
HWND g_hIdentityDlg;
HWND g_hSpiTestDlg;
HWND g_hHelpDlg;

WCHAR g_openText[STATUS_TEXT_SIZE];
WCHAR g_statusText[STATUS_TEXT_SIZE];
WCHAR g_countText[16];
