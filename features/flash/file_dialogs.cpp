#include "features/flash/file_dialogs.h"

#include "features/flash/flash.h"

typedef BOOL(WINAPI *FileDialogFunction)(LPOPENFILENAMEW);

// The library stays loaded for the rest of the process once it is.
static HMODULE s_commonDialogs;

// COMDLG32's function `name`; null after a box when it cannot be had.
static FileDialogFunction FileDialogNamed(const char *name)
{
    if (!s_commonDialogs)
        s_commonDialogs = LoadLibraryW(L"COMDLG32.DLL");
    FARPROC function = s_commonDialogs ? GetProcAddress(s_commonDialogs, name) : NULL;
    if (!function) {
        ShowFlashError("无法加载COMDLG32.DLL");
        return NULL;
    }
    return reinterpret_cast<FileDialogFunction>(reinterpret_cast<void *>(function));
}

bool RunOpenFileDialog(OPENFILENAMEW *dialog)
{
    FileDialogFunction open = FileDialogNamed("GetOpenFileNameW");
    return open && open(dialog);
}

bool RunSaveFileDialog(OPENFILENAMEW *dialog)
{
    FileDialogFunction save = FileDialogNamed("GetSaveFileNameW");
    return save && save(dialog);
}
