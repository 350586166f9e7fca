// IDC_CFG_GO: one byte of the chip's configuration space, read or written.
#include "core/registers.h"
#include "features/registers/radio_choice.h"
#include "features/registers/registers.h"
#include "ui/device_state.h"
#include "ui/hex_field.h"
#include "ui/message_box.h"
#include "ui/panel_messages.h"
#include "ui/resource_ids.h"

// Both sizes count the terminator: four characters of address, two of data.
#define CFG_ADDR_BUFFER 5
#define CFG_DATA_BUFFER 3

// Presence is judged by the text's length, because offset 0 is a valid address: a typed 0 is read,
// an empty field gets the box.
static void ReadConfigByte(HWND dialog, const HexFieldText &address, ULONG offset)
{
    if (address.length == 0) {
        ShowPlainBox(dialog, Text(TEXT_ENTER_ADDRESS), CAPTION_NOTE);
        return;
    }
    ULONG value = 0;
    bool read = ReadConfigBytes(CurrentChip(), offset, 1, &value);
    ShowReadOutcome(dialog, read, IDC_CFG_DATA, (UCHAR)value);
}

static void WriteConfigByte(HWND dialog, const HexFieldText &address, ULONG offset)
{
    HexFieldText data = ReadHexField(dialog, IDC_CFG_DATA, CFG_DATA_BUFFER);
    // Converted before the length test but used only after it, so an empty data field never writes
    // a 0 to the chip.
    UCHAR value = (UCHAR)HexTextToValue(data.text, data.length, HEX_BYTE);
    if (address.length == 0 || data.length == 0) {
        ShowPlainBox(dialog, Text(TEXT_ENTER_ADDRESS_AND_DATA), CAPTION_NOTE);
        return;
    }
    ShowWriteOutcome(dialog, WriteConfigBytes(CurrentChip(), offset, 1, value));
}

void DoConfigAccess(HWND dialog)
{
    HexFieldText address = ReadHexField(dialog, IDC_CFG_ADDR, CFG_ADDR_BUFFER);
    // The field holds at most four hex digits, so the 16-bit cast loses nothing: 0040 gives offset
    // 0x40.
    ULONG offset = (USHORT)HexTextToValue(address.text, address.length, HEX_WORD);

    if (IsRadioSelected(dialog, IDC_CFG_READ))
        ReadConfigByte(dialog, address, offset);
    else if (IsRadioSelected(dialog, IDC_CFG_WRITE))
        WriteConfigByte(dialog, address, offset);
    // Neither selected: nothing to do, and nothing is said.
}
