// A dialog template as the resource holds it (DLGTEMPLATEEX), for checks of
// the style bits the dialog manager or a control changes at run time.
#ifndef PROBE573_TESTS_DIALOG_TEMPLATE_H
#define PROBE573_TESTS_DIALOG_TEMPLATE_H

#include <windows.h>

#include <string>
#include <vector>

namespace probe_test {

struct TemplateItem {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    std::string className;  // "Button", "Edit", "Static", "ComboBox", ... or the name given
    std::string text;       // UTF-8
};

struct DialogTemplate {
    DWORD style = 0, exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string title, fontFace;  // UTF-8
    WORD pointSize = 0;
    std::vector<TemplateItem> items;
};

// Reads dialog resource `id` of `module`, this program by default (false
// when it is missing): the one of the face the program shows, or the one
// in `language`.
bool ReadDialogTemplate(int id, DialogTemplate *out, HMODULE module = nullptr, LANGID language = 0);

// One dialog resource in one language.
struct DialogResource {
    int id;
    LANGID language;
    const DLGTEMPLATE *data;
};
// Every dialog template `module` holds, in every language it has one in.
std::vector<DialogResource> DialogResources(HMODULE module = nullptr);

}  // namespace probe_test

#endif
