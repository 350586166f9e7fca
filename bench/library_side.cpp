/*
 * Makes the library's calls directly, each function doing one whole command and answering false
 * when a step it checks fails. LibraryOpen has to come first, since the others use chip kDevice
 * without opening it. The board's memories carry state from call to call: LibraryErase clears the
 * flash, LibraryProgram fills and compares it, and LibraryDump saves what it then holds.
 */
#include "bench/library_side.h"

#include <windows.h>

#include <stdlib.h>
#include <string.h>

#include "device/qz573dll.h"

static const UCHAR kIdentityImageSize = 32;
static const DWORD kBurnPauseMs = 20;

bool LibraryOpen()
{
    return QZ573mOpenDevice(kDevice, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW) !=
           INVALID_HANDLE_VALUE;
}

bool LibraryErase()
{
    QZ571mLockFlash(kDevice, 0);
    return QZ571mEarseFlash(kDevice, 0, kFlashSize) != FALSE;
}

bool LibraryProgram(const std::string &imagePath)
{
    HANDLE file = CreateFileA(imagePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(file, NULL);
    // A size above kFlashSize leaves image NULL and so fails the read; GetFileSize's error value
    // 0xFFFFFFFF is caught the same way. An empty file still gets one byte, because calloc of 0
    // bytes may return NULL and look like a failure.
    UCHAR *image = size <= kFlashSize ? (UCHAR *)calloc(size ? size : 1, 1) : NULL;
    DWORD got = 0;
    bool read = image && ReadFile(file, image, size, &got, NULL) && got == size;
    CloseHandle(file);
    bool ok = read && QZ571mWriteFlash(kDevice, 0, image, size);
    UCHAR chunk[kChunk];
    for (DWORD address = 0; ok && address < size; address += kChunk) {
        // The last chunk may be short: an image of 600 bytes is compared as 256, 256 and 88, never
        // past its end.
        DWORD length = size - address < kChunk ? size - address : kChunk;
        ok = QZ571mReadFlash(kDevice, address, chunk, length) &&
             memcmp(chunk, image + address, length) == 0;
    }
    free(image);
    return ok;
}

bool LibraryDump(const std::string &targetPath)
{
    static UCHAR image[kFlashSize];
    for (ULONG address = 0; address < kFlashSize; address += kChunk)
        if (!QZ571mReadFlash(kDevice, address, image + address, kChunk))
            return false;
    HANDLE file = CreateFileA(targetPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, image, kFlashSize, &written, NULL) && written == kFlashSize;
    // CloseHandle stands first so that the handle is closed even when ok is false.
    return CloseHandle(file) && ok;
}

bool LibraryBurn()
{
    static const UCHAR kImage[kIdentityImageSize] = {0x78, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                                     0xFF, 0x00, 0x00, 0x10, 0xFF, 0xFF, 0xFF, 0xFF};
    for (UCHAR cell = 0; cell < kIdentityImageSize; ++cell) {
        if (!QZ573mWriteI2C(kDevice, kEepromAddress, cell, kImage[cell]))
            return false;
        // The last cell is followed by a pause too, so the pauses alone come to 32 * 20 = 640 ms.
        Sleep(kBurnPauseMs);
    }
    return true;
}

bool LibrarySpiTest()
{
    UCHAR command[4] = {0x90, 0x00, 0x00, 0x00};
    UCHAR answer[4] = {0, 0, 0, 0};
    ULONG length = sizeof answer;
    return QZ573StreamSPI(kDevice, sizeof command, command, &length, answer) && answer[0] == 0xBF &&
           answer[1] == 0x48 && answer[2] == 0xBF && answer[3] == 0x48;
}

bool LibraryReadIdentity()
{
    UCHAR image[kIdentityImageSize];
    for (UCHAR cell = 0; cell < kIdentityImageSize; ++cell)
        if (!QZ573mReadI2C(kDevice, kEepromAddress, cell, &image[cell]))
            return false;
    return true;
}
