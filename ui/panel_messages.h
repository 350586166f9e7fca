// The texts the main window's byte panels (I/O, configuration space, I2C)
// share, all captioned "提示" and owned by the main window, and the two
// outcomes they report alike.
#ifndef PROBE573_UI_PANEL_MESSAGES_H
#define PROBE573_UI_PANEL_MESSAGES_H

#include <windows.h>

#include "core/texts.h"

#define TEXT_ENTER_ADDRESS "请输入地址!"
#define TEXT_ENTER_ADDRESS_AND_DATA "请输入地址和数据!"

// TEXT_WRITE_DONE in a plain box, or TEXT_WRITE_FAILED in an error box.
void ShowWriteOutcome(HWND dialog, bool written);
// A byte read shown as two upper-case digits in the panel's data field, or
// TEXT_READ_FAILED in an error box (the field keeps its text).
void ShowReadOutcome(HWND dialog, bool read, int fieldId, UCHAR value);

#endif
