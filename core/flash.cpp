#include "core/flash.h"

#include <string.h>

#include "core/image_file.h"
#include "core/part_range.h"
#include "device/qz573dll.h"
#include "core/texts.h"

// The read-identification instruction and the 25VF512's answer to it.
#define SPI_READ_ID 0x90
#define FLASH_MAKER_CODE 0xBF
#define FLASH_DEVICE_CODE 0x48
// The read-status instruction and the block-protection bits (BP0, BP1) of
// the status register; a line nothing drives reads 0xFF, which no status
// is (bits 4 and 5 always read 0).
#define SPI_READ_STATUS 0x05
#define FLASH_STATUS_PROTECTION 0x0C
#define FLASH_STATUS_UNDRIVEN 0xFF

bool SetSpiMode(const Chip &chip, SpiMode mode)
{
    return QZ573SetStream(chip.device, mode) != FALSE;
}

bool ReadSpiFlashId(const Chip &chip, UCHAR *answer)
{
    UCHAR command[4] = {SPI_READ_ID, 0x00, 0x00, 0x00};  // address 0: maker code first
    ULONG readLength = 4;
    return QZ573StreamSPI(chip.device, sizeof command, command, &readLength, answer) != FALSE;
}

bool IsFlashIdAnswer(const UCHAR *answer)
{
    return answer[0] == FLASH_MAKER_CODE && answer[1] == FLASH_DEVICE_CODE &&
           answer[2] == FLASH_MAKER_CODE && answer[3] == answer[1];
}

FlashEraseOutcome EraseWholeFlash(const Chip &chip)
{
    return EraseFlashSectors(chip, 0, FLASH_SIZE);
}

FlashEraseOutcome EraseFlashSectors(const Chip &chip, DWORD address, DWORD size)
{
    if (!RangeInside(address, size, FLASH_SIZE))
        return FLASH_ERASE_REFUSED;
    bool unlocked = QZ571mLockFlash(chip.device, 0) != FALSE;
    if (QZ571mEarseFlash(chip.device, address, size))
        return FLASH_ERASE_DONE;
    return unlocked ? FLASH_ERASE_REFUSED : FLASH_ERASE_NOT_UNLOCKED;
}

TextId FlashEraseTextId(FlashEraseOutcome outcome)
{
    static const TextId kTexts[] = {
        TEXT_FLASH_ERASED,        // FLASH_ERASE_DONE
        TEXT_FLASH_NOT_UNLOCKED,  // FLASH_ERASE_NOT_UNLOCKED
        TEXT_FLASH_ERASE_FAILED,  // FLASH_ERASE_REFUSED
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] == FLASH_ERASE_REFUSED + 1, "one text per outcome");
    return kTexts[outcome];
}

const WCHAR *FlashEraseText(FlashEraseOutcome outcome) { return Text(FlashEraseTextId(outcome)); }

// True when the status register reads with the block protection set; false
// also when the exchange fails or nothing answers.
static bool FlashReadsProtected(const Chip &chip)
{
    UCHAR command[1] = {SPI_READ_STATUS};
    UCHAR status = FLASH_STATUS_UNDRIVEN;
    ULONG readLength = 1;
    return QZ573StreamSPI(chip.device, sizeof command, command, &readLength, &status) &&
           status != FLASH_STATUS_UNDRIVEN && (status & FLASH_STATUS_PROTECTION) != 0;
}

bool ReadFlashRange(const Chip &chip, DWORD address, UCHAR *image, DWORD size, ProgressRoutine progress)
{
    if (!RangeInside(address, size, FLASH_SIZE))
        return false;
    // Every read of the flash is a whole chunk where the flash has one;
    // only the bytes asked for are kept.
    UCHAR chunk[FLASH_READ_CHUNK];
    for (DWORD done = 0; done < size; done += FLASH_READ_CHUNK) {
        const DWORD at = address + done;
        const DWORD read = FLASH_SIZE - at < FLASH_READ_CHUNK ? FLASH_SIZE - at : FLASH_READ_CHUNK;
        if (!QZ571mReadFlash(chip.device, at, chunk, read))
            return false;
        DWORD length = size - done < FLASH_READ_CHUNK ? size - done : FLASH_READ_CHUNK;
        memcpy(image + done, chunk, length);
        if (progress)
            progress(done + length, size);
    }
    return true;
}

// What the last verify read.
static UCHAR s_found[FLASH_SIZE];

FlashVerifyOutcome VerifyFlash(const Chip &chip, DWORD address, const UCHAR *image, DWORD size,
                               ByteDifference *difference, ProgressRoutine progress)
{
    if (!ReadFlashRange(chip, address, s_found, size, progress))  // refuses a range past the end
        return FLASH_READ_FAILED;
    *difference = CompareBytes(image, s_found, size);
    difference->first += address;
    return difference->differing ? FLASH_DIFFERENT : FLASH_SAME;
}

// Programming only clears bits, so over old contents the flash reads old
// AND new: every byte read then has no bit the image's byte lacks, which
// the read-back alone tells, with no read of the old contents before. A
// read-back with a bit set that the image has clear is another fault.
static bool ReadIsOldAndNew(const UCHAR *image, DWORD size)
{
    for (DWORD i = 0; i < size; ++i)
        if (s_found[i] & (UCHAR)~image[i])
            return false;
    return true;
}

