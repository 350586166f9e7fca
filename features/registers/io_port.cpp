// IDC_IO_GO: one I/O port read or write, as a byte, a word or a double
// word, at an offset from the chip's I/O base or at an absolute port.
#include <stdio.h>

#include "core/registers.h"
#include "features/registers/radio_choice.h"
#include "features/registers/registers.h"
#include "ui/device_state.h"
#include "ui/hex_field.h"
#include "ui/message_box.h"
#include "ui/panel_messages.h"
#include "ui/resource_ids.h"
#include "core/texts.h"

enum IoWidth { IO_NO_WIDTH, IO_BYTE, IO_WORD, IO_DWORD };
enum IoDirection { IO_NO_DIRECTION, IO_READ, IO_WRITE };
enum IoAddressing { IO_NO_ADDRESSING, IO_OFFSET, IO_DIRECT };

// Read-back sizes of the two fields: four characters of the address, and
// of the data four for a byte or word write, eight for a double word.
#define IO_ADDR_BUFFER 5
#define IO_DATA_BUFFER_SHORT 5
#define IO_DATA_BUFFER_DWORD 9

int IsAddressAligned(ULONG address, int widthCode)
{
    USHORT a = (USHORT)address;
    return widthCode == ALIGN_WORD ? (a % 2) == 0 : (a % 4) == 0;
}

// Each group is tested in a fixed order; the first selected button decides.
static IoWidth SelectedWidth(HWND dialog)
{
    if (IsRadioSelected(dialog, IDC_IO_BYTE))
        return IO_BYTE;
    if (IsRadioSelected(dialog, IDC_IO_WORD))
        return IO_WORD;
    if (IsRadioSelected(dialog, IDC_IO_DWORD))
        return IO_DWORD;
    return IO_NO_WIDTH;
}

static IoDirection SelectedDirection(HWND dialog)
{
    if (IsRadioSelected(dialog, IDC_IO_READ))
        return IO_READ;
    if (IsRadioSelected(dialog, IDC_IO_WRITE))
        return IO_WRITE;
    return IO_NO_DIRECTION;
}

static IoAddressing SelectedAddressing(HWND dialog)
{
    if (IsRadioSelected(dialog, IDC_IO_OFFSET))
        return IO_OFFSET;
    if (IsRadioSelected(dialog, IDC_IO_DIRECT))
        return IO_DIRECT;
    return IO_NO_ADDRESSING;
}

// Words and double words must start where the port can hold them; this is
// checked on the address as typed (offset or absolute), before anything
// else about the input. A byte goes anywhere.
static bool CheckAlignment(HWND dialog, IoWidth width, USHORT address)
{
    if (width == IO_WORD && !IsAddressAligned(address, ALIGN_WORD)) {
        ShowErrorBox(dialog, Text(TEXT_WORD_ADDRESS), CAPTION_NOTE);
        return false;
    }
    if (width == IO_DWORD && !IsAddressAligned(address, ALIGN_DWORD)) {
        ShowErrorBox(dialog, Text(TEXT_DWORD_ADDRESS), CAPTION_NOTE);
        return false;
    }
    return true;
}

static bool CheckReadInput(HWND dialog, IoWidth width, const HexFieldText &address)
{
    if (address.length != 0)
        return true;
    ShowPlainBox(dialog, Text(width == IO_BYTE ? TEXT_ENTER_ADDRESS : TEXT_ENTER_PORT_ADDRESS), CAPTION_NOTE);
    return false;
}

// Reads the data field for a write (a byte or word write takes only its
// first four characters) and checks that both fields hold something.
static bool CheckWriteInput(HWND dialog, IoWidth width, const HexFieldText &address, ULONG *data)
{
    HexFieldText text;
    switch (width) {
    case IO_BYTE:
        text = ReadHexField(dialog, IDC_IO_DATA, IO_DATA_BUFFER_SHORT);
        *data = HexTextToValue(text.text, text.length, HEX_BYTE);
        break;
    case IO_WORD:
        text = ReadHexField(dialog, IDC_IO_DATA, IO_DATA_BUFFER_SHORT);
        *data = HexTextToValue(text.text, text.length, HEX_WORD);
        break;
    default:
        text = ReadHexField(dialog, IDC_IO_DATA, IO_DATA_BUFFER_DWORD);
        *data = HexTextToValue(text.text, text.length, HEX_DWORD);
        break;
    }
    if (address.length != 0 && text.length != 0)
        return true;
    ShowPlainBox(dialog, Text(width == IO_DWORD ? TEXT_ENTER_DATA : TEXT_ENTER_ADDRESS_AND_DATA), CAPTION_NOTE);
    return false;
}

// The bytes of each width: the byte, word and double word panels' choice.
static ULONG WidthBytes(IoWidth width)
{
    return width == IO_BYTE ? 1 : width == IO_WORD ? 2 : 4;
}

// A value read is shown in the order of its addresses: the byte at the
// port first, so a word 0x1234 shows 3412.
static void ReadPort(HWND dialog, IoWidth width, IoAddressing addressing, ULONG port)
{
    ULONG bytes = WidthBytes(width);
    ULONG value = 0;
    if (!ReadIoPort(CurrentChip(), port, bytes, &value)) {
        ShowErrorBox(dialog, IoReadFailedText(bytes, addressing == IO_DIRECT), CAPTION_NOTE);
        return;
    }
    WCHAR shown[9];
    for (ULONG i = 0; i < bytes; ++i)
        swprintf(shown + 2 * i, 3, L"%02X", (unsigned)((value >> (8 * i)) & 0xFF));
    SetDlgItemTextW(dialog, IDC_IO_DATA, shown);
}

static void WritePort(HWND dialog, IoWidth width, ULONG port, ULONG data)
{
    ShowWriteOutcome(dialog, WriteIoPort(CurrentChip(), port, WidthBytes(width), data));
}

void DoIoPortAccess(HWND dialog)
{
    // 1. The address; an empty field counts as 0 until the presence test.
    HexFieldText address = ReadHexField(dialog, IDC_IO_ADDR, IO_ADDR_BUFFER);
    USHORT a = (USHORT)HexTextToValue(address.text, address.length, HEX_WORD);

    // 2. Width.
    IoWidth width = SelectedWidth(dialog);
    if (width == IO_NO_WIDTH) {
        ShowPlainBox(dialog, Text(TEXT_CHOOSE_WIDTH), CAPTION_NOTE);
        return;
    }

    // 3. Alignment, before the direction and before the empty-address test.
    if (!CheckAlignment(dialog, width, a))
        return;

    // 4. Direction; none selected ends the command without a word.
    IoDirection direction = SelectedDirection(dialog);
    if (direction == IO_NO_DIRECTION)
        return;

    // 5. Input presence, and the value of a write.
    ULONG data = 0;
    if (direction == IO_READ) {
        if (!CheckReadInput(dialog, width, address))
            return;
    } else if (!CheckWriteInput(dialog, width, address, &data)) {
        return;
    }

    // 6. Addressing. Base plus offset is a 32-bit sum, never cut to 16 bits.
    IoAddressing addressing = SelectedAddressing(dialog);
    if (addressing == IO_NO_ADDRESSING)
        return;
    ULONG port = addressing == IO_OFFSET ? g_ioBase + a : (ULONG)a;

    // 7. The one library call.
    if (direction == IO_READ)
        ReadPort(dialog, width, addressing, port);
    else
        WritePort(dialog, width, port, data);
}
