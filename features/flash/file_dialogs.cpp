#include "features/flash/file_dialogs.h"

#include "core/texts.h"

typedef BOOL(WINAPI *FileDialogFunction)(LPOPENFILENAMEW);

// The library stays loaded for the rest of the process once it is.
static HMODULE s_commonDialogs;

// COMDLG32's function `name`; null after the error when it cannot be had.
static FileDialogFunction FileDialogNamed(const char *name, void (*showError)(const WCHAR *text))
{
    if (!s_commonDialogs)
        s_commonDialogs = LoadLibraryW(L"COMDLG32.DLL");
    FARPROC function = s_commonDialogs ? GetProcAddress(s_commonDialogs, name) : NULL;
    if (!function) {
        showError(Text(TEXT_NO_FILE_DIALOGS));
        return NULL;
    }
    return reinterpret_cast<FileDialogFunction>(reinterpret_cast<void *>(function));
}

bool RunOpenFileDialog(OPENFILENAMEW *dialog, void (*showError)(const WCHAR *text))
{
    FileDialogFunction open = FileDialogNamed("GetOpenFileNameW", showError);
    return open && open(dialog);
}

bool RunSaveFileDialog(OPENFILENAMEW *dialog, void (*showError)(const WCHAR *text))
{
    FileDialogFunction save = FileDialogNamed("GetSaveFileNameW", showError);
    return save && save(dialog);
}

std::wstring ImageFileFilter(const WCHAR *imagePatterns)
{
    std::wstring filter;
    const WCHAR *parts[] = {Text(TEXT_IMAGE_FILES), imagePatterns, Text(TEXT_ALL_FILES), L"*.*"};
    for (const WCHAR *part : parts) {
        filter += part;
        filter += L'\0';
    }
    return filter;  // c_str() adds the second zero that ends the list
}