FlashProgramOutcome ProgramFlash(const Chip &chip, DWORD address, const UCHAR *image, DWORD size,
                                 ByteDifference *difference)
{
    if (!RangeInside(address, size, FLASH_SIZE))
        return FLASH_WRITE_FAILED;
    // Programming does not erase first: erasing is an operation of its own.
    if (!QZ571mWriteFlash(chip.device, address, (PVOID)image, size))
        return FlashReadsProtected(chip) ? FLASH_WRITE_PROTECTED : FLASH_WRITE_FAILED;
    switch (VerifyFlash(chip, address, image, size, difference, NULL)) {
    case FLASH_READ_FAILED:
        return FLASH_READ_BACK_FAILED;
    case FLASH_DIFFERENT:
        return ReadIsOldAndNew(image, size) ? FLASH_NOT_ERASED : FLASH_VERIFY_FAILED;
    case FLASH_SAME:
        break;
    }
    return FLASH_PROGRAMMED;
}

FlashDumpOutcome DumpFlashToFile(const Chip &chip, DWORD address, DWORD size, const WCHAR *target,
                                 ProgressRoutine progress)
{
    if (!RangeInside(address, size, FLASH_SIZE))
        return FLASH_DUMP_READ_FAILED;
    ImageSaveOutcome refusal;
    if (!ImageTargetUsable(target, &refusal))
        return refusal == IMAGE_PATH_TOO_LONG ? FLASH_DUMP_PATH_TOO_LONG : FLASH_DUMP_WRITE_FAILED;
    static UCHAR image[FLASH_SIZE];
    if (!ReadFlashRange(chip, address, image, size, progress))
        return FLASH_DUMP_READ_FAILED;
    switch (SaveImageFile(target, image, size)) {
    case IMAGE_PATH_TOO_LONG:
        return FLASH_DUMP_PATH_TOO_LONG;
    case IMAGE_SAVE_FAILED:
        return FLASH_DUMP_WRITE_FAILED;
    case IMAGE_SAVED:
        break;
    }
    return FLASH_DUMPED;
}


std::wstring FlashVerifyText(FlashVerifyOutcome outcome, const ByteDifference &difference)
{
    switch (outcome) {
    case FLASH_SAME:
        return Text(TEXT_FLASH_SAME);
    case FLASH_READ_FAILED:
        return Text(TEXT_FLASH_READ_FAILED);
    case FLASH_DIFFERENT:
        break;
    }
    return DifferenceText(Text(TEXT_FLASH_DIFFERENT), difference);
}

std::wstring FlashProgramText(FlashProgramOutcome outcome, const ByteDifference &difference)
{
    switch (outcome) {
    case FLASH_PROGRAMMED:
        return Text(TEXT_FLASH_PROGRAMMED);
    case FLASH_WRITE_FAILED:
        return Text(TEXT_FLASH_WRITE_FAILED);
    case FLASH_WRITE_PROTECTED:
        return Text(TEXT_FLASH_WRITE_PROTECTED);
    case FLASH_READ_BACK_FAILED:
        return FlashVerifyText(FLASH_READ_FAILED, difference);
    case FLASH_NOT_ERASED:
        return FlashVerifyText(FLASH_DIFFERENT, difference) + Text(TEXT_FLASH_NOT_ERASED);
    case FLASH_VERIFY_FAILED:
        break;
    }
    return FlashVerifyText(FLASH_DIFFERENT, difference);
}

TextId FlashDumpTextId(FlashDumpOutcome outcome)
{
    static const TextId kTexts[] = {
        TEXT_FLASH_DUMPED,       // FLASH_DUMPED
        TEXT_PATH_TOO_LONG,      // FLASH_DUMP_PATH_TOO_LONG
        TEXT_FLASH_READ_FAILED,  // FLASH_DUMP_READ_FAILED
        TEXT_FILE_WRITE_FAILED,  // FLASH_DUMP_WRITE_FAILED
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] == FLASH_DUMP_WRITE_FAILED + 1, "one text per outcome");
    return kTexts[outcome];
}

const WCHAR *FlashDumpText(FlashDumpOutcome outcome) { return Text(FlashDumpTextId(outcome)); }

TextId FlashVerifyTextId(FlashVerifyOutcome outcome)
{
    switch (outcome) {
    case FLASH_SAME:
        return TEXT_FLASH_SAME;
    case FLASH_READ_FAILED:
        return TEXT_FLASH_READ_FAILED;
    case FLASH_DIFFERENT:
        break;
    }
    return TEXT_FLASH_DIFFERENT;
}

TextId FlashProgramTextId(FlashProgramOutcome outcome)
{
    switch (outcome) {
    case FLASH_PROGRAMMED:
        return TEXT_FLASH_PROGRAMMED;
    case FLASH_WRITE_FAILED:
        return TEXT_FLASH_WRITE_FAILED;
    case FLASH_WRITE_PROTECTED:
        return TEXT_FLASH_WRITE_PROTECTED;
    case FLASH_READ_BACK_FAILED:
        return FlashVerifyTextId(FLASH_READ_FAILED);
    case FLASH_NOT_ERASED:
        return TEXT_FLASH_NOT_ERASED;
    case FLASH_VERIFY_FAILED:
        break;
    }
    return FlashVerifyTextId(FLASH_DIFFERENT);
}
