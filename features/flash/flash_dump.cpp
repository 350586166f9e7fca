// "读FLASH": the whole flash into a file. The file is replaced only by a
// complete image: the flash is read first, the image goes to a new file
// beside the target, and that file takes the target's place once all of
// it is written. Any failure leaves the target as it was.
#include "features/flash/flash.h"

#include <commdlg.h>
#include <string.h>

#include "app/device_state.h"
#include "device/qz573dll.h"

static const char kSaveFilter[] = "Images(*.TXT)\0*.TXT; *.DIB\0All Files(*.*)\0*.*\0";

// The save dialog; false when cancelled or failed. `folderLength` is the
// length of the target's folder, separator included.
static bool ChooseTarget(char *target, DWORD size, DWORD *folderLength)
{
    char directory[256];
    DWORD length = GetCurrentDirectoryA(sizeof directory, directory);

    OPENFILENAMEA dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.lpstrFilter = kSaveFilter;
    dialog.lpstrFile = target;
    dialog.nMaxFile = size;
    // A folder too long for the buffer: the dialog starts where it likes.
    dialog.lpstrInitialDir = length > 0 && length < sizeof directory ? directory : NULL;
    dialog.lpstrTitle = "保存文件";
    // A dump usually names a new file; replacing one is asked first.
    dialog.Flags = OFN_EXPLORER | OFN_SHOWHELP | OFN_READONLY | OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameA(&dialog))
        return false;
    *folderLength = dialog.nFileOffset;
    return true;
}

static bool ReadWholeFlash(UCHAR *image)
{
    for (ULONG address = 0; address < FLASH_SIZE; address += FLASH_READ_CHUNK)
        if (!QZ571mReadFlash(g_deviceIndex, address, image + address, FLASH_READ_CHUNK))
            return false;
    return true;
}

enum NewFileOutcome { NEW_FILE_MADE, NEW_FILE_NO_NAME, NEW_FILE_FAILED };

// Creates a new, empty file in the target's folder under a name no longer
// than the target's own ("~" and base-36 digits, or one digit for a
// one-byte name), so it fits wherever the target fits. NEW_FILE_NO_NAME
// when every such name is taken.
static NewFileOutcome CreateFileBeside(const char *target, DWORD folderLength, char *created,
                                       HANDLE *file)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const DWORD base = sizeof kDigits - 1;
    const char *name = target + folderLength;
    DWORD length = (DWORD)strlen(name);
    if (length > 8)
        length = 8;
    DWORD digits = length > 1 ? length - 1 : 1;
    DWORD names = 1;  // how many such names there are, at most 36^3 tried
    for (DWORD i = 0; i < digits && names < base * base * base; ++i)
        names *= base;

    memcpy(created, target, folderLength);
    char *candidate = created + folderLength;
    for (DWORD number = 0; number < names; ++number) {
        char *digit = candidate;
        if (length > 1)
            *digit++ = '~';
        for (DWORD i = digits, rest = number; i-- > 0; rest /= base)
            digit[i] = kDigits[rest % base];
        digit[digits] = '\0';
        if (lstrcmpiA(candidate, name) == 0)
            continue;
        *file = CreateFileA(created, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (*file != INVALID_HANDLE_VALUE)
            return NEW_FILE_MADE;
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return NEW_FILE_FAILED;
    }
    return NEW_FILE_NO_NAME;
}

static bool WriteImage(HANDLE file, const UCHAR *image)
{
    DWORD written = 0;
    BOOL ok = WriteFile(file, image, FLASH_SIZE, &written, NULL) && written == FLASH_SIZE;
    // Closing can still report a write that did not reach the disk.
    if (!CloseHandle(file))
        ok = FALSE;
    return ok != FALSE;
}

enum ReplaceOutcome { REPLACED, REPLACE_NO_NAME, REPLACE_FAILED };

// Writes the image to a new file in the target's folder and moves it over
// the target; on failure the new file is removed.
static ReplaceOutcome ReplaceTarget(const char *target, DWORD folderLength, const UCHAR *image)
{
    // A read-only target stays as it is: not every platform's move refuses it.
    DWORD attributes = GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return REPLACE_FAILED;
    char created[MAX_PATH];
    HANDLE file = INVALID_HANDLE_VALUE;
    switch (CreateFileBeside(target, folderLength, created, &file)) {
    case NEW_FILE_NO_NAME:
        return REPLACE_NO_NAME;
    case NEW_FILE_FAILED:
        return REPLACE_FAILED;
    case NEW_FILE_MADE:
        break;
    }
    if (WriteImage(file, image) &&
        MoveFileExA(created, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return REPLACED;
    DeleteFileA(created);
    return REPLACE_FAILED;
}

void FlashReadToFile(void)
{
    // Room for more than a path holds, so that a longer choice comes back
    // whole and is refused, never cut to another file's name.
    char target[2 * MAX_PATH] = "";
    DWORD folderLength = 0;
    if (!ChooseTarget(target, sizeof target, &folderLength))
        return;
    if (strlen(target) >= MAX_PATH) {
        ShowFlashError(FLASH_PATH_TOO_LONG);
        return;
    }

    UCHAR image[FLASH_SIZE];
    if (!ReadWholeFlash(image)) {
        ShowFlashError("读FLASH失败");
        return;
    }
    switch (ReplaceTarget(target, folderLength, image)) {
    case REPLACE_NO_NAME:
        ShowFlashError(FLASH_PATH_TOO_LONG);
        return;
    case REPLACE_FAILED:
        ShowFlashError("写文件失败");
        return;
    case REPLACED:
        break;
    }
    ShowFlashBox("读FLASH成功");
}
