// The SPI flash's operations of more than one library call, on the chip
// DeviceState names. The flash dialog's handlers and the console
// companion's commands both use them, each saying the outcome in its own
// words.
#ifndef PROBE573_FEATURES_FLASH_OPERATIONS_H
#define PROBE573_FEATURES_FLASH_OPERATIONS_H

#include <windows.h>

#include "device/progress.h"

// The mode handed to QZ573SetStream: bit 0 the clock, bit 1 the I/O lines.
typedef ULONG SpiMode;
#define SPI_MODE_CLOCK_15M6 0x1  // clear: 31.3 MHz
#define SPI_MODE_FOUR_LINES 0x2  // clear: SPI3
#define TEXT_SPI_SET "设置SPI成功"
#define TEXT_SPI_SET_FAILED "设置SPI失败"

// The 25VF512: 64 KiB, read in chunks of 256 bytes.
#define FLASH_SIZE 0x10000
#define FLASH_READ_CHUNK 256

// The read-identification exchange; `answer` receives the 4 bytes read.
bool ReadSpiFlashId(UCHAR *answer);
// True when the answer is the 25VF512's: maker code BF and device code 48, twice.
bool IsFlashIdAnswer(const UCHAR *answer);
#define TEXT_NO_FLASH "FLASH已经损坏,或者没有连接"

// Clears the block protection (its result is not examined: the erase
// reports), then erases the whole flash; true when erased.
bool EraseWholeFlash(void);
#define TEXT_FLASH_ERASED "擦除FLASH成功"
#define TEXT_FLASH_ERASE_FAILED "擦除FLASH失败"

// An image file for the flash holds at most FLASH_SIZE bytes (65,536 still pass).
#define TEXT_FLASH_TOO_LARGE "只能打开小于64K的文件"

// The whole flash, in 256-byte chunks at their own offsets; false at the
// first chunk that fails (nothing after it is read).
bool ReadWholeFlash(UCHAR *image, ProgressRoutine progress);
// The chunks from address 0 that hold `size` bytes, into `image` of room
// for whole chunks (FLASH_SIZE); false at the first chunk that fails.
bool ReadFlashFromStart(UCHAR *image, DWORD size, ProgressRoutine progress);

enum FlashVerifyOutcome { FLASH_SAME, FLASH_READ_FAILED, FLASH_DIFFERENT };
// Compares the flash from address 0 with `size` bytes of `image`, reading
// whole chunks; FLASH_DIFFERENT with the first differing address.
FlashVerifyOutcome VerifyFlash(const UCHAR *image, DWORD size, DWORD *difference,
                               ProgressRoutine progress);

enum FlashProgramOutcome {
    FLASH_PROGRAMMED,
    FLASH_WRITE_FAILED,     // the library refused (a protected part among others)
    FLASH_READ_BACK_FAILED,
    FLASH_VERIFY_FAILED     // `*difference`: the first address that does not hold the image
};
// Programs `size` bytes from address 0 without erasing, then reads them back.
FlashProgramOutcome ProgramFlash(const UCHAR *image, DWORD size, DWORD *difference);

enum FlashDumpOutcome { FLASH_DUMPED, FLASH_DUMP_PATH_TOO_LONG, FLASH_DUMP_READ_FAILED, FLASH_DUMP_WRITE_FAILED };
// The whole flash into `target`, replaced only by a complete image: a path
// too long or one naming a folder is refused before anything is read, and
// any failure leaves the target as it was.
FlashDumpOutcome DumpFlashToFile(const WCHAR *target, ProgressRoutine progress);

// What both programs say of each outcome, the first one's being done. The
// texts are formats: FLASH_DIFFERENT's and FLASH_VERIFY_FAILED's take the
// first differing address (a DWORD), the others take nothing.
const char *FlashVerifyText(FlashVerifyOutcome outcome);
const char *FlashProgramText(FlashProgramOutcome outcome);
const char *FlashDumpText(FlashDumpOutcome outcome);

#endif
