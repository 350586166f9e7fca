#include "ui/hex_field.h"

#include "ui/window_text.h"

void InitHexField(HWND dialog, int fieldId, int maxLength)
{
    HWND field = GetDlgItem(dialog, fieldId);
    SendMessageW(field, EM_LIMITTEXT, (WPARAM)maxLength, 0);
    // Each field keeps its own previous procedure in its user-data slot, so
    // any number of fields in any number of dialogs share the one filter.
    LONG_PTR previous = SetWindowLongPtrW(field, GWLP_WNDPROC, (LONG_PTR)HexEditProc);
    SetWindowLongPtrW(field, GWLP_USERDATA, previous);
}

static bool IsHexKey(WPARAM character)
{
    return (character >= '0' && character <= '9') || (character >= 'A' && character <= 'F') ||
           (character >= 'a' && character <= 'f') || character == '\b';
}

LRESULT CALLBACK HexEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC previous = (WNDPROC)GetWindowLongPtrW(window, GWLP_USERDATA);
    // Only typed characters are filtered (as UTF-16 units: the field is a
    // Unicode window); the context menu's Paste is not, so a field can
    // still come to hold other text (the conversion copes).
    if (message == WM_CHAR && !IsHexKey(wParam))
        return 0;
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

UCHAR HexDigitValue(UCHAR character)
{
    if (character >= '0' && character <= '9')
        return (UCHAR)(character - 0x30);
    if (character >= 'A' && character <= 'Z')
        return (UCHAR)(character - 0x37);
    if (character >= 'a' && character <= 'z')
        return (UCHAR)(character - 0x57);
    return 0xFF;
}

ULONG HexTextToValue(const char *text, int length, HexMode mode)
{
    const UCHAR *bytes = (const UCHAR *)text;
    if (length <= 0)
        return 0;
    if (length == 1)
        return HexDigitValue(bytes[0]);
    if (mode == HEX_BYTE)
        return ((ULONG)HexDigitValue(bytes[0]) << 4 | HexDigitValue(bytes[1])) & 0xFF;

    // Digits are combined with OR, not added: a "digit" above 15 (G to Z,
    // or 0xFF for any other character) spills into the digit before it.
    ULONG value = 0;
    for (int i = 0; i < length; ++i)
        value = (value << 4) | HexDigitValue(bytes[i]);
    return mode == HEX_WORD ? (value & 0xFFFF) : value;
}

HexFieldText ReadHexField(HWND dialog, int fieldId, int size)
{
    HexFieldText field = {};
    if (size > HEX_FIELD_TEXT_SIZE)
        size = HEX_FIELD_TEXT_SIZE;
    field.length = GetDlgItemText936(dialog, fieldId, field.text, size);
    return field;
}
