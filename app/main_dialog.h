// The main window IDD_MAIN: its dialog procedure and the connection commands.
#ifndef PROBE573_APP_MAIN_DIALOG_H
#define PROBE573_APP_MAIN_DIALOG_H

#include <windows.h>

// The exit codes the main dialog ends with.
#define EXIT_CODE_NORMAL 1
#define EXIT_CODE_NO_LIBRARY 129

INT_PTR CALLBACK MainDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void InitMainDialog(HWND window);

// The eight buttons that need an open chip.
void EnableDeviceButtons(HWND window, BOOL enable);
void SetDeviceControls(HWND window, const WCHAR *text, BOOL enableFeatures, BOOL enableOpen);
void DoOpenDevice(HWND window);
void DoCloseDevice(HWND window);
void DoExit(HWND window);
void ShowDllVersion(HWND window);
void ShowDriverVersion(HWND window);
void ShowDeviceResources(HWND window);

#endif
