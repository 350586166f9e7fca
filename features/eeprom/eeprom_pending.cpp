// Placeholder until the EEPROM features are built.
#include "features/eeprom/eeprom.h"

void DoI2cByteAccess(HWND) {}

INT_PTR CALLBACK IdentityDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, 1);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}
