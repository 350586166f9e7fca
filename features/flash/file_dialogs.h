// The open and save dialogs of the flash window. Their library, COMDLG32,
// brings SHELL32 and its kin with it when it loads, so it is loaded when
// the flash window first asks for a file, not at the program's start.
#ifndef PROBE573_FEATURES_FLASH_FILE_DIALOGS_H
#define PROBE573_FEATURES_FLASH_FILE_DIALOGS_H

#include <windows.h>

#include <commdlg.h>

#include <string>

// GetOpenFileNameW and GetSaveFileNameW: false when the dialog is cancelled
// or fails, and when COMDLG32 cannot be loaded, after `showError` has said so.
bool RunOpenFileDialog(OPENFILENAMEW *dialog, void (*showError)(const WCHAR *text));
bool RunSaveFileDialog(OPENFILENAMEW *dialog, void (*showError)(const WCHAR *text));

// The dialogs' list of file types in the face in use: the images, matched
// by `imagePatterns`, then all files.
std::wstring ImageFileFilter(const WCHAR *imagePatterns);

#endif
