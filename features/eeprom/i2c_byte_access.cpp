// IDC_I2C_GO: read or write one EEPROM cell from the main window.
#include "core/eeprom.h"
#include "features/eeprom/eeprom.h"
#include "ui/device_state.h"
#include "ui/hex_field.h"
#include "ui/message_box.h"
#include "ui/panel_messages.h"
#include "ui/resource_ids.h"

// Both fields hold at most two characters and the terminating zero.
#define I2C_FIELD_BUFFER 3

static void ReadCell(HWND dialog, const HexFieldText &address, UCHAR cell)
{
    if (address.length == 0) {
        ShowPlainBox(dialog, Text(TEXT_ENTER_ADDRESS), CAPTION_NOTE);
        return;
    }
    UCHAR value = 0;
    bool read = ReadEepromCells(CurrentChip(), cell, &value, 1, NULL);
    ShowReadOutcome(dialog, read, IDC_I2C_DATA, value);
}

static void WriteCell(HWND dialog, const HexFieldText &address, UCHAR cell)
{
    HexFieldText data = ReadHexField(dialog, IDC_I2C_DATA, I2C_FIELD_BUFFER);
    UCHAR value = (UCHAR)HexTextToValue(data.text, data.length, HEX_WORD);
    if (address.length == 0 || data.length == 0) {
        ShowPlainBox(dialog, Text(TEXT_ENTER_ADDRESS_AND_DATA), CAPTION_NOTE);
        return;
    }
    // The data field keeps the typed text either way.
    ShowWriteOutcome(dialog, WriteEepromCell(CurrentChip(), cell, value, EEPROM_NO_WAIT));
}

void DoI2cByteAccess(HWND dialog)
{
    // The address is read and converted before the direction is looked at.
    HexFieldText address = ReadHexField(dialog, IDC_I2C_ADDR, I2C_FIELD_BUFFER);
    UCHAR cell = (UCHAR)HexTextToValue(address.text, address.length, HEX_BYTE);

    // Read is tested first; with neither button selected nothing happens.
    if (IsDlgButtonChecked(dialog, IDC_I2C_READ) == BST_CHECKED)
        ReadCell(dialog, address, cell);
    else if (IsDlgButtonChecked(dialog, IDC_I2C_WRITE) == BST_CHECKED)
        WriteCell(dialog, address, cell);
}
