#include "core/catalogue.h"

#include <algorithm>
#include <vector>


const TextId kAllTexts[] = {
#define CATALOGUE_TEXT(name, number, code) name,
#include "catalogue/all.names"
#undef CATALOGUE_TEXT
};
const size_t kAllTextsCount = sizeof kAllTexts / sizeof kAllTexts[0];

// Each text's code, in the order of kAllTexts.
static const char *const kCodes[] = {
#define CATALOGUE_TEXT(name, number, code) code,
#include "catalogue/all.names"
#undef CATALOGUE_TEXT
};

// The string table entry `id` in the language itself, straight from the
// resources, so that the face decides and no fallback of the loader does.
// Windows keeps string tables in blocks of sixteen, each entry its length
// and its UTF-16 units.
static bool FindTableText(UINT id, LANGID language, std::wstring *text)
{
    HMODULE module = GetModuleHandleW(NULL);
    HRSRC found = FindResourceExW(module, (LPCWSTR)RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!found)
        return false;
    const WCHAR *entry = (const WCHAR *)LockResource(LoadResource(module, found));
    if (!entry)
        return false;
    const WCHAR *end = (const WCHAR *)((const BYTE *)entry + SizeofResource(module, found));
    for (UINT at = 0; at < id % 16; at++) {
        if (entry >= end)
            return false;
        entry += 1 + *entry;
    }
    if (entry >= end || *entry == 0 || entry + 1 + *entry > end)
        return false;
    text->assign(entry + 1, *entry);
    return true;
}

std::wstring FaceText(TextId id, Face face)
{
    std::wstring text;
    FindTableText((UINT)id, FaceLanguage(face), &text);
    return text;
}

namespace {
// One face's texts, loaded whole the first time the face is asked for and
// never freed, so the pointers handed out stay valid after a switch.
struct FaceTexts {
    std::vector<std::wstring> wide;
};
}  // namespace

static size_t TextIndex(TextId id)
{
    // The files' order is the numbers' order: a binary search finds it.
    const TextId *at = std::lower_bound(kAllTexts, kAllTexts + kAllTextsCount, id);
    return (size_t)(at - kAllTexts);
}

static FaceTexts *LoadFace(Face face)
{
    FaceTexts *texts = new FaceTexts;
    texts->wide.resize(kAllTextsCount);
    for (size_t at = 0; at < kAllTextsCount; at++) {
        // A text missing in the face (never in a shipped build: the tests
        // walk the catalogue) is shown in Chinese rather than as nothing.
        if (!FindTableText((UINT)kAllTexts[at], FaceLanguage(face), &texts->wide[at]))
            FindTableText((UINT)kAllTexts[at], FaceLanguage(FACE_CHINESE), &texts->wide[at]);
    }
    return texts;
}

static FaceTexts *FaceTextsInUse()
{
    static FaceTexts *volatile s_loaded[FACE_COUNT];
    Face face = CurrentFace();
    FaceTexts *texts = s_loaded[face];
    if (!texts) {
        texts = LoadFace(face);
        FaceTexts *earlier = (FaceTexts *)InterlockedCompareExchangePointer((PVOID volatile *)&s_loaded[face],
                                                                            texts, NULL);
        if (earlier) {
            delete texts;
            texts = earlier;
        }
    }
    return texts;
}

const WCHAR *Text(TextId id)
{
    FaceTexts *texts = FaceTextsInUse();
    size_t at = TextIndex(id);
    return at < kAllTextsCount && kAllTexts[at] == id ? texts->wide[at].c_str() : L"";
}

const char *TextCode(TextId id)
{
    size_t at = TextIndex(id);
    return at < kAllTextsCount && kAllTexts[at] == id ? kCodes[at] : "";
}
