// The open and save dialogs of the flash window. Their library, COMDLG32,
// brings SHELL32 and its kin with it when it loads, so it is loaded when
// the flash window first asks for a file, not at the program's start.
#ifndef PROBE573_FEATURES_FLASH_FILE_DIALOGS_H
#define PROBE573_FEATURES_FLASH_FILE_DIALOGS_H

#include <windows.h>

#include <commdlg.h>

// GetOpenFileNameW and GetSaveFileNameW: false when the dialog is cancelled
// or fails, and (after the flash window's box) when COMDLG32 cannot be loaded.
bool RunOpenFileDialog(OPENFILENAMEW *dialog);
bool RunSaveFileDialog(OPENFILENAMEW *dialog);

#endif
