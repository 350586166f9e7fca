/*
 * Picks the Chinese or English text by Windows' display language, asked anew at each call, and
 * scans texts for CJK characters or enclosing brackets.
 */
#include "face_text.h"

#include <windows.h>

#include "win_text.h"

namespace probe_test {

bool EnglishFace()
{
    return PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_CHINESE;
}

const char *InFace(const char *chinese, const char *english)
{
    return EnglishFace() ? english : chinese;
}

std::wstring InFaceWide(const char *chinese, const char *english)
{
    return WideFromUtf8(InFace(chinese, english));
}

static bool IsCjk(unsigned long c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

std::string FirstCjk(const std::string &utf8)
{
    std::wstring wide = WideFromUtf8(utf8);
    for (size_t at = 0; at < wide.size(); at++) {
        unsigned long c = wide[at];
        size_t units = 1;
        // A surrogate pair is joined into one code point before the range check: D840 DC00 gives
        // 0x10000 + (0x40 << 10) + 0 = 0x20000, which counts, and both units are returned.
        if (c >= 0xD800 && c <= 0xDBFF && at + 1 < wide.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + (wide[at + 1] - 0xDC00);
            units = 2;
        }
        if (IsCjk(c))
            return Utf8FromWide(wide.substr(at, units));
    }
    return "";
}

bool Bracketed(const std::string &text)
{
    size_t first = text.find_first_not_of(" \r\n"), last = text.find_last_not_of(" \r\n");
    // A text of blanks alone has no first character and is not bracketed.
    return first != std::string::npos && text[first] == '[' && text[last] == ']';
}

}  // namespace probe_test
