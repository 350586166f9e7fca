// Every dialog template of PROBE573, in every language the resources hold
// it in, made into its window here: every text fits its control in the
// template's own font, as this system draws it (the home prefix's fonts, and
// those of an English and a Japanese system). A template other than the
// Chinese one has the Chinese one's controls, in its order, with its ids,
// classes and styles, in the standard dialog font, and no CJK text.
#include <ctype.h>

#include <algorithm>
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

// A label may stand elsewhere in a translation (before its field, so that
// its access key reaches the field): the controls with an id keep the
// Chinese order (the tab order and the radio groups), the rest is the same
// set of controls.
std::vector<const TemplateItem *> WithId(const DialogTemplate &dialog, bool withId)
{
    std::vector<const TemplateItem *> items;
    for (const TemplateItem &item : dialog.items)
        if (((short)item.id != -1) == withId)
            items.push_back(&item);
    return items;
}

std::vector<std::string> Kinds(const DialogTemplate &dialog)
{
    std::vector<std::string> kinds;
    for (const TemplateItem *item : WithId(dialog, false))
        kinds.push_back(item->className + "/" + std::to_string(item->style) + "/" + std::to_string(item->exStyle));
    std::sort(kinds.begin(), kinds.end());
    return kinds;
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
        const std::vector<const TemplateItem *> mine = WithId(translated, true), theirs = WithId(chinese, true);
        ASSERT_EQ(mine.size(), theirs.size());
        for (size_t at = 0; at < theirs.size(); at++) {
            SCOPED_TRACE(testing::Message() << "control with id " << theirs[at]->id);
            EXPECT_EQ(mine[at]->id, theirs[at]->id);
            EXPECT_EQ(mine[at]->className, theirs[at]->className);
            EXPECT_EQ(mine[at]->style, theirs[at]->style);
            EXPECT_EQ(mine[at]->exStyle, theirs[at]->exStyle);
        }
        EXPECT_EQ(Kinds(translated), Kinds(chinese)) << "the labels and boxes";
        for (const TemplateItem &item : translated.items)
            EXPECT_EQ(FirstCjk(item.text), "") << item.text;
    }
}

// The English face's access keys: every button, radio button, check box
// and input field (through the label just before it) has one, and no two
// controls of a window share one unless they read the same (Write and Read
// in each panel).
struct KeyedWindow {
    const char *name;
    int id;
};
const KeyedWindow kKeyedWindows[] = {
    {"Main", IDD_MAIN}, {"Identity", IDD_IDENTITY}, {"Flash", IDD_SPI_TEST}, {"Help", IDD_HELP}};

class AccessKeyTest : public testing::TestWithParam<KeyedWindow> {};

// The letter after a lone '&', lower case; 0 when the text has none.
char AccessKey(const std::string &text)
{
    for (size_t at = 0; at + 1 < text.size(); at++) {
        if (text[at] != '&')
            continue;
        if (text[at + 1] != '&')
            return (char)tolower((unsigned char)text[at + 1]);
        at++;
    }
    return 0;
}

bool NeedsKey(const DialogTemplate &dialog, size_t at)
{
    const TemplateItem &item = dialog.items[at];
    if (item.className == "Button")
        return (item.style & BS_TYPEMASK) != BS_GROUPBOX;
    if (item.className != "Static" || at + 1 == dialog.items.size())
        return false;
    const TemplateItem &next = dialog.items[at + 1];
    return next.className == "ComboBox" || (next.className == "Edit" && !(next.style & ES_READONLY));
}

TEST_P(AccessKeyTest, EveryControlHasItsOwnKey)
{
    DialogTemplate dialog;
    ASSERT_TRUE(ReadDialogTemplate(GetParam().id, &dialog, nullptr, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)));
    std::map<char, std::string> owner;  // key -> the text that has it
    for (size_t at = 0; at < dialog.items.size(); at++) {
        const std::string &text = dialog.items[at].text;
        const char key = AccessKey(text);
        if (NeedsKey(dialog, at)) {
            EXPECT_NE(key, 0) << "\"" << text << "\" has no access key";
        }
        if (!key)
            continue;
        auto taken = owner.emplace(key, text);
        EXPECT_EQ(taken.first->second, text) << "'" << key << "' is the key of both";
    }
}

INSTANTIATE_TEST_SUITE_P(English, AccessKeyTest, testing::ValuesIn(kKeyedWindows),
                         [](const testing::TestParamInfo<KeyedWindow> &info) { return std::string(info.param.name); });

}  // namespace
