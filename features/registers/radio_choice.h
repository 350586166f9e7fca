// The register panels' reading of their radio buttons.
#ifndef PROBE573_FEATURES_REGISTERS_RADIO_CHOICE_H
#define PROBE573_FEATURES_REGISTERS_RADIO_CHOICE_H

#include <windows.h>

// Only BST_CHECKED counts: an indeterminate or unset button is not a choice.
inline bool IsRadioSelected(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

#endif
