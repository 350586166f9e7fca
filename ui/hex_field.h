// Hexadecimal entry fields: the typing filter shared by every hex field of
// every dialog, the read-back of a field, and the text-to-value conversion.
#ifndef PROBE573_UI_HEX_FIELD_H
#define PROBE573_UI_HEX_FIELD_H

#include <windows.h>

enum HexMode {
    HEX_WORD = 0,   // 16 bits of all characters
    HEX_DWORD = 1,  // 32 bits of all characters
    HEX_BYTE = 3    // 8 bits of the first two characters
};

// What a feature read back from a field: at most size - 1 characters of its
// text and their count. The count alone says whether the field is empty.
#define HEX_FIELD_TEXT_SIZE 16
struct HexFieldText {
    char text[HEX_FIELD_TEXT_SIZE];
    int length;
};

void InitHexField(HWND dialog, int fieldId, int maxLength);
LRESULT CALLBACK HexEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
UCHAR HexDigitValue(UCHAR character);
ULONG HexTextToValue(const char *text, int length, HexMode mode);

// The field's text as code page 936 bytes (what a user typed or pasted, as
// the program has always read it), into a buffer of `size` bytes (3, 5 or
// 9): at most size - 1 of them. A size past HEX_FIELD_TEXT_SIZE reads as
// much as HexFieldText::text holds; one below 1 reads nothing.
HexFieldText ReadHexField(HWND dialog, int fieldId, int size);

#endif
