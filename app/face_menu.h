// The main window's system menu: the choice of face, "中文" and "English".
#ifndef PROBE573_APP_FACE_MENU_H
#define PROBE573_APP_FACE_MENU_H

#include <windows.h>

// Adds one item a face after a separator, the face in use checked.
void AddFaceMenu(HWND window);
// WM_SYSCOMMAND: false for commands that are not a face item, which the
// system handles. A face item remembers its face for the next start and
// says so in that face; the open windows keep theirs, as the main window
// holds the typed addresses and data and an open chip. The checked item
// (the face in use, then the last choice) does nothing.
bool OnFaceMenuCommand(HWND window, WPARAM command);

#endif
