// The texts the main window's byte panels (I/O, configuration space, I2C)
// share, all captioned "提示" and owned by the main window, and the two
// outcomes they report alike.
#ifndef PROBE573_UI_PANEL_MESSAGES_H
#define PROBE573_UI_PANEL_MESSAGES_H

#include <windows.h>

#define TEXT_ENTER_ADDRESS "请输入地址!"
#define TEXT_ENTER_ADDRESS_AND_DATA "请输入地址和数据!"
#define TEXT_READ_FAILED "读数据失败!"

// "写数据成功!" in a plain box, or "写数据失败!" in an error box.
void ShowWriteOutcome(HWND dialog, BOOL written);
// A byte read shown as two upper-case digits in the panel's data field, or
// "读数据失败!" in an error box (the field keeps its text).
void ShowReadOutcome(HWND dialog, BOOL read, int fieldId, UCHAR value);

#endif
