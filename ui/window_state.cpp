#include "ui/window_state.h"

HINSTANCE g_hInstance;
HWND g_hMainDlg;
HWND g_hIdentityDlg;
HWND g_hSpiTestDlg;
HWND g_hHelpDlg;

std::string g_openText;
std::string g_statusText;
char g_countText[16];
