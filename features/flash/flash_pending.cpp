// Placeholder until the SPI and flash features are built.
#include "features/flash/flash.h"
#include "app/main_dialog.h"

void DoSpiSet(HWND dialog) { RequireOpenChip(dialog); }
void DoSpiTest(HWND) {}

INT_PTR CALLBACK SpiTestDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, 1);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}
