// The program's two kinds of message box, each with a single OK button.
#ifndef PROBE573_UI_MESSAGE_BOX_H
#define PROBE573_UI_MESSAGE_BOX_H

#include <windows.h>

#include "core/texts.h"

// The captions, in the face in use. Connection, interrupt, SPI, flash and
// identity messages:
#define CAPTION_INFO Text(TEXT_CAPTION_INFO)
// I/O, configuration, I2C, version and resource messages:
#define CAPTION_NOTE Text(TEXT_CAPTION_NOTE)

void ShowPlainBox(HWND owner, const WCHAR *text, const WCHAR *caption);
void ShowErrorBox(HWND owner, const WCHAR *text, const WCHAR *caption);

#endif
