// The catalogue as the resources hold it: every text in every face, with
// the English conversions, English in plain ASCII, the pseudo face made
// from it, each outcome's code in the form scripts key on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/catalogue.h"

namespace {

std::string Narrow(const std::wstring &wide)
{
    std::string text;
    for (wchar_t c : wide)
        text += c < 0x80 ? (char)c : '?';
    return text;
}

// The printf conversions of a text, in order ("%02lX", "%d", "%ls"...), "%%" left out.
std::vector<std::wstring> Conversions(const std::wstring &text)
{
    std::vector<std::wstring> found;
    for (size_t at = 0; at < text.size(); at++) {
        if (text[at] != L'%')
            continue;
        size_t end = at + 1;
        if (end < text.size() && text[end] == L'%') {
            at = end;
            continue;
        }
        while (end < text.size() && wcschr(L"-+ #0123456789.*hlLqjzt", text[end]))
            end++;
        found.push_back(text.substr(at, end + 1 - at));
        at = end;
    }
    return found;
}

TEST(Catalogue, NumbersRiseAndNeverRepeat)
{
    for (size_t at = 1; at < kAllTextsCount; at++)
        EXPECT_LT((int)kAllTexts[at - 1], (int)kAllTexts[at]) << "entry " << at << " of the catalogue's files";
}

TEST(Catalogue, EveryTextHasEveryFaceWithTheEnglishConversions)
{
    for (size_t at = 0; at < kAllTextsCount; at++) {
        TextId id = kAllTexts[at];
        std::wstring english = FaceText(id, FACE_ENGLISH);
        for (int face = 0; face < FACE_COUNT; face++) {
            std::wstring text = FaceText(id, (Face)face);
            EXPECT_FALSE(text.empty()) << "text " << id << " has none in " << Narrow(FaceName((Face)face));
            EXPECT_EQ(Conversions(text), Conversions(english))
                << "text " << id << " in " << Narrow(FaceName((Face)face)) << ": " << Narrow(english);
        }
    }
}

// The text without its conversions and access-key marks: what it shows
// of its own.
std::wstring OwnCharacters(const std::wstring &text)
{
    std::wstring own;
    for (size_t at = 0; at < text.size(); at++) {
        if (text[at] == L'%' && at + 1 < text.size() && text[at + 1] != L'%') {
            while (at + 1 < text.size() && wcschr(L"-+ #0123456789.*hlLqjzt", text[at + 1]))
                at++;
            at++;
            continue;
        }
        if (text[at] != L'&')
            own += text[at];
    }
    return own;
}

// The pseudo face proves that a text arrives whole and fits: each is the
// English one with every letter an accented look-alike, a third longer
// line by line, in brackets, its conversions, escapes and line ends as
// they were, and with characters code page 936 lacks.
TEST(Catalogue, ThePseudoFaceIsTheEnglishAccentedLongerAndInBrackets)
{
    for (size_t at = 0; at < kAllTextsCount; at++) {
        TextId id = kAllTexts[at];
        std::wstring english = FaceText(id, FACE_ENGLISH), pseudo = FaceText(id, FACE_PSEUDO);
        SCOPED_TRACE(testing::Message() << "text " << id << ": " << Narrow(english));
        size_t first = pseudo.find_first_not_of(L" \r\n"), last = pseudo.find_last_not_of(L" \r\n");
        ASSERT_NE(first, std::wstring::npos);
        EXPECT_EQ(pseudo[first], L'[');
        EXPECT_EQ(pseudo[last], L']');
        for (wchar_t c : OwnCharacters(pseudo))
            EXPECT_FALSE((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) << "an English letter: " << (char)c;
        for (wchar_t kept : {L'\n', L'\r', L'\t', L'"', L'\\', L'&'})
            EXPECT_EQ(std::count(pseudo.begin(), pseudo.end(), kept), std::count(english.begin(), english.end(), kept))
                << "U+" << std::hex << (int)kept;
        std::wstring ownEnglish = OwnCharacters(english), ownPseudo = OwnCharacters(pseudo);
        EXPECT_GE(ownPseudo.size() * 3, ownEnglish.size() * 4) << "not a third longer";
        BOOL lossy = FALSE;
        WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, pseudo.c_str(), -1, nullptr, 0, nullptr, &lossy);
        EXPECT_TRUE(lossy) << "every character is one code page 936 has";
    }
}

TEST(Catalogue, EnglishIsPlainAscii)
{
    for (size_t at = 0; at < kAllTextsCount; at++) {
        std::wstring english = FaceText(kAllTexts[at], FACE_ENGLISH);
        for (wchar_t c : english)
            EXPECT_TRUE(c < 0x80) << "text " << kAllTexts[at] << " has U+" << std::hex << (int)c << ": "
                                  << Narrow(english);
    }
}

TEST(Catalogue, CodesAreLowerCaseWordsJoinedByHyphens)
{
    for (size_t at = 0; at < kAllTextsCount; at++) {
        std::string code = TextCode(kAllTexts[at]);
        if (code.empty())
            continue;
        bool wellFormed = code.front() != '-' && code.back() != '-' && code.find("--") == std::string::npos;
        for (char c : code)
            wellFormed = wellFormed && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
        EXPECT_TRUE(wellFormed) << "text " << kAllTexts[at] << " has the code \"" << code << "\"";
    }
}

TEST(Catalogue, TextFollowsTheFaceInUse)
{
    UseFace(FACE_ENGLISH);
    EXPECT_EQ(std::wstring(Text(TEXT_WRITE_DONE)), FaceText(TEXT_WRITE_DONE, FACE_ENGLISH));
    EXPECT_NE(FaceText(TEXT_WRITE_DONE, FACE_ENGLISH), FaceText(TEXT_WRITE_DONE, FACE_CHINESE));
    UseFace(FACE_CHINESE);
    EXPECT_EQ(std::wstring(Text(TEXT_WRITE_DONE)), L"\u5199\u6570\u636E\u6210\u529F!");  // 写数据成功!
    EXPECT_STREQ(TextCode(TEXT_EEPROM_WRITE_FAILED), "eeprom-write-failed");
}

}  // namespace
