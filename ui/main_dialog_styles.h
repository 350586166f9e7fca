// The styles of the main window's controls, for its template in each
// language (ui/main_dialog.rc, ui/en/main_dialog.rc).
#ifndef PROBE573_UI_MAIN_DIALOG_STYLES_H
#define PROBE573_UI_MAIN_DIALOG_STYLES_H

#define PUSH_FLAT (BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP)
#define RADIO (BS_AUTORADIOBUTTON)
#define FIELD (ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
#define BOX (BS_GROUPBOX)

#endif
