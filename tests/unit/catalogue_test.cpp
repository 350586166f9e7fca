// The catalogue as the resources hold it: every text in both faces, with
// the same conversions, English in plain ASCII, each outcome's code in the
// form scripts key on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue.h"

namespace {

// Walks the catalogue through kAllTexts to check each entry's number, its two faces and its code,
// then reads one text through the face in use. Conversions reduces a text to what the two faces
// must share, and Narrow makes a wide text printable in a failure message. The tests that compare
// faces name them to FaceText; only the last one calls UseFace, and it leaves the Chinese face in
// use.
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
            // Stands on the second '%', so the loop's own step goes past it: "%%d" gives no
            // conversion.
            at = end;
            continue;
        }
        // Runs to the conversion letter: in "%02lX" end stops at 4 and five characters are kept. A
        // space counts as a flag, so "50% done" would give "% d".
        while (end < text.size() && wcschr(L"-+ #0123456789.*hlLqjzt", text[end]))
            end++;
        found.push_back(text.substr(at, end + 1 - at));
        at = end;
    }
    return found;
}

TEST(Catalogue, NumbersRiseAndNeverRepeat)
{
    // Comparing neighbours is enough: strictly rising numbers can't repeat anywhere.
    for (size_t at = 1; at < kAllTextsCount; at++)
        EXPECT_LT((int)kAllTexts[at - 1], (int)kAllTexts[at]) << "entry " << at << " of the catalogue's files";
}

TEST(Catalogue, EveryTextHasBothFacesWithTheSameConversions)
{
    for (size_t at = 0; at < kAllTextsCount; at++) {
        TextId id = kAllTexts[at];
        std::wstring chinese = FaceText(id, FACE_CHINESE), english = FaceText(id, FACE_ENGLISH);
        EXPECT_FALSE(chinese.empty()) << "text " << id << " has no Chinese";
        EXPECT_FALSE(english.empty()) << "text " << id << " has no English";
        // The order counts too, since printf arguments are matched by position: "%d %ls" against
        // "%ls %d" fails.
        EXPECT_EQ(Conversions(chinese), Conversions(english)) << "text " << id << ": " << Narrow(english);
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
        // A text may go without a code; front() and back() below need at least one character.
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
    EXPECT_STREQ(Text(TEXT_WRITE_DONE), "Write succeeded.");
    EXPECT_EQ(std::wstring(WideText(TEXT_WRITE_DONE)), L"Write succeeded.");
    UseFace(FACE_CHINESE);
    EXPECT_STREQ(Text(TEXT_WRITE_DONE), "\xD0\xB4\xCA\xFD\xBE\xDD\xB3\xC9\xB9\xA6!");  // 写数据成功! in code page 936
    EXPECT_EQ(std::wstring(WideText(TEXT_WRITE_DONE)), L"\u5199\u6570\u636E\u6210\u529F!");
    EXPECT_STREQ(TextCode(TEXT_EEPROM_WRITE_FAILED), "eeprom-write-failed");
}

}  // namespace
