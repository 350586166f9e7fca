// BAREMAIN.EXE: the start-up baseline. It shows PROBE573's own IDD_MAIN
// from the same resources, built by the same toolchain with the same static
// runtime, with the status line PROBE573 shows at start, and a dialog
// procedure that does nothing else but end the dialog on Cancel: what this
// platform takes to show that window with that text, and no more.
#include <windows.h>

#include "ui/resource_ids.h"

static INT_PTR CALLBACK EmptyDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        SetDlgItemTextA(window, IDC_STATUS, "设备关闭,请先打开指定设备");
        return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, 1);
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    return (int)DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), NULL, EmptyDlgProc, 0);
}
