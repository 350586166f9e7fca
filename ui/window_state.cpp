#include "ui/window_state.h"

HINSTANCE g_hInstance;
HWND g_hMainDlg;
HWND g_hIdentityDlg;
HWND g_hSpiTestDlg;
HWND g_hHelpDlg;

std::wstring g_openText;
std::wstring g_statusText;
WCHAR g_countText[16];
