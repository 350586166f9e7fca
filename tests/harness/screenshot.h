// Pictures of windows as they are on the screen, saved as PNG files.
#ifndef PROBE573_TESTS_SCREENSHOT_H
#define PROBE573_TESTS_SCREENSHOT_H

#include <windows.h>

#include <string>

namespace probe_test {

// True when windows are drawn on a real display (the desktop prefix under
// an X server); with Wine's null driver there is nothing to photograph.
bool CanTakeScreenshots();

// Saves the window (frame included) as it is on the screen into
// ScreenshotDir()\<name>.png and returns the path ("" on failure).
std::string SaveScreenshot(HWND window, const std::string &name);

// The PNG encoding (RGB, 8 bits a channel, stored deflate blocks).
std::string EncodePng(int width, int height, const unsigned char *rgb);

}  // namespace probe_test

#endif
