#include "bench/console_library_side.h"

#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <atomic>

#include "bench/clock.h"
#include "bench/library_side.h"
#include "device/qz573dll.h"

static const ULONG kGp0Offset = 0xF1;
static const UCHAR kGp0High = 0x80;
static const double kWriteCycleLimitUs = 20000;

const char *const kConsoleIdentityIds[5] = {"1a2b", "3c4d", "05", "6e7f", "9a8b"};
static const UCHAR kIdentityImage[32] = {0x78, 0x00, 0x00, 0x00, 0x2B, 0x1A, 0x4D, 0x3C,
                                         0x05, 0x00, 0x00, 0x10, 0x7F, 0x6E, 0x8B, 0x9A};

static ULONG g_ioBase;
static std::atomic<long> g_interrupts{0};
static HANDLE g_interrupted = CreateEventA(NULL, FALSE, FALSE, NULL);

// What qz573's routine does: count, GP0 high again to release INT#, and
// tell the waiting thread.
static VOID WINAPI CountingRoutine(VOID)
{
    ++g_interrupts;
    UCHAR gp0 = 0;
    QZ573mReadIoByte(kDevice, g_ioBase + kGp0Offset, &gp0);
    QZ573mWriteIoByte(kDevice, g_ioBase + kGp0Offset, (UCHAR)(gp0 | kGp0High));
    SetEvent(g_interrupted);
}

// qz573's open, as 打开设备 makes it of the calls a command asks: past the
// open itself, selftest alone asks for the interrupt line, the I/O base
// and the routine; the burns and the flash commands for nothing. And its close.
static bool Open(bool selftest = false)
{
    if (QZ573mOpenDevice(kDevice, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW) ==
        INVALID_HANDLE_VALUE) {
        LibraryFails("QZ573mOpenDevice of chip 0 failed");
        return false;
    }
    if (!selftest)
        return true;
    ULONG line = 0;
    QZ573mGetIntLine(kDevice, &line);
    QZ573mGetIoBaseAddr(kDevice, &g_ioBase);
    QZ573mSetIntRoutine(kDevice, CountingRoutine);
    return true;
}

static bool Closed(bool ok)
{
    QZ573mCloseDevice(kDevice);
    return ok;
}

static bool ReadWholeFile(const std::string &path, UCHAR *bytes, DWORD largest, DWORD *size)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = ReadFile(file, bytes, largest, size, NULL) != FALSE;
    CloseHandle(file);
    return ok;
}

// A write, then reads of the cell until the part answers, as fast as the
// bus allows: the least a write-cycle wait by polling can take.
static bool WriteCellAndWait(UCHAR cell, UCHAR value)
{
    char why[80];
    if (!QZ573mWriteI2C(kDevice, kEepromAddress, cell, value)) {
        snprintf(why, sizeof why, "QZ573mWriteI2C of cell %02X refused", cell);
        LibraryFails(why);
        return false;
    }
    // As qz573 waits: only a read begun past the limit ends the wait when
    // refused (the process not scheduled for a while is no slow part).
    double limit = NowUs() + kWriteCycleLimitUs;
    UCHAR readBack = 0;
    for (;;) {
        bool late = NowUs() >= limit;
        if (QZ573mReadI2C(kDevice, kEepromAddress, cell, &readBack))
            return true;
        if (late) {
            snprintf(why, sizeof why, "cell %02X still busy %.0f ms after its write", cell, kWriteCycleLimitUs / 1000);
            LibraryFails(why);
            return false;
        }
    }
}

// qz573's burn: cell 0 loses the image's mark first, cells 1 on follow,
// cell 0 gets its byte last; then all are read back and compared.
static bool WriteAndCompareCells(const UCHAR *cells, ULONG count)
{
    return LibraryBurnCells(cells, count, WriteCellAndWait);
}

bool ConsoleLibraryEepromLoad(const std::string &file)
{
    UCHAR cells[256];
    DWORD size = 0;
    bool read = ReadWholeFile(file, cells, sizeof cells, &size) && size == sizeof cells;
    if (!read)
        LibraryFails("cannot read 256 bytes from " + file);
    return Open() && Closed(read && WriteAndCompareCells(cells, sizeof cells));
}

static bool IdentityWork() { return WriteAndCompareCells(kIdentityImage, sizeof kIdentityImage); }

