// What every dialog of the program shares as a window: a pop-up with a
// caption and a close box, a modal frame that cannot be resized, its size
// and place in dialog units, and the face's font: 宋体, or in English the
// standard dialog font.
#ifndef PROBE573_TESTS_DIALOG_WINDOW_CHECK_H
#define PROBE573_TESTS_DIALOG_WINDOW_CHECK_H

#include <windows.h>

namespace probe_test {

struct DialogWindow {
    const char *title;  // UTF-8
    int width, height;  // client size in dialog units
    int x, y;           // position in dialog units
    // A dialog that would reach past the bottom of the screen is moved up
    // by the dialog manager until it fits: then only x is checked exactly.
    bool mayMoveUpToFit;
};

void CheckDialogWindow(HWND dialog, const DialogWindow &expected);

}  // namespace probe_test

#endif
