// The board file's INI syntax: [section] lines, key = value lines, and
// whole-line comments starting with ';' or '#'. Section names are returned
// in lower case, keys as written; both are trimmed, and so are values.
#ifndef QZ573SIM_INI_H
#define QZ573SIM_INI_H

#include <string>
#include <vector>

namespace qz573sim {

struct IniEntry {
    std::string section;
    std::string key;
    std::string value;
    int line;
};

// Lines that are none of the above are reported in `problems`.
std::vector<IniEntry> ParseIni(const std::string& text, std::vector<std::string>& problems);

}  // namespace qz573sim

#endif
