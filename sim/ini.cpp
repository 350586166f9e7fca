/*
 * Turns the text into a flat list of entries in one pass, each tagged with the section in force; a
 * bad line is reported by number and skipped.
 */
#include "sim/ini.h"

#include "sim/text_util.h"

namespace qz573sim {

std::vector<IniEntry> ParseIni(const std::string& text, std::vector<std::string>& problems) {
    std::vector<IniEntry> entries;
    std::string section;
    int lineNumber = 0;
    size_t pos = 0;
    // A last line without a newline leaves pos at size + 1, which ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // In "[a] x" the bracket is not last, so the earlier section stays in force.
            if (close == std::string::npos || close + 1 != line.size()) {
                problems.push_back("line " + std::to_string(lineNumber) + ": bad section header");
                continue;
            }
            section = Lower(Trim(line.substr(1, close - 1)));
            continue;
        }
        // The first = splits: a=b=c gives key a, value b=c.
        size_t equals = line.find('=');
        if (equals == std::string::npos || Trim(line.substr(0, equals)).empty()) {
            problems.push_back("line " + std::to_string(lineNumber) + ": expected key = value");
            continue;
        }
        // Repeated keys are all kept, in text order.
        entries.push_back({section, Trim(line.substr(0, equals)),
                           Trim(line.substr(equals + 1)), lineNumber});
    }
    return entries;
}

}  // namespace qz573sim
