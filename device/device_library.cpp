#include "device/device_library.h"

#include <windows.h>

#include "device/library_functions.h"

#define LIBRARY_FUNCTION(name, bytes) #name,
static const char *const kImportedFunctions[] = {LIBRARY_FUNCTIONS};
#undef LIBRARY_FUNCTION

bool DeviceLibraryUsable(void)
{
    HMODULE library = LoadLibraryA(DEVICE_LIBRARY_FILE);
    if (!library)
        return false;
    for (const char *name : kImportedFunctions)
        if (!GetProcAddress(library, name))
            return false;
    return true;
}

void LeaveCurrentFolderOutOfLibrarySearch(void)
{
    // Looked up, not imported: a system without it (Windows XP before its
    // first service pack) still starts, with the search it always had.
    typedef BOOL(WINAPI * SetDllDirectoryRoutine)(LPCWSTR);
    SetDllDirectoryRoutine setDllDirectory = (SetDllDirectoryRoutine)(void (*)(void))GetProcAddress(
        GetModuleHandleA("kernel32.dll"), "SetDllDirectoryW");
    if (!setDllDirectory)
        return;
    // Any directory set takes the current folder's place in the search.
    // The empty one does so on Windows, but Wine reads it as none set and
    // goes on searching the current folder; the program's own folder,
    // searched first anyway, leaves the same search on both.
    WCHAR folder[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        setDllDirectory(L"");
        return;
    }
    while (length > 0 && folder[length - 1] != L'\\')
        --length;
    if (length > 3)  // the folder without its last separator; "C:\" keeps it
        --length;
    folder[length] = L'\0';
    setDllDirectory(folder);
}
