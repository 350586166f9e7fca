#include "ui/panel_messages.h"

#include <stdio.h>

#include "ui/message_box.h"
#include "core/texts.h"

void ShowWriteOutcome(HWND dialog, bool written)
{
    if (written)
        ShowPlainBox(dialog, Text(TEXT_WRITE_DONE), CAPTION_NOTE);
    else
        ShowErrorBox(dialog, Text(TEXT_WRITE_FAILED), CAPTION_NOTE);
}

void ShowReadOutcome(HWND dialog, bool read, int fieldId, UCHAR value)
{
    if (!read) {
        ShowErrorBox(dialog, Text(TEXT_READ_FAILED), CAPTION_NOTE);
        return;
    }
    WCHAR shown[3];
    swprintf(shown, ARRAYSIZE(shown), L"%02X", value);
    SetDlgItemTextW(dialog, fieldId, shown);
}
