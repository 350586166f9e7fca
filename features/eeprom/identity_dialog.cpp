// IDD_IDENTITY: the bus identity held in the EEPROM, shown at opening and
// burned on IDC_ID_BURN. It has no owner, so the main window stays usable;
// IDC_IDENTITY stays disabled meanwhile so that only one can be open.
// Two-byte identifiers are shown high byte first.
#include <stdio.h>

#include "core/eeprom.h"
#include "core/texts.h"
#include "features/eeprom/eeprom.h"
#include "ui/device_state.h"
#include "ui/dialog_keyboard.h"
#include "ui/hex_field.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"
#include "ui/wait_cursor.h"
#include "ui/window_state.h"

// Four characters and the terminating zero; two for RID.
#define ID_WORD_BUFFER 5
#define ID_BYTE_BUFFER 3

static void ShowIdentityField(int fieldId, const WCHAR *format, unsigned value)
{
    WCHAR text[8];
    swprintf(text, ARRAYSIZE(text), format, value);
    SetDlgItemTextW(g_hIdentityDlg, fieldId, text);
}

// The image read at opening into the five fields.
static void ReadIdentityImage(void)
{
    IdentityImage image;
    BeginWaitCursor();
    if (!ReadEepromCells(CurrentChip(), 0, image, IDENTITY_IMAGE_SIZE, NULL)) {
        // Nothing was written: say it was the read that failed.
        ShowPlainBox(g_hIdentityDlg, Text(TEXT_EEPROM_READ_FAILED), CAPTION_INFO);
        return;
    }
    // The constant bytes are not checked: any image is shown as it stands.
    BusIdentity identity = IdentityFromImage(image);
    ShowIdentityField(IDC_ID_VID, L"%04X", identity.vendor);
    ShowIdentityField(IDC_ID_DID, L"%04X", identity.device);
    ShowIdentityField(IDC_ID_RID, L"%02X", identity.revision);
    ShowIdentityField(IDC_ID_SVID, L"%04X", identity.subsystemVendor);
    ShowIdentityField(IDC_ID_SID, L"%04X", identity.subsystem);
    EndWaitCursor();
}

// Fields are not validated: an empty one gives 0, a short one a smaller number.
static ULONG TakeIdentityField(int fieldId, int size, HexMode mode)
{
    HexFieldText field = ReadHexField(g_hIdentityDlg, fieldId, size);
    return HexTextToValue(field.text, field.length, mode);
}

// IDC_ID_BURN: a fresh image from the fields, burned as qz573 burns one
// (the mark last, so a burn that stops leaves no image the chip would
// load), the fixed pause after each byte, then read back and compared.
static void WriteIdentityImage(void)
{
    BusIdentity identity;
    identity.vendor = (USHORT)TakeIdentityField(IDC_ID_VID, ID_WORD_BUFFER, HEX_WORD);
    identity.device = (USHORT)TakeIdentityField(IDC_ID_DID, ID_WORD_BUFFER, HEX_WORD);
    identity.revision = (UCHAR)TakeIdentityField(IDC_ID_RID, ID_BYTE_BUFFER, HEX_BYTE);
    identity.subsystemVendor = (USHORT)TakeIdentityField(IDC_ID_SVID, ID_WORD_BUFFER, HEX_WORD);
    identity.subsystem = (USHORT)TakeIdentityField(IDC_ID_SID, ID_WORD_BUFFER, HEX_WORD);
    IdentityImage image;
    BuildIdentityImage(identity, image);

    BeginWaitCursor();
    EepromBurn burn = BurnEeprom(CurrentChip(), image, IDENTITY_IMAGE_SIZE, EEPROM_PAUSE_AFTER_WRITE, NULL);
    std::wstring text = EepromBurnText(burn);
    // A write the part refused is said in an information box; a read-back
    // that fails or differs is an error: the burn reported nothing wrong,
    // yet the part does not hold the image.
    if (burn.outcome == EEPROM_BURNED || burn.outcome == EEPROM_BURN_WRITE_FAILED)
        ShowPlainBox(g_hIdentityDlg, text.c_str(), CAPTION_INFO);
    else
        ShowErrorBox(g_hIdentityDlg, text.c_str(), CAPTION_INFO);
}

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
    case WM_DESTROY:
        g_hIdentityDlg = NULL;
        return FALSE;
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
