// The identity dialog's two routines: the image read at opening into the
// five fields, and the image built from the fields and burned. Two-byte
// identifiers are shown high byte first.
#include <stdio.h>

#include "app/window_state.h"
#include "features/eeprom/eeprom.h"
#include "ui/hex_field.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"
#include "ui/wait_cursor.h"
#include "ui/window_text.h"

// Four characters and the terminating zero; two for RID.
#define ID_WORD_BUFFER 5
#define ID_BYTE_BUFFER 3

static void ShowIdentityField(int fieldId, const char *format, unsigned value)
{
    char text[8];
    snprintf(text, sizeof text, format, value);
    SetDlgItemText936(g_hIdentityDlg, fieldId, text);
}

void ReadIdentityImage(void)
{
    IdentityImage image;
    BeginWaitCursor();
    if (!ReadEepromCells(0, image, IDENTITY_IMAGE_SIZE)) {
        // Nothing was written: say it was the read that failed.
        ShowPlainBox(g_hIdentityDlg, TEXT_EEPROM_READ_FAILED, CAPTION_INFO);
        return;
    }
    // The constant bytes are not checked: any image is shown as it stands.
    BusIdentity identity = IdentityFromImage(image);
    ShowIdentityField(IDC_ID_VID, "%04X", identity.vendor);
    ShowIdentityField(IDC_ID_DID, "%04X", identity.device);
    ShowIdentityField(IDC_ID_RID, "%02X", identity.revision);
    ShowIdentityField(IDC_ID_SVID, "%04X", identity.subsystemVendor);
    ShowIdentityField(IDC_ID_SID, "%04X", identity.subsystem);
    EndWaitCursor();
}

// Fields are not validated: an empty one gives 0, a short one a smaller number.
static ULONG TakeIdentityField(int fieldId, int size, HexMode mode)
{
    HexFieldText field = ReadHexField(g_hIdentityDlg, fieldId, size);
    return HexTextToValue(field.text, field.length, mode);
}

void WriteIdentityImage(void)
{
    BusIdentity identity;
    identity.vendor = (USHORT)TakeIdentityField(IDC_ID_VID, ID_WORD_BUFFER, HEX_WORD);
    identity.device = (USHORT)TakeIdentityField(IDC_ID_DID, ID_WORD_BUFFER, HEX_WORD);
    identity.revision = (UCHAR)TakeIdentityField(IDC_ID_RID, ID_BYTE_BUFFER, HEX_BYTE);
    identity.subsystemVendor = (USHORT)TakeIdentityField(IDC_ID_SVID, ID_WORD_BUFFER, HEX_WORD);
    identity.subsystem = (USHORT)TakeIdentityField(IDC_ID_SID, ID_WORD_BUFFER, HEX_WORD);
    IdentityImage image;
    BuildIdentityImage(identity, image);

    ULONG failedCell = 0;
    BeginWaitCursor();
    if (!WriteEepromCells(0, image, IDENTITY_IMAGE_SIZE, &failedCell, NULL)) {
        // The cells before the failed one keep their new bytes; nothing is undone.
        ShowPlainBox(g_hIdentityDlg, TEXT_EEPROM_WRITE_FAILED, CAPTION_INFO);
        return;
    }
    ShowPlainBox(g_hIdentityDlg, TEXT_EEPROM_WRITTEN, CAPTION_INFO);
}
