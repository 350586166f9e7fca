/*
 * Lists dialog resources and decodes extended dialog templates from the bytes in a loaded module.
 * ReadDialogTemplate picks a template and walks it front to back with a Reader, whose calls must
 * follow the order of the fields exactly, since a skipped or extra read shifts all that comes
 * after. DialogResources works through two nested enumeration callbacks, which receive its result
 * vector as the list parameter.
 */
#include "dialog_template.h"

#include "ui/face_dialog.h"
#include "win_text.h"

namespace probe_test {

namespace {

// A cursor over the template. It knows no length, so the data has to be a well-formed template.
struct Reader {
    const BYTE *at;
    WORD Word() { WORD v = *(const WORD *)at; at += 2; return v; }
    DWORD Dword() { DWORD v = *(const DWORD *)at; at += 4; return v; }
    short Short() { return (short)Word(); }
    std::string String()
    {
        std::wstring text;
        while (WORD c = Word())
            text += (wchar_t)c;
        return Utf8FromWide(text);
    }
    // A name or an ordinal; ordinals of the predefined classes become names.
    std::string NameOrOrdinal()
    {
        // Looks at the first word without moving: 0x0000 is an empty field, 0xFFFF announces an
        // ordinal, and another value is already the first character of a string, which String must
        // read from its start.
        WORD first = *(const WORD *)at;
        if (first == 0x0000) { at += 2; return ""; }
        if (first != 0xFFFF) return String();
        at += 2;
        switch (WORD ordinal = Word()) {
        case 0x80: return "Button";
        case 0x81: return "Edit";
        case 0x82: return "Static";
        case 0x83: return "ListBox";
        case 0x84: return "ScrollBar";
        case 0x85: return "ComboBox";
        default: return "#" + std::to_string(ordinal);
        }
    }
    // Rounds up relative to `base`: offset 54 becomes 56, and 56 stays.
    void AlignDword(const BYTE *base) { at = base + ((at - base + 3) & ~3); }
};

}  // namespace

// TRUE keeps the enumeration going. The stored pointer leads into the module's own resource data,
// so it is good only while the module stays loaded.
static BOOL CALLBACK AddLanguage(HMODULE module, LPCWSTR, LPCWSTR name, WORD language, LONG_PTR list)
{
    HRSRC found = FindResourceExW(module, (LPCWSTR)RT_DIALOG, name, language);
    ((std::vector<DialogResource> *)list)
        ->push_back({(int)(ULONG_PTR)name, language, (const DLGTEMPLATE *)LockResource(LoadResource(module, found))});
    return TRUE;
}

static BOOL CALLBACK AddLanguages(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR list)
{
    if (IS_INTRESOURCE(name))  // the program's dialogs have numbers
        EnumResourceLanguagesW(module, type, name, AddLanguage, list);
    return TRUE;
}

std::vector<DialogResource> DialogResources(HMODULE module)
{
    if (!module)
        module = GetModuleHandleA(nullptr);
    std::vector<DialogResource> found;
    EnumResourceNamesW(module, (LPCWSTR)RT_DIALOG, AddLanguages, (LONG_PTR)&found);
    return found;
}

bool ReadDialogTemplate(int id, DialogTemplate *out, HMODULE module, LANGID language)
{
    if (!module)
        module = GetModuleHandleA(nullptr);
    const BYTE *base = nullptr;
    if (!language) {
        base = (const BYTE *)FaceDialogTemplate(module, id, CurrentFace());
    } else if (HRSRC resource = FindResourceExW(module, (LPCWSTR)RT_DIALOG, MAKEINTRESOURCEW(id), language)) {
        base = (const BYTE *)LockResource(LoadResource(module, resource));
    }
    if (!base)
        return false;
    Reader r{base};
    // The left read runs first, so these take the version, 1, and then the signature, 0xFFFF.
    if (r.Word() != 1 || r.Word() != 0xFFFF)
        return false;  // not an extended template
    r.Dword();  // help id
    out->exStyle = r.Dword();
    out->style = r.Dword();
    WORD count = r.Word();
    out->x = r.Short(); out->y = r.Short(); out->cx = r.Short(); out->cy = r.Short();
    r.NameOrOrdinal();  // menu
    r.NameOrOrdinal();  // class
    out->title = r.String();
    // The font fields are present only when the style asks for a font; reading them regardless
    // would take item data for a font.
    if (out->style & (DS_SETFONT | DS_SHELLFONT)) {
        out->pointSize = r.Word();
        r.Word();  // weight
        r.Word();  // italic, charset
        out->fontFace = r.String();
    }
    for (WORD i = 0; i < count; ++i) {
        // Items start on a DWORD boundary, while the strings or extra data before them may end off
        // it.
        r.AlignDword(base);
        TemplateItem item;
        r.Dword();  // help id
        item.exStyle = r.Dword();
        item.style = r.Dword();
        item.x = r.Short(); item.y = r.Short(); item.cx = r.Short(); item.cy = r.Short();
        item.id = (int)r.Dword();
        item.className = r.NameOrOrdinal();
        item.text = r.NameOrOrdinal();
        // Creation data for the control is stepped over to reach the next item.
        WORD extra = r.Word();
        r.at += extra;
        // Items are appended, so `out` should come in with an empty list.
        out->items.push_back(item);
    }
    return true;
}

}  // namespace probe_test
