// One press of a panel's button, checked by what the user sees and by what
// reached the device library.
#ifndef PROBE573_TESTS_PRESS_OUTCOME_H
#define PROBE573_TESTS_PRESS_OUTCOME_H

#include <windows.h>

#include <string>
#include <vector>

#include "ui_session.h"

namespace probe_test {

// No box at all, for ExpectPress.
extern const ExpectedBox kNoBox;

// Empties the field, then types `characters` into it (through its filter).
void Retype(UiSession &ui, HWND dialog, int id, const std::string &characters);

// The trace lines after the first `mark` ones.
std::vector<std::string> TraceLinesSince(size_t mark);

// Presses `button` and checks that it showed `box` owned by `dialog` (and
// nothing more; kNoBox: nothing at all) and that exactly the library call
// `call` (a whole trace line; null: none) reached the library.
void ExpectPress(UiSession &ui, HWND dialog, int button, const ExpectedBox &box, const char *call);

}  // namespace probe_test

#endif
