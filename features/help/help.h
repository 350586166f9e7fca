// The help dialog IDD_HELP.
#ifndef PROBE573_FEATURES_HELP_H
#define PROBE573_FEATURES_HELP_H

#include <windows.h>

INT_PTR CALLBACK HelpDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
