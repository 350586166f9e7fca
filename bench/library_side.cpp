/*
 * Makes the device library's calls for erasing, programming, dumping, burning, the identity read
 * and the SPI identification directly, with no window in between. A failing step hands its reason
 * to one shared string, which keeps it until TakeLibraryFailure empties it. Fails returns false,
 * so a step can be written as "call || Fails(reason)" and still give the right result. Chip 0 must
 * be open before anything but LibraryOpen is called.
 */
#include "bench/library_side.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "device/qz573dll.h"

static const UCHAR kIdentityImageSize = 32;
static const DWORD kBurnPauseMs = 20;

static std::string g_failure;

void LibraryFails(const std::string &why)
{
    // The first reason wins: once CellFails has named a cell, a more general message added further
    // up the calls does not replace it.
    if (g_failure.empty())
        g_failure = why;
}

std::string TakeLibraryFailure()
{
    std::string why = g_failure.empty() ? "no reason kept" : g_failure;
    g_failure.clear();
    return why;
}

static bool Fails(const std::string &why)
{
    LibraryFails(why);
    return false;
}

// `what` of cell `cell`, refused.
static bool CellFails(const char *what, UCHAR cell)
{
    char why[64];
    snprintf(why, sizeof why, "%s of cell %02X refused", what, cell);
    return Fails(why);
}

// Cell 0 is written twice, so 32 cells take 33 writes. count must be 1 to 256: cells[0] is used
// whatever count is, and cell numbers are narrowed to a byte. A burn that stops halfway leaves FF
// in cell 0 instead of the image's first byte. `write` has to record its own reason, as none is
// added here.
bool LibraryBurnCells(const UCHAR *cells, ULONG count, bool (*write)(UCHAR cell, UCHAR value))
{
    if (!write(0, 0xFF))
        return false;
    for (ULONG cell = 1; cell < count; ++cell)
        if (!write((UCHAR)cell, cells[cell]))
            return false;
    if (!write(0, cells[0]))
        return false;
    for (ULONG cell = 0; cell < count; ++cell) {
        UCHAR value = 0;
        if (!QZ573mReadI2C(kDevice, kEepromAddress, (UCHAR)cell, &value))
            return CellFails("the read-back", (UCHAR)cell);
        if (value != cells[cell]) {
            char why[64];
            snprintf(why, sizeof why, "cell %02X read back %02X, not %02X", (unsigned)cell, value, cells[cell]);
            return Fails(why);
        }
    }
    return true;
}

bool LibraryOpen()
{
    return QZ573mOpenDevice(kDevice, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW) !=
               INVALID_HANDLE_VALUE ||
           Fails("QZ573mOpenDevice of chip 0 failed");
}

bool LibraryErase()
{
    QZ571mLockFlash(kDevice, 0);
    return QZ571mEarseFlash(kDevice, 0, kFlashSize) || Fails("QZ571mEarseFlash of the whole flash failed");
}

bool LibraryProgram(const std::string &imagePath)
{
    HANDLE file = CreateFileA(imagePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return Fails("cannot open the image " + imagePath);
    DWORD size = GetFileSize(file, NULL);
    // GetFileSize gives 0xFFFFFFFF on failure, which is above kFlashSize, so a failed size and an
    // oversized file both leave image NULL. An empty file still gets one byte, since calloc of
    // zero may return NULL.
    UCHAR *image = size <= kFlashSize ? (UCHAR *)calloc(size ? size : 1, 1) : NULL;
    DWORD got = 0;
    bool read = image && ReadFile(file, image, size, &got, NULL) && got == size;
    CloseHandle(file);
    bool ok = (read || Fails("cannot read the image " + imagePath)) &&
              (QZ571mWriteFlash(kDevice, 0, image, size) || Fails("QZ571mWriteFlash failed"));
    UCHAR chunk[kChunk];
    for (DWORD address = 0; ok && address < size; address += kChunk) {
        // The last chunk is cut to what is left: 600 bytes are read as 256, 256 and 88.
        DWORD length = size - address < kChunk ? size - address : kChunk;
        ok = (QZ571mReadFlash(kDevice, address, chunk, length) || Fails("a read-back failed")) &&
             (memcmp(chunk, image + address, length) == 0 || Fails("the read-back differs from the image"));
    }
    free(image);
    return ok;
}

bool LibraryDump(const std::string &targetPath)
{
    // Static keeps 64 KiB off the stack, so two dumps must not run at once in one process.
    static UCHAR image[kFlashSize];
    for (ULONG address = 0; address < kFlashSize; address += kChunk)
        if (!QZ571mReadFlash(kDevice, address, image + address, kChunk))
            return Fails("QZ571mReadFlash failed");
    HANDLE file = CreateFileA(targetPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return Fails("cannot make " + targetPath);
    DWORD written = 0;
    bool ok = WriteFile(file, image, kFlashSize, &written, NULL) && written == kFlashSize;
    return (CloseHandle(file) && ok) || Fails("cannot write " + targetPath);
}

// A write, then the program's fixed pause.
static bool WriteAndPause(UCHAR cell, UCHAR value)
{
    if (!QZ573mWriteI2C(kDevice, kEepromAddress, cell, value))
        return CellFails("QZ573mWriteI2C", cell);
    // Over the 33 writes of LibraryBurn these pauses add up to about 660 ms.
    Sleep(kBurnPauseMs);
    return true;
}

bool LibraryBurn()
{
    // The 16 bytes not listed are zero, and they are burned and compared too.
    static const UCHAR kImage[kIdentityImageSize] = {0x78, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                                                     0xFF, 0x00, 0x00, 0x10, 0xFF, 0xFF, 0xFF, 0xFF};
    return LibraryBurnCells(kImage, kIdentityImageSize, WriteAndPause);
}

bool LibrarySpiTest()
{
    UCHAR command[4] = {0x90, 0x00, 0x00, 0x00};
    UCHAR answer[4] = {0, 0, 0, 0};
    ULONG length = sizeof answer;
    return (QZ573StreamSPI(kDevice, sizeof command, command, &length, answer) && answer[0] == 0xBF &&
            answer[1] == 0x48 && answer[2] == 0xBF && answer[3] == 0x48) ||
           Fails("the flash's identification failed or is not BF 48 BF 48");
}

bool LibraryReadIdentity()
{
    // The bytes are not compared with anything; only a refused read fails.
    UCHAR image[kIdentityImageSize];
    for (UCHAR cell = 0; cell < kIdentityImageSize; ++cell)
        if (!QZ573mReadI2C(kDevice, kEepromAddress, cell, &image[cell]))
            return CellFails("QZ573mReadI2C", cell);
    return true;
}
