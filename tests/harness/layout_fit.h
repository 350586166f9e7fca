// How a window's controls come out on the screen at the DPI they are drawn
// at: every text fits its control in the window's font, no two controls
// overlap (a control lies inside a group box or clear of it, and clear of
// its caption), and every control lies inside the window. Works on the
// windows of another process: the font is made here as the system made it
// for that window.
#ifndef PROBE573_TESTS_LAYOUT_FIT_H
#define PROBE573_TESTS_LAYOUT_FIT_H

#include <windows.h>

#include <string>

namespace probe_test {

// The font the dialog manager makes for a template's FONT at this DPI.
HFONT CreateDialogFont(const std::string &faceUtf8, int pointSize, int dpi);
// The font of message boxes at this process's DPI.
HFONT CreateMessageFont();
// The dialog base units of a font: average character width and height.
SIZE DialogBaseUnits(HFONT font);
// The DPI the screen is drawn at.
int ScreenDpi();

// Every visible child of `window`, measured in `font`.
void CheckControlsFit(HWND window, HFONT font);

// A dialog template's window as the dialog manager makes it here, in the
// template's own font: every control, measured in that font. The window is
// shown without being activated, and destroyed afterwards.
void CheckTemplateFits(HINSTANCE instance, const DLGTEMPLATE *dialog);

}  // namespace probe_test

#endif
