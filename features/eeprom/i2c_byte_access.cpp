// IDC_I2C_GO: read or write one EEPROM cell from the main window.
#include <stdio.h>

#include "app/device_state.h"
#include "device/qz573dll.h"
#include "features/eeprom/eeprom.h"
#include "ui/hex_field.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"

// Both fields hold at most two characters and the terminating zero.
#define I2C_FIELD_BUFFER 3

static void ReadCell(HWND dialog, const HexFieldText &address, UCHAR cell)
{
    if (address.length == 0) {
        ShowPlainBox(dialog, "请输入地址!", CAPTION_NOTE);
        return;
    }
    UCHAR value = 0;
    if (!QZ573mReadI2C(g_deviceIndex, EEPROM_I2C_ADDRESS, cell, &value)) {
        ShowErrorBox(dialog, "读数据失败!", CAPTION_NOTE);
        return;
    }
    char text[4];
    snprintf(text, sizeof text, "%02X", value);
    SetDlgItemTextA(dialog, IDC_I2C_DATA, text);
}

static void WriteCell(HWND dialog, const HexFieldText &address, UCHAR cell)
{
    HexFieldText data = ReadHexField(dialog, IDC_I2C_DATA, I2C_FIELD_BUFFER);
    UCHAR value = (UCHAR)HexTextToValue(data.text, data.length, HEX_WORD);
    if (address.length == 0 || data.length == 0) {
        ShowPlainBox(dialog, "请输入地址和数据!", CAPTION_NOTE);
        return;
    }
    // The data field keeps the typed text either way.
    if (QZ573mWriteI2C(g_deviceIndex, EEPROM_I2C_ADDRESS, cell, value))
        ShowPlainBox(dialog, "写数据成功!", CAPTION_NOTE);
    else
        ShowErrorBox(dialog, "写数据失败!", CAPTION_NOTE);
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
