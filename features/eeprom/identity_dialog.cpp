// IDD_IDENTITY: the bus identity held in the EEPROM, shown at opening and
// burned on IDC_ID_BURN. It has no owner, so the main window stays usable;
// IDC_IDENTITY stays disabled meanwhile so that only one can be open.
#include "app/window_state.h"
#include "features/eeprom/eeprom.h"
#include "ui/dialog_keyboard.h"
#include "ui/hex_field.h"
#include "ui/resource_ids.h"

static void InitIdentityDialog(HWND window)
{
    g_hIdentityDlg = window;
    // The pressed button goes grey: the main window's focus moves next door.
    HandFocusOn(g_hMainDlg, IDC_IDENTITY, IDC_I2C_GO);
    EnableWindow(GetDlgItem(g_hMainDlg, IDC_IDENTITY), FALSE);
    InitHexField(window, IDC_ID_VID, 4);
    InitHexField(window, IDC_ID_DID, 4);
    InitHexField(window, IDC_ID_RID, 2);
    InitHexField(window, IDC_ID_SVID, 4);
    InitHexField(window, IDC_ID_SID, 4);
    ReadIdentityImage();
}

// Only this dialog's own exit gives the button back; Close in the main
// window ends the dialog past this, having just disabled the button.
static void ExitIdentityDialog(HWND window)
{
    EnableWindow(GetDlgItem(g_hMainDlg, IDC_IDENTITY), TRUE);
    EndDialog(window, 1);
}

INT_PTR CALLBACK IdentityDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        InitIdentityDialog(window);
        return TRUE;  // the focus goes to the first tab stop, IDC_ID_BURN
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDCANCEL:  // Escape and the close box
        case IDC_ID_EXIT:
            ExitIdentityDialog(window);
            return TRUE;
        case IDC_ID_BURN:
            WriteIdentityImage();
            return TRUE;
        }
        return FALSE;  // IDOK among them: Enter in a field does not close the dialog
    }
    return FALSE;
}
