// The SPI master's mode and the 25VF512 flash behind it: identification,
// erase, reads, programming with its read-back, and the dump to a file.
#ifndef PROBE573_CORE_FLASH_H
#define PROBE573_CORE_FLASH_H

#include <windows.h>

#include <string>

#include "core/catalogue.h"
#include "core/chip.h"
#include "core/compare.h"
#include "core/progress.h"

// The mode handed to QZ573SetStream: bit 0 the clock, bit 1 the I/O lines.
typedef ULONG SpiMode;
#define SPI_MODE_CLOCK_15M6 0x1  // clear: 31.3 MHz
#define SPI_MODE_FOUR_LINES 0x2  // clear: SPI3
bool SetSpiMode(const Chip &chip, SpiMode mode);

// The 25VF512: 64 KiB, read in chunks of 256 bytes.
#define FLASH_SIZE 0x10000
#define FLASH_READ_CHUNK 256

// The read-identification exchange; `answer` receives the 4 bytes read.
bool ReadSpiFlashId(const Chip &chip, UCHAR *answer);
// True when the answer is the 25VF512's: maker code BF and device code 48, twice.
bool IsFlashIdAnswer(const UCHAR *answer);

enum FlashEraseOutcome {
    FLASH_ERASE_DONE,
    FLASH_ERASE_NOT_UNLOCKED,  // the protection could not be cleared (no flash answers the unlock either)
    FLASH_ERASE_REFUSED        // unlocked, and the erase failed all the same
};
// Clears the block protection, then erases the whole flash whatever the
// unlock's result: a part already unprotected is erased all the same.
FlashEraseOutcome EraseWholeFlash(const Chip &chip);
// The part erases 4 KiB sectors (or the whole chip): a range erased on its
// own, leaving the flash around it as it is, starts and ends on sector
// boundaries.
#define FLASH_SECTOR_SIZE 0x1000
// As EraseWholeFlash, the `size` bytes from `address` (sector-aligned) only;
// a range past the flash's end is FLASH_ERASE_REFUSED, nothing called.
FlashEraseOutcome EraseFlashSectors(const Chip &chip, DWORD address, DWORD size);
// What the console says of each outcome (the window says TEXT_FLASH_ERASE_FAILED of both failures).
const WCHAR *FlashEraseText(FlashEraseOutcome outcome);
// The catalogue entry of that text, whose code a script keys on.
TextId FlashEraseTextId(FlashEraseOutcome outcome);

// An image file for the flash holds at most FLASH_SIZE bytes (65,536 still
// pass); a larger one is refused with TEXT_FLASH_TOO_LARGE.
// `size` bytes of the flash from `address`, read in 256-byte chunks from
// `address` on, each whole unless the flash ends sooner; false at the first
// chunk that fails (nothing after it is read), and for a range past
// FLASH_SIZE (nothing read).
bool ReadFlashRange(const Chip &chip, DWORD address, UCHAR *image, DWORD size, ProgressRoutine progress);

enum FlashVerifyOutcome { FLASH_SAME, FLASH_READ_FAILED, FLASH_DIFFERENT };
// Compares the flash from `address` with `size` bytes of `image`;
// FLASH_DIFFERENT with where (a flash address) and how much it differs.
FlashVerifyOutcome VerifyFlash(const Chip &chip, DWORD address, const UCHAR *image, DWORD size,
                               ByteDifference *difference, ProgressRoutine progress);

enum FlashProgramOutcome {
    FLASH_PROGRAMMED,
    FLASH_WRITE_FAILED,     // the library refused, the part not protected
    FLASH_WRITE_PROTECTED,  // the library refused, the part's block protection set (as since power-up)
    FLASH_READ_BACK_FAILED,
    FLASH_VERIFY_FAILED,  // `*difference`: where the flash does not hold the image
    FLASH_NOT_ERASED      // the same, every byte read a subset of the image's bits: old AND new
};
// Programs `size` bytes from `address` without erasing, then reads them
// back. A refused write is followed by one read of the status register; a
// range past the flash's end is FLASH_WRITE_FAILED, nothing called.
FlashProgramOutcome ProgramFlash(const Chip &chip, DWORD address, const UCHAR *image, DWORD size,
                                 ByteDifference *difference);

enum FlashDumpOutcome { FLASH_DUMPED, FLASH_DUMP_PATH_TOO_LONG, FLASH_DUMP_READ_FAILED, FLASH_DUMP_WRITE_FAILED };
// `size` bytes of the flash from `address` (FLASH_SIZE from 0: the whole
// flash) into `target`, replaced only by a complete image: a range past
// the flash's end (FLASH_DUMP_READ_FAILED), a path too long or one naming
// a folder is refused before anything is read, and any failure leaves the
// target as it was.
FlashDumpOutcome DumpFlashToFile(const Chip &chip, DWORD address, DWORD size, const WCHAR *target,
                                 ProgressRoutine progress);

// What both programs say of each outcome, the first one's being done; a
// difference is said with its first address, the bytes expected and found
// and how many differ.
std::wstring FlashVerifyText(FlashVerifyOutcome outcome, const ByteDifference &difference);
std::wstring FlashProgramText(FlashProgramOutcome outcome, const ByteDifference &difference);
const WCHAR *FlashDumpText(FlashDumpOutcome outcome);
// The catalogue entry each outcome's text begins with, whose code a script
// keys on (a flash not erased: TEXT_FLASH_NOT_ERASED, the cause it adds).
TextId FlashVerifyTextId(FlashVerifyOutcome outcome);
TextId FlashProgramTextId(FlashProgramOutcome outcome);
TextId FlashDumpTextId(FlashDumpOutcome outcome);

#endif
