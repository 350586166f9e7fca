// IDC_CFG_GO: one byte of the chip's configuration space, read or written.
#include "device/device_state.h"
#include "device/qz573dll.h"
#include "features/registers/radio_choice.h"
#include "features/registers/registers.h"
#include "ui/hex_field.h"
#include "ui/message_box.h"
#include "ui/panel_messages.h"
#include "ui/resource_ids.h"

#define CFG_ADDR_BUFFER 5
#define CFG_DATA_BUFFER 3

static void ReadConfigByte(HWND dialog, const HexFieldText &address, ULONG offset)
{
    if (address.length == 0) {
        ShowPlainBox(dialog, TEXT_ENTER_ADDRESS, CAPTION_NOTE);
        return;
    }
    UCHAR value = 0;
    BOOL read = QZ573mReadConfig(g_deviceIndex, offset, &value);
    ShowReadOutcome(dialog, read, IDC_CFG_DATA, value);
}

static void WriteConfigByte(HWND dialog, const HexFieldText &address, ULONG offset)
{
    HexFieldText data = ReadHexField(dialog, IDC_CFG_DATA, CFG_DATA_BUFFER);
    UCHAR value = (UCHAR)HexTextToValue(data.text, data.length, HEX_BYTE);
    if (address.length == 0 || data.length == 0) {
        ShowPlainBox(dialog, TEXT_ENTER_ADDRESS_AND_DATA, CAPTION_NOTE);
        return;
    }
    ShowWriteOutcome(dialog, QZ573mWriteConfig(g_deviceIndex, offset, value));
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
