// The face the programs under test show, and the text a check expects in
// it. The tests' prefixes remember no choice of face (the tests that choose
// one run in a prefix of their own), so Windows' display language decides:
// Chinese in the home prefixes (zh_CN), English in the en_US, ja_JP and
// de_DE ones. A table of cases writes each text in both faces side by side.
#ifndef PROBE573_TESTS_FACE_TEXT_H
#define PROBE573_TESTS_FACE_TEXT_H

#include <string>

namespace probe_test {

// True when the programs show their English face here.
bool EnglishFace();
// `chinese` or `english`, as the face here is (UTF-8 both).
const char *InFace(const char *chinese, const char *english);
std::wstring InFaceWide(const char *chinese, const char *english);
// The first CJK character (ideograph, kana, hangul or full-width form) of a
// UTF-8 text, as UTF-8; "" when it has none. An English face shows none.
std::string FirstCjk(const std::string &utf8);
// The pseudo face's mark: the text in brackets, the spaces and line ends
// around them aside.
bool Bracketed(const std::string &text);

}  // namespace probe_test

#endif
