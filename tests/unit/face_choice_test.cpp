// Which face a display language gives, and the names a choice is stored by.
#include <gtest/gtest.h>

#include "core/face.h"

namespace {

// Checks how a face is reached from a display language and from its stored name, and whether the
// menu offers it. The pseudo face is the exception in all three: its name gives it, its language
// maps to English, and the menu leaves it out.
TEST(FaceForDisplayLanguage, AnyChineseIsChineseEveryOtherLanguageEnglish)
{
    const struct {
        LANGID language;
        Face face;
    } cases[] = {
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED), FACE_CHINESE},
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL), FACE_CHINESE},
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_HONGKONG), FACE_CHINESE},
        {MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SINGAPORE), FACE_CHINESE},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), FACE_ENGLISH},
        {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), FACE_ENGLISH},
        {MAKELANGID(LANG_KOREAN, SUBLANG_DEFAULT), FACE_ENGLISH},
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), FACE_ENGLISH},
        {MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), FACE_ENGLISH},
        {0x0501, FACE_ENGLISH},  // the pseudo face is chosen by its name only
    };
    for (const auto &c : cases)
        EXPECT_EQ(FaceForDisplayLanguage(c.language), c.face) << "language 0x" << std::hex << c.language;
}

TEST(FaceFromName, OnlyTheNamesAsStored)
{
    // FACE_COUNT is none of the faces expected below, so the first check fails if FaceFromName
    // returns true without setting the face.
    Face face = FACE_COUNT;
    EXPECT_TRUE(FaceFromName(L"zh", &face));
    EXPECT_EQ(face, FACE_CHINESE);
    EXPECT_TRUE(FaceFromName(L"en", &face));
    EXPECT_EQ(face, FACE_ENGLISH);
    EXPECT_TRUE(FaceFromName(L"qps-ploc", &face));
    EXPECT_EQ(face, FACE_PSEUDO);
    // The match is exact: another case, a trailing space, a longer tag or only the start of a name
    // is refused.
    for (const wchar_t *other : {L"", L"EN", L"zh-CN", L"de", L"en ", L"qps", L"QPS-PLOC"})
        EXPECT_FALSE(FaceFromName(other, &face)) << "\"" << other << "\"";
    EXPECT_STREQ(FaceName(FACE_CHINESE), L"zh");
    EXPECT_STREQ(FaceName(FACE_ENGLISH), L"en");
    EXPECT_STREQ(FaceName(FACE_PSEUDO), L"qps-ploc");
}

TEST(FaceOffered, TheMenuOffersChineseAndEnglishNotThePseudoFace)
{
    EXPECT_TRUE(FaceOffered(FACE_CHINESE));
    EXPECT_TRUE(FaceOffered(FACE_ENGLISH));
    EXPECT_FALSE(FaceOffered(FACE_PSEUDO));
    // The same number gives FACE_ENGLISH in the table above, so going from face to language and
    // back doesn't return the pseudo face.
    EXPECT_EQ(FaceLanguage(FACE_PSEUDO), 0x0501);
}

}  // namespace
