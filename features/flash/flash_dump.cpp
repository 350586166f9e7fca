// "读FLASH": the whole flash into a file. The file is replaced only by a
// complete image: the flash is read first, the image goes to a new file
// beside the target, and that file takes the target's place once all of
// it is written. Any failure leaves the target as it was.
#include "features/flash/flash.h"

#include <string.h>

#include "app/device_state.h"
#include "features/flash/file_dialogs.h"
#include "device/qz573dll.h"
#include "ui/wait_cursor.h"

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
    if (!RunSaveFileDialog(&dialog))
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

static bool WriteImage(const char *path, const UCHAR *image)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, image, FLASH_SIZE, &written, NULL) && written == FLASH_SIZE;
    // Closing can still report a write that did not reach the disk.
    if (!CloseHandle(file))
        ok = FALSE;
    return ok != FALSE;
}

// Writes the image to a new file in the target's folder and moves it over
// the target; on failure the new file is removed.
static bool ReplaceTarget(const char *target, DWORD folderLength, const UCHAR *image)
{
    // A read-only target stays as it is: not every platform's move refuses it.
    DWORD attributes = GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    char folder[MAX_PATH];
    memcpy(folder, target, folderLength);
    folder[folderLength] = '\0';
    char temporary[MAX_PATH];
    if (!GetTempFileNameA(folder, "fls", 0, temporary))
        return false;
    if (WriteImage(temporary, image) &&
        MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary);
    return false;
}

void FlashReadToFile(void)
{
    // Room for more than a path holds, so that a longer choice comes back
    // whole and is refused, never cut to another file's name.
    char target[2 * MAX_PATH] = "";
    DWORD folderLength = 0;
    if (!ChooseTarget(target, sizeof target, &folderLength))
        return;
    BeginWaitCursor();
    if (strlen(target) >= MAX_PATH) {
        ShowFlashError(FLASH_PATH_TOO_LONG);
        return;
    }

    UCHAR image[FLASH_SIZE];
    if (!ReadWholeFlash(image)) {
        ShowFlashError("读FLASH失败");
        return;
    }
    if (!ReplaceTarget(target, folderLength, image)) {
        ShowFlashError("写文件失败");
        return;
    }
    ShowFlashBox("读FLASH成功");
}
