#include "fault_files.h"

#include <windows.h>

#include <algorithm>

namespace probe_test {

std::vector<std::string> NamesIn(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = found.cFileName;
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(search, &found));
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
