// HelpDlgProc: the help window. It has no owner, so the main window stays
// usable; IDC_HELP is disabled meanwhile so only one help window exists.
#include "features/help/help.h"

#include <string>

#include "core/texts.h"
#include "ui/dialog_keyboard.h"
#include "ui/resource_ids.h"
#include "ui/window_state.h"

// The help text: what the tool does and how the board is wired for the
// interrupt test, six sections of the catalogue shown joined (the window
// scrolls what does not fit).
static const TextId kHelpSections[] = {TEXT_HELP_DEVICES, TEXT_HELP_IO,    TEXT_HELP_CONFIG,
                                       TEXT_HELP_EEPROM,  TEXT_HELP_FLASH, TEXT_HELP_INTERRUPT};

static void ShowHelpText(HWND window)
{
    std::wstring text;
    for (TextId section : kHelpSections)
        text += Text(section);
    SetDlgItemTextW(window, IDC_HELP_TEXT, text.c_str());
}

static void EnableHelpButton(BOOL enable)
{
    EnableWindow(GetDlgItem(g_hMainDlg, IDC_HELP), enable);
}

INT_PTR CALLBACK HelpDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        g_hHelpDlg = window;
        // The pressed button goes grey: the main window's focus moves to its
        // first tab stop (the buttons beside Help may be disabled, or leave).
        HandFocusOn(g_hMainDlg, IDC_HELP, IDC_DEVICE_NUMBER);
        EnableHelpButton(FALSE);
        ShowHelpText(window);
        // No window keeps the focus and FALSE asks the dialog manager for
        // none, so the text does not come up selected.
        SetFocus(NULL);
        return FALSE;
    case WM_SETFOCUS:
        // Activation hands the focus to the dialog itself, and the dialog
        // manager would pass it on to the text with all of it selected.
        // Keeping it here leaves nothing selected while Escape still
        // reaches the dialog; a click or Tab still moves it into the text.
        return TRUE;
    case WM_DESTROY:
        g_hHelpDlg = NULL;
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDCANCEL:  // Escape and the close box; the dialog has no button
            EnableHelpButton(TRUE);
            EndDialog(window, 1);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
