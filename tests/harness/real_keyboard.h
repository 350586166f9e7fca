// Real key presses: X keyboard events made by xdotool on the X display Wine
// draws on. `xdotool key` without a target window makes them with XTEST, as
// a keyboard would, and the X server gives them to the window with the X
// input focus, or under the pointer when that focus is PointerRoot; Wine's
// X11 driver queues every key one of its windows receives for its active
// window, where the dialog manager handles them. Key names are X keysyms
// (Tab, shift+Tab, space, Return, Escape, BackSpace, Left, Right, Up,
// Down); `xdotool type` presses the keys of ASCII text on the server's US
// layout (Chinese would need an input method, so typed names are ASCII).
// The Unix program is started from the Windows side through Wine.
#ifndef PROBE573_TESTS_REAL_KEYBOARD_H
#define PROBE573_TESTS_REAL_KEYBOARD_H

#include <string>

namespace probe_test {

class RealKeyboard {
public:
    // True when xdotool can be run and reaches the X display; parks the
    // pointer over Wine's virtual desktop, so that the keys reach Wine.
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
