#include "features/flash/file_dialogs.h"

typedef BOOL(WINAPI *FileDialogFunction)(LPOPENFILENAMEW);

// The library stays loaded for the rest of the process once it is.
static HMODULE s_commonDialogs;

// COMDLG32's function `name`; null after the error when it cannot be had.
static FileDialogFunction FileDialogNamed(const char *name, void (*showError)(const char *text))
{
    if (!s_commonDialogs)
        s_commonDialogs = LoadLibraryW(L"COMDLG32.DLL");
    FARPROC function = s_commonDialogs ? GetProcAddress(s_commonDialogs, name) : NULL;
    if (!function) {
        showError("无法加载COMDLG32.DLL");
        return NULL;
    }
    return reinterpret_cast<FileDialogFunction>(reinterpret_cast<void *>(function));
}

bool RunOpenFileDialog(OPENFILENAMEW *dialog, void (*showError)(const char *text))
{
    FileDialogFunction open = FileDialogNamed("GetOpenFileNameW", showError);
    return open && open(dialog);
}

bool RunSaveFileDialog(OPENFILENAMEW *dialog, void (*showError)(const char *text))
{
    FileDialogFunction save = FileDialogNamed("GetSaveFileNameW", showError);
    return save && save(dialog);
}
