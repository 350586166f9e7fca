/*
 * Gathers the names found in a folder and the names a test expects there, both sorted so that the
 * two vectors can be compared directly.
 */
#include "fault_files.h"

#include <windows.h>

#include <algorithm>

#include "win_text.h"

namespace probe_test {

std::vector<std::string> NamesIn(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WideFromUtf8(folder + "\\*").c_str(), &found);
    // A folder that cannot be searched gives an empty list, the same as one with nothing in it.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = Utf8FromWide(found.cFileName);
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TestFolderWith(std::vector<std::string> more)
{
    more.insert(more.end(), {"board.ini", "state", "trace.txt"});
    std::sort(more.begin(), more.end());
    return more;
}

}  // namespace probe_test
