// IDC_CFG_GO: one byte of the chip's configuration space, read or written.
#include <stdio.h>

#include "app/device_state.h"
#include "device/qz573dll.h"
#include "features/registers/radio_choice.h"
#include "features/registers/registers.h"
#include "ui/hex_field.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"

#define CFG_ADDR_BUFFER 5
#define CFG_DATA_BUFFER 3

static void ReadConfigByte(HWND dialog, const HexFieldText &address, ULONG offset)
{
    if (address.length == 0) {
        ShowPlainBox(dialog, "请输入地址!", CAPTION_NOTE);
        return;
    }
    UCHAR value = 0;
    if (!QZ573mReadConfig(g_deviceIndex, offset, &value)) {
        ShowErrorBox(dialog, "读数据失败!", CAPTION_NOTE);
        return;
    }
    char shown[3];
    snprintf(shown, sizeof shown, "%02X", value);
    SetDlgItemTextA(dialog, IDC_CFG_DATA, shown);
}

static void WriteConfigByte(HWND dialog, const HexFieldText &address, ULONG offset)
{
    HexFieldText data = ReadHexField(dialog, IDC_CFG_DATA, CFG_DATA_BUFFER);
    UCHAR value = (UCHAR)HexTextToValue(data.text, data.length, HEX_BYTE);
    if (address.length == 0 || data.length == 0) {
        ShowPlainBox(dialog, "请输入地址和数据!", CAPTION_NOTE);
        return;
    }
    if (QZ573mWriteConfig(g_deviceIndex, offset, value))
        ShowPlainBox(dialog, "写数据成功!", CAPTION_NOTE);
    else
        ShowErrorBox(dialog, "写数据失败!", CAPTION_NOTE);
}

void DoConfigAccess(HWND dialog)
{
    HexFieldText address = ReadHexField(dialog, IDC_CFG_ADDR, CFG_ADDR_BUFFER);
    ULONG offset = (USHORT)HexTextToValue(address.text, address.length, HEX_WORD);

    if (IsRadioSelected(dialog, IDC_CFG_READ))
        ReadConfigByte(dialog, address, offset);
    else if (IsRadioSelected(dialog, IDC_CFG_WRITE))
        WriteConfigByte(dialog, address, offset);
    // Neither selected: nothing to do, and nothing is said.
}
