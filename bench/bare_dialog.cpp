// BAREDLG.EXE: a bare Win32 dialog program, built as PROBE573.EXE is, that
// the benchmarks run beside it. It shows its dialog, a plain box or a second
// dialog on request, and ends with 1.
#include <windows.h>

#include "bench/bare_dialog.h"

static HINSTANCE g_instance;

static INT_PTR CALLBACK SecondDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, 1);
        return TRUE;
    }
    return FALSE;
}

static INT_PTR CALLBACK BareDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_BARE_BOX:
            MessageBoxA(window, "操作完成", "信息提示", MB_OK);
            return TRUE;
        case IDC_BARE_DIALOG:
            DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_BARE_SECOND), NULL, SecondDlgProc, 0);
            return TRUE;
        case IDCANCEL:
            EndDialog(window, 1);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    g_instance = instance;
    return (int)DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_BARE), NULL, BareDlgProc, 0);
}