bool ConsoleLibraryIdentityWrite() { return Open() && Closed(IdentityWork()); }

// The flash's identification, which qz573 asks before it erases, programs or reads.
static bool FlashAnswers()
{
    UCHAR command[4] = {0x90, 0x00, 0x00, 0x00}, answer[4] = {0, 0, 0, 0};
    ULONG length = sizeof answer;
    bool ok = QZ573StreamSPI(kDevice, sizeof command, command, &length, answer) && answer[0] == 0xBF &&
              answer[1] == 0x48;
    if (!ok)
        LibraryFails("the flash's identification failed or is not BF 48");
    return ok;
}

// qz573 reads the file before it erases: the same calls and file work.
static bool FlashWriteWork(const std::string &file)
{
    return FlashAnswers() && LibraryErase() && LibraryProgram(file);
}

bool ConsoleLibraryFlashWrite(const std::string &file) { return Open() && Closed(FlashWriteWork(file)); }

static bool FlashVerifyWork(const std::string &file)
{
    static UCHAR image[kFlashSize], chunk[kChunk];
    DWORD size = 0;
    bool ok = ReadWholeFile(file, image, kFlashSize, &size);
    if (!ok)
        LibraryFails("cannot read " + file);
    for (DWORD address = 0; ok && address < size; address += kChunk) {
        DWORD length = size - address < kChunk ? size - address : kChunk;
        ok = QZ571mReadFlash(kDevice, address, chunk, kChunk) &&
             memcmp(chunk, image + address, length) == 0;
        if (!ok)
            LibraryFails("the flash at " + std::to_string(address) + " failed to read or differs from " + file);
    }
    return ok;
}

bool ConsoleLibraryFlashVerify(const std::string &file) { return Open() && Closed(FlashVerifyWork(file)); }

static bool ReadConfigBytes(const UCHAR *offsets, int count)
{
    for (int i = 0; i < count; ++i) {
        UCHAR value = 0;
        if (!QZ573mReadConfig(kDevice, offsets[i], &value)) {
            LibraryFails("QZ573mReadConfig failed");
            return false;
        }
    }
    return true;
}

// One GP0 pulse after GP0 is seen high; its interrupt waited for (at most a
// second), then 50 ms for any that should not come.
static bool PulseAndSettle()
{
    ULONG port = g_ioBase + kGp0Offset;
    long before = g_interrupts;
    UCHAR gp0 = 0;
    QZ573mReadIoByte(kDevice, port, &gp0);
    QZ573mReadIoByte(kDevice, port, &gp0);
    QZ573mWriteIoByte(kDevice, port, (UCHAR)(gp0 | kGp0High));
    QZ573mReadIoByte(kDevice, port, &gp0);
    QZ573mWriteIoByte(kDevice, port, (UCHAR)(gp0 & ~kGp0High));
    double giveUp = NowUs() + 1e6;
    while (g_interrupts == before && NowUs() < giveUp)
        WaitForSingleObject(g_interrupted, 1000);
    Sleep(50);
    if (g_interrupts != before + 1)
        LibraryFails("the GP0 pulse gave " + std::to_string(g_interrupts - before) + " interrupts, not 1");
    return g_interrupts == before + 1;
}

static bool SelftestWork()
{
    static const UCHAR kHeader[] = {0x00, 0x01, 0x02, 0x03, 0x08, 0x2C, 0x2D, 0x2E,
                                    0x2F, 0x3C, 0x10, 0x11, 0x12, 0x13};
    UCHAR cells[256];
    bool ok = ReadConfigBytes(kHeader, sizeof kHeader);
    for (ULONG cell = 0; ok && cell < sizeof cells; ++cell)
        ok = QZ573mReadI2C(kDevice, kEepromAddress, (UCHAR)cell, &cells[cell]) != FALSE;
    if (!ok)
        LibraryFails("an EEPROM read of selftest's refused");
    return ok && FlashAnswers() && PulseAndSettle();
}

bool ConsoleLibrarySelftest() { return Open(true) && Closed(SelftestWork()); }

bool ConsoleLibraryStationInOneOpen(const std::string &flashFile)
{
    // The run's first line, selftest, opens the chip as selftest asks.
    return Open(true) && Closed(SelftestWork() && IdentityWork() && FlashWriteWork(flashFile) &&
                            FlashVerifyWork(flashFile));
}
