/*
 * Presses a button and compares the message box and the new trace lines with the expected ones.
 */
#include "press_outcome.h"

#include <algorithm>

namespace probe_test {

const ExpectedBox kNoBox = {nullptr, nullptr, MessageBoxInfo::kNone};

void Retype(UiSession &ui, HWND dialog, int id, const std::string &characters)
{
    // Emptied first, so that the typed characters do not join the old text.
    ui.Paste(dialog, id, "");
    ui.Type(dialog, id, characters);
}

std::vector<std::string> TraceLinesSince(size_t mark)
{
    std::vector<std::string> lines = TraceLines();
    // The clamp yields an empty list when the trace is shorter than `mark`.
    lines.erase(lines.begin(), lines.begin() + (ptrdiff_t)std::min(mark, lines.size()));
    return lines;
}

void ExpectPress(UiSession &ui, HWND dialog, int button, const ExpectedBox &box, const char *call)
{
    // Taken before the click, so earlier calls do not count.
    size_t mark = TraceLines().size();
    ui.Click(dialog, button);
    if (box.text)
        CheckBox(ui.ExpectBox(), box, dialog);
    ui.ExpectNoBox();
    std::vector<std::string> expected;
    if (call)
        expected.push_back(call);
    EXPECT_EQ(TraceLinesSince(mark), expected) << "library calls of the press";
}

}  // namespace probe_test
