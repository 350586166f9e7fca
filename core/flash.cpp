#include "core/flash.h"

#include <string.h>

#include "core/image_file.h"
#include "device/qz573dll.h"

// The read-identification instruction and the 25VF512's answer to it.
#define SPI_READ_ID 0x90
#define FLASH_MAKER_CODE 0xBF
#define FLASH_DEVICE_CODE 0x48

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

bool EraseWholeFlash(const Chip &chip)
{
    return EraseFlashSectors(chip, 0, FLASH_SIZE);
}

bool EraseFlashSectors(const Chip &chip, DWORD address, DWORD size)
{
    QZ571mLockFlash(chip.device, 0);
    return QZ571mEarseFlash(chip.device, address, size) != FALSE;
}

bool ReadFlashRange(const Chip &chip, DWORD address, UCHAR *image, DWORD size, ProgressRoutine progress)
{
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

FlashVerifyOutcome VerifyFlash(const Chip &chip, DWORD address, const UCHAR *image, DWORD size,
                               ByteDifference *difference, ProgressRoutine progress)
{
    static UCHAR found[FLASH_SIZE];
    if (address > FLASH_SIZE || size > FLASH_SIZE - address || !ReadFlashRange(chip, address, found, size, progress))
        return FLASH_READ_FAILED;
    *difference = CompareBytes(image, found, size);
    difference->first += address;
    return difference->differing ? FLASH_DIFFERENT : FLASH_SAME;
}

FlashProgramOutcome ProgramFlash(const Chip &chip, DWORD address, const UCHAR *image, DWORD size,
                                 ByteDifference *difference)
{
    // Programming does not erase first: erasing is an operation of its own.
    if (!QZ571mWriteFlash(chip.device, address, (PVOID)image, size))
        return FLASH_WRITE_FAILED;
    switch (VerifyFlash(chip, address, image, size, difference, NULL)) {
    case FLASH_READ_FAILED:
        return FLASH_READ_BACK_FAILED;
    case FLASH_DIFFERENT:
        return FLASH_VERIFY_FAILED;
    case FLASH_SAME:
        break;
    }
    return FLASH_PROGRAMMED;
}

FlashDumpOutcome DumpFlashToFile(const Chip &chip, DWORD address, DWORD size, const WCHAR *target,
                                 ProgressRoutine progress)
{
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

#define TEXT_FLASH_READ_FAILED "读FLASH失败"
#define TEXT_FLASH_DIFFERENT "校验FLASH失败,地址%04lX"

std::string FlashVerifyText(FlashVerifyOutcome outcome, const ByteDifference &difference)
{
    switch (outcome) {
    case FLASH_SAME:
        return "校验FLASH成功";
    case FLASH_READ_FAILED:
        return TEXT_FLASH_READ_FAILED;
    case FLASH_DIFFERENT:
        break;
    }
    return DifferenceText(TEXT_FLASH_DIFFERENT, difference);
}

std::string FlashProgramText(FlashProgramOutcome outcome, const ByteDifference &difference)
{
    switch (outcome) {
    case FLASH_PROGRAMMED:
        return "写FLASH完成";
    case FLASH_WRITE_FAILED:
        return "写FLASH失败";
    case FLASH_READ_BACK_FAILED:
        return FlashVerifyText(FLASH_READ_FAILED, difference);
    case FLASH_VERIFY_FAILED:
        break;
    }
    return FlashVerifyText(FLASH_DIFFERENT, difference);
}

const char *FlashDumpText(FlashDumpOutcome outcome)
{
    static const char *const kTexts[] = {
        "读FLASH成功",           // FLASH_DUMPED
        TEXT_PATH_TOO_LONG,      // FLASH_DUMP_PATH_TOO_LONG
        TEXT_FLASH_READ_FAILED,  // FLASH_DUMP_READ_FAILED
        TEXT_FILE_WRITE_FAILED,  // FLASH_DUMP_WRITE_FAILED
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] == FLASH_DUMP_WRITE_FAILED + 1, "one text per outcome");
    return kTexts[outcome];
}
