// Every dialog template of PROBE573, in every language the resources hold
// it in, made into its window here: every text fits its control in the
// template's own font, as this system draws it (the home prefix's fonts, and
// those of an English and a Japanese system). A template other than the
// Chinese one has the Chinese one's controls, in its order, with its ids,
// classes and styles, in the standard dialog font, and no CJK text.
#include <map>

#include <gtest/gtest.h>

#include "dialog_template.h"
#include "face_text.h"
#include "layout_fit.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

const LANGID kChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);

std::string Describe(const DialogResource &resource)
{
    char text[48];
    snprintf(text, sizeof text, "dialog %d, language %04X", resource.id, resource.language);
    return text;
}

TEST(Templates, EveryDialogHasItsChineseTemplate)
{
    std::map<int, bool> chinese;
    for (const DialogResource &resource : DialogResources())
        chinese[resource.id] = chinese[resource.id] || resource.language == kChinese;
    for (int id : {IDD_MAIN, IDD_IDENTITY, IDD_SPI_TEST, IDD_HELP})
        EXPECT_TRUE(chinese[id]) << "dialog " << id;
}

TEST(Templates, EveryTextFitsItsControlInEveryLanguage)
{
    for (const DialogResource &resource : DialogResources()) {
        SCOPED_TRACE(Describe(resource));
        CheckTemplateFits(GetModuleHandleW(nullptr), resource.data);
    }
}

TEST(Templates, EachTranslationHasTheChineseControlsInTheStandardFont)
{
    for (const DialogResource &resource : DialogResources()) {
        if (resource.language == kChinese)
            continue;
        SCOPED_TRACE(Describe(resource));
        DialogTemplate chinese, translated;
        ASSERT_TRUE(ReadDialogTemplate(resource.id, &chinese, nullptr, kChinese));
        ASSERT_TRUE(ReadDialogTemplate(resource.id, &translated, nullptr, resource.language));
        EXPECT_EQ(translated.fontFace, "MS Shell Dlg");
        EXPECT_EQ(translated.pointSize, 8);
        EXPECT_EQ(translated.style, chinese.style | DS_SHELLFONT) << "the Chinese styles, and DS_SHELLFONT";
        EXPECT_EQ(translated.exStyle, chinese.exStyle);
        EXPECT_EQ(FirstCjk(translated.title), "") << translated.title;
        ASSERT_EQ(translated.items.size(), chinese.items.size());
        for (size_t at = 0; at < chinese.items.size(); at++) {
            const TemplateItem &mine = translated.items[at], &theirs = chinese.items[at];
            SCOPED_TRACE(testing::Message() << "control #" << at + 1 << " (id " << (short)theirs.id << ")");
            EXPECT_EQ(mine.id, theirs.id);
            EXPECT_EQ(mine.className, theirs.className);
            EXPECT_EQ(mine.style, theirs.style);
            EXPECT_EQ(mine.exStyle, theirs.exStyle);
            EXPECT_EQ(FirstCjk(mine.text), "") << mine.text;
        }
    }
}

}  // namespace
