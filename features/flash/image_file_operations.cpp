#include "features/flash/image_file.h"

#include <stdlib.h>
#include <string.h>

ImageLoadOutcome LoadImageFile(const char *path, DWORD largest, UCHAR **image, DWORD *size)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return IMAGE_OPEN_FAILED;
    DWORD high = 0;  // a file of 4 GiB or more is too large, not its low part
    *size = GetFileSize(file, &high);
    ImageLoadOutcome outcome = IMAGE_LOADED;
    DWORD error = NO_ERROR;
    UCHAR *bytes = NULL;
    if (*size == INVALID_FILE_SIZE && (error = GetLastError()) != NO_ERROR) {
        outcome = IMAGE_SIZE_FAILED;
    } else if (high != 0 || *size > largest) {
        outcome = IMAGE_TOO_LARGE;
    } else if (!(bytes = (UCHAR *)calloc(*size ? *size : 1, 1))) {
        outcome = IMAGE_NO_MEMORY;
        error = ERROR_NOT_ENOUGH_MEMORY;
    } else {
        DWORD got = 0;
        BOOL read = ReadFile(file, bytes, *size, &got, NULL);
        if (!read || got != *size) {
            error = read ? NO_ERROR : GetLastError();  // came short: the file changed
            outcome = IMAGE_READ_FAILED;
            free(bytes);
            bytes = NULL;
        }
    }
    CloseHandle(file);
    if (bytes)
        *image = bytes;
    SetLastError(error);
    return outcome;
}

const char *ImageLoadText(ImageLoadOutcome outcome, const char *tooLarge)
{
    static const char *const kTexts[] = {
        NULL,                  // IMAGE_LOADED
        "创建/打开文件出错",   // IMAGE_OPEN_FAILED
        "获取文件的大小错误",  // IMAGE_SIZE_FAILED
        NULL,                  // IMAGE_TOO_LARGE: the caller's
        "分配缓冲区错误",      // IMAGE_NO_MEMORY
        "读文件出错",          // IMAGE_READ_FAILED
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] == IMAGE_READ_FAILED + 1, "one text per outcome");
    return outcome == IMAGE_TOO_LARGE ? tooLarge : kTexts[outcome];
}

const char *ImageSaveText(ImageSaveOutcome outcome)
{
    static const char *const kTexts[] = {
        NULL,                // IMAGE_SAVED
        TEXT_PATH_TOO_LONG,  // IMAGE_PATH_TOO_LONG
        TEXT_FILE_WRITE_FAILED,  // IMAGE_SAVE_FAILED
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] == IMAGE_SAVE_FAILED + 1, "one text per outcome");
    return kTexts[outcome];
}

bool PathFits(const char *path)
{
    return strlen(path) < MAX_PATH;
}

// The next character of an ANSI text: a lead byte of the code page and the
// byte after it are one. CharNextA's rule, from KERNEL32: USER32 is not
// needed for it, and loading USER32 costs every qz573 run its time.
static const char *NextCharacter(const char *at)
{
    return IsDBCSLeadByte((BYTE)*at) && at[1] ? at + 2 : at + 1;
}

// The length of the path's folder, its last separator included; a
// separator's byte may also be the second byte of a double-byte character,
// so the path is walked character by character.
static DWORD FolderLength(const char *path)
{
    DWORD length = 0;
    for (const char *at = path; *at; at = NextCharacter(at))
        if (*at == '\\' || *at == '/' || *at == ':')
            length = (DWORD)(at - path) + 1;
    return length;
}

bool ImageTargetUsable(const char *target, ImageSaveOutcome *refusal)
{
    if (!PathFits(target)) {
        *refusal = IMAGE_PATH_TOO_LONG;
        return false;
    }
    if (target[FolderLength(target)] == '\0') {
        *refusal = IMAGE_SAVE_FAILED;  // the target names a folder
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    return true;
}

enum NewFileOutcome { NEW_FILE_MADE, NEW_FILE_NO_NAME, NEW_FILE_FAILED };

// Creates a new, empty file in the target's folder under a name no longer
// than the target's own ("~" and base-36 digits, or one digit for a
// one-byte name), so it fits wherever the target fits (ImageTargetUsable
// has made sure that it fits and names a file). NEW_FILE_NO_NAME
// when every such name is taken.
static NewFileOutcome CreateFileBeside(const char *target, char *created, HANDLE *file)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const DWORD base = sizeof kDigits - 1;
    DWORD folderLength = FolderLength(target);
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
        DWORD taken = GetFileAttributesA(created);  // a folder of that name refuses with access denied
        bool exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
                      (taken != INVALID_FILE_ATTRIBUTES && (taken & FILE_ATTRIBUTE_DIRECTORY));
        if (!exists)
            return NEW_FILE_FAILED;
    }
    return NEW_FILE_NO_NAME;
}

static bool WriteAndClose(HANDLE file, const UCHAR *bytes, DWORD size)
{
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes, size, &written, NULL) && written == size;
    // Closing can still report a write that did not reach the disk.
    if (!CloseHandle(file))
        ok = FALSE;
    return ok != FALSE;
}

ImageSaveOutcome SaveImageFile(const char *target, const UCHAR *bytes, DWORD size)
{
    // A read-only target stays as it is: not every platform's move refuses it.
    DWORD attributes = GetFileAttributesA(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return IMAGE_SAVE_FAILED;
    }
    char created[MAX_PATH];
    HANDLE file = INVALID_HANDLE_VALUE;
    switch (CreateFileBeside(target, created, &file)) {
    case NEW_FILE_NO_NAME:
        return IMAGE_PATH_TOO_LONG;
    case NEW_FILE_FAILED:
        return IMAGE_SAVE_FAILED;
    case NEW_FILE_MADE:
        break;
    }
    if (WriteAndClose(file, bytes, size) &&
        MoveFileExA(created, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return IMAGE_SAVED;
    DWORD error = GetLastError();
    DeleteFileA(created);
    SetLastError(error);
    return IMAGE_SAVE_FAILED;
}
