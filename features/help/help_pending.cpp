// Placeholder until the help dialog is built.
#include "features/help/help.h"

INT_PTR CALLBACK HelpDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, 1);
        return TRUE;
    }
    return FALSE;
}
void ShowHelpText(void) {}
