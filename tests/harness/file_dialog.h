// The real common file dialog (open or save) as a user works it: find it,
// read its title, enter a name into its file name field and press OK, or
// cancel; answer the box it shows over itself (the overwrite prompt).
#ifndef PROBE573_TESTS_FILE_DIALOG_H
#define PROBE573_TESTS_FILE_DIALOG_H

#include <windows.h>

#include <string>

#include "win_text.h"

namespace probe_test {

// A dialog (#32770) with a file name field: the edit edt1 or the combo cmb13.
bool IsFileDialog(HWND window);
// The visible file dialog among the thread's windows (null on time-out).
HWND WaitForFileDialog(DWORD threadId, DWORD ms = 10000);

// The file name field's edit control.
HWND FileNameField(HWND dialog);
// Puts `utf8` into the file name field, as a paste does, and presses OK.
// False when the field did not end up showing the name.
bool ChooseFileName(HWND dialog, const std::string &utf8);
// Presses Cancel.
void CancelFileDialog(HWND dialog);

// Waits for a message box owned by `dialog`, reads it and answers it with
// the button `answer` (IDYES, IDNO, IDOK). The info is empty on time-out.
MessageBoxInfo AnswerFileDialogBox(HWND dialog, int answer, DWORD ms = 10000);

// Wine's settings for one program name (e.g. "NOCOMDLG.EXE"): COMDLG32
// disabled for a program of that name alone, so that a copy of the exe
// under it cannot load the dialogs and every other program keeps them.
bool DisableFileDialogsFor(const char *exe);

}  // namespace probe_test

#endif
