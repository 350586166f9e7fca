// The two outcomes the main window's byte panels (I/O, configuration space,
// I2C) report alike, captioned CAPTION_NOTE and owned by the main window.
// Their input boxes (TEXT_ENTER_ADDRESS...) are the catalogue's.
#ifndef PROBE573_UI_PANEL_MESSAGES_H
#define PROBE573_UI_PANEL_MESSAGES_H

#include <windows.h>

#include "core/texts.h"

// TEXT_WRITE_DONE in a plain box, or TEXT_WRITE_FAILED in an error box.
void ShowWriteOutcome(HWND dialog, bool written);
// A byte read shown as two upper-case digits in the panel's data field, or
// TEXT_READ_FAILED in an error box (the field keeps its text).
void ShowReadOutcome(HWND dialog, bool read, int fieldId, UCHAR value);

#endif
