#include "core/image_file.h"

#include <stdlib.h>
#include <string.h>

#include "core/texts.h"

ImageLoadOutcome LoadImageFile(const WCHAR *path, DWORD largest, UCHAR **image, DWORD *size)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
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

TextId ImageLoadTextId(ImageLoadOutcome outcome)
{
    static const TextId kTexts[] = {
        TEXT_FILE_OPEN_FAILED,  // IMAGE_LOADED: no text
        TEXT_FILE_OPEN_FAILED,  // IMAGE_OPEN_FAILED
        TEXT_FILE_SIZE_FAILED,  // IMAGE_SIZE_FAILED
        TEXT_FLASH_TOO_LARGE,   // IMAGE_TOO_LARGE: the caller's
        TEXT_NO_MEMORY,         // IMAGE_NO_MEMORY
        TEXT_FILE_READ_FAILED,  // IMAGE_READ_FAILED
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] == IMAGE_READ_FAILED + 1, "one text per outcome");
    return kTexts[outcome];
}

const WCHAR *ImageLoadText(ImageLoadOutcome outcome, const WCHAR *tooLarge)
{
    if (outcome == IMAGE_LOADED)
        return NULL;
    return outcome == IMAGE_TOO_LARGE ? tooLarge : Text(ImageLoadTextId(outcome));
}

TextId ImageSaveTextId(ImageSaveOutcome outcome)
{
    static const TextId kTexts[] = {
        TEXT_FILE_WRITE_FAILED,  // IMAGE_SAVED: no text
        TEXT_PATH_TOO_LONG,      // IMAGE_PATH_TOO_LONG
        TEXT_FILE_WRITE_FAILED,  // IMAGE_SAVE_FAILED
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] == IMAGE_SAVE_FAILED + 1, "one text per outcome");
    return kTexts[outcome];
}

const WCHAR *ImageSaveText(ImageSaveOutcome outcome) { return outcome == IMAGE_SAVED ? NULL : Text(ImageSaveTextId(outcome)); }

size_t PathLength(const WCHAR *path)
{
    BOOL lossy = FALSE;
    int size = WideCharToMultiByte(936, 0, path, -1, NULL, 0, NULL, &lossy);
    if (lossy || size <= 0)
        return lstrlenW(path);
    return (size_t)size - 1;
}

bool PathFits(const WCHAR *path)
{
    return PathLength(path) < MAX_PATH;
}

// The length of the path's folder, its last separator included.
static DWORD FolderLength(const WCHAR *path)
{
    DWORD length = 0;
    for (const WCHAR *at = path; *at; ++at)
        if (*at == '\\' || *at == '/' || *at == ':')
            length = (DWORD)(at - path) + 1;
    return length;
}

bool NamesFolder(const WCHAR *path)
{
    DWORD attributes = GetFileAttributesW(path);
    return path[FolderLength(path)] == L'\0' ||
           (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY));
}

bool ImageTargetUsable(const WCHAR *target, ImageSaveOutcome *refusal)
{
    if (!PathFits(target)) {
        *refusal = IMAGE_PATH_TOO_LONG;
        return false;
    }
    if (NamesFolder(target)) {
        *refusal = IMAGE_SAVE_FAILED;
        SetLastError(ERROR_DIRECTORY);
        return false;
    }
    return true;
}

enum NewFileOutcome { NEW_FILE_MADE, NEW_FILE_NO_NAME, NEW_FILE_FAILED };

// Creates a new, empty file in the target's folder under a name no longer
// than the target's own ("~" and base-36 digits, or one digit for a
// one-character name), so it fits wherever the target fits, counted in
// characters or in code page 936 bytes (ImageTargetUsable has made sure
// that the target fits and names a file). NEW_FILE_NO_NAME when every
// such name is taken.
static NewFileOutcome CreateFileBeside(const WCHAR *target, WCHAR *created, HANDLE *file)
{
    static const WCHAR kDigits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
    const DWORD base = ARRAYSIZE(kDigits) - 1;
    DWORD folderLength = FolderLength(target);
    const WCHAR *name = target + folderLength;
    DWORD length = (DWORD)lstrlenW(name);
    if (length > 8)
        length = 8;
    DWORD digits = length > 1 ? length - 1 : 1;
    DWORD names = 1;  // how many such names there are, at most 36^3 tried
    for (DWORD i = 0; i < digits && names < base * base * base; ++i)
        names *= base;

    memcpy(created, target, folderLength * sizeof *target);
    WCHAR *candidate = created + folderLength;
    for (DWORD number = 0; number < names; ++number) {
        WCHAR *digit = candidate;
        if (length > 1)
            *digit++ = L'~';
        for (DWORD i = digits, rest = number; i-- > 0; rest /= base)
            digit[i] = kDigits[rest % base];
        digit[digits] = L'\0';
        if (lstrcmpiW(candidate, name) == 0)
            continue;
        *file = CreateFileW(created, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (*file != INVALID_HANDLE_VALUE)
            return NEW_FILE_MADE;
        DWORD error = GetLastError();
        DWORD taken = GetFileAttributesW(created);  // a folder of that name refuses with access denied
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

ImageSaveOutcome SaveImageFile(const WCHAR *target, const UCHAR *bytes, DWORD size)
{
    // A read-only target stays as it is: not every platform's move refuses it.
    DWORD attributes = GetFileAttributesW(target);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return IMAGE_SAVE_FAILED;
    }
    WCHAR created[MAX_PATH];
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
        MoveFileExW(created, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return IMAGE_SAVED;
    DWORD error = GetLastError();
    DeleteFileW(created);
    SetLastError(error);
    return IMAGE_SAVE_FAILED;
}
