// Real key presses: X keyboard events made by xdotool (XTEST) on the X
// display Wine draws on. They reach the program as a user's keys do,
// through Wine's X11 driver, the input queue and the dialog manager; the
// X server gives them to the window with the X input focus, which Wine
// moves to each window it activates in its virtual desktop.
#ifndef PROBE573_TESTS_REAL_KEYBOARD_H
#define PROBE573_TESTS_REAL_KEYBOARD_H

#include <string>

namespace probe_test {

class RealKeyboard {
public:
    // True when xdotool can be run and reaches the X display.
    static bool Available();
    // Presses and releases keys, one after the other: xdotool key names
    // such as "Tab", "shift+Tab", "space", "Return", "Escape", "Left".
    // False when xdotool failed.
    static bool Key(const std::string &keys);
    // Types ASCII text (no single quote), one key press a character.
    static bool Type(const std::string &text);

private:
    // Runs a shell command line on the Unix side and waits until it has
    // ended; its exit status, or -1 when it did not end in time.
    static int RunUnix(const std::string &command);
};

}  // namespace probe_test

#endif
