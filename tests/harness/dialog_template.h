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

// Reads dialog resource `id` of `module`, this program by default, in the
// face the program shows (false when it is missing).
bool ReadDialogTemplate(int id, DialogTemplate *out, HMODULE module = nullptr);

}  // namespace probe_test

#endif
