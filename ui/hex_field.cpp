#include "ui/hex_field.h"

#include <string.h>

#include <vector>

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

// The field's text as code page 936 bytes, as the conversion to a value
// has always counted its characters (a pasted character code page 936
// lacks reads as '?'), cut to at most size - 1 of them.
HexFieldText ReadHexField(HWND dialog, int fieldId, int size)
{
    HexFieldText field = {};
    if (size > HEX_FIELD_TEXT_SIZE)
        size = HEX_FIELD_TEXT_SIZE;
    if (size <= 0)
        return field;
    std::vector<WCHAR> wide(GetWindowTextLengthW(GetDlgItem(dialog, fieldId)) + 1, L'\0');
    GetDlgItemTextW(dialog, fieldId, wide.data(), (int)wide.size());
    int bytes = WideCharToMultiByte(936, 0, wide.data(), -1, NULL, 0, NULL, NULL);
    std::vector<char> text(bytes > 0 ? bytes : 1, '\0');
    if (bytes > 0)
        WideCharToMultiByte(936, 0, wide.data(), -1, text.data(), bytes, NULL, NULL);
    size_t length = strlen(text.data());
    if (length > (size_t)size - 1)
        length = (size_t)size - 1;
    memcpy(field.text, text.data(), length);
    field.length = (int)length;
    return field;
}
