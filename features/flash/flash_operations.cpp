/*
 * Drives the SPI flash of chip g_deviceIndex, a shared global, through the library's calls, and
 * gives verify, program and dump outcomes their texts. Reads start at address 0 and advance by
 * FLASH_READ_CHUNK, stopping at the first that fails. Programming ends with a read-back through
 * VerifyFlash, and a dump holds the complete flash in memory before it saves a file. No boxes are
 * shown here: callers get a result and report it themselves.
 */
#include "features/flash/flash_operations.h"

#include "device/device_state.h"
#include "device/qz573dll.h"
#include "features/flash/image_file.h"

// The read-identification instruction and the 25VF512's answer to it.
#define SPI_READ_ID 0x90
#define FLASH_MAKER_CODE 0xBF
#define FLASH_DEVICE_CODE 0x48

// `answer` needs room for 4 bytes. True says only that the transfer went through; IsFlashIdAnswer
// judges the bytes.
bool ReadSpiFlashId(UCHAR *answer)
{
    UCHAR command[4] = {SPI_READ_ID, 0x00, 0x00, 0x00};  // address 0: maker code first
    ULONG readLength = 4;
    return QZ573StreamSPI(g_deviceIndex, sizeof command, command, &readLength, answer) != FALSE;
}

// The two codes must come twice in turn: BF 48 BF 48 passes, while a line stuck high, FF FF FF FF,
// fails at the first byte.
bool IsFlashIdAnswer(const UCHAR *answer)
{
    return answer[0] == FLASH_MAKER_CODE && answer[1] == FLASH_DEVICE_CODE &&
           answer[2] == FLASH_MAKER_CODE && answer[3] == answer[1];
}

bool EraseWholeFlash(void)
{
    QZ571mLockFlash(g_deviceIndex, 0);
    return QZ571mEarseFlash(g_deviceIndex, 0, FLASH_SIZE) != FALSE;
}

// Each read is a whole chunk, so `image` needs room for `size` rounded up to a multiple of
// FLASH_READ_CHUNK. A size of 0 reads nothing and succeeds.
bool ReadFlashFromStart(UCHAR *image, DWORD size, ProgressRoutine progress)
{
    for (ULONG address = 0; address < size; address += FLASH_READ_CHUNK) {
        if (!QZ571mReadFlash(g_deviceIndex, address, image + address, FLASH_READ_CHUNK))
            return false;
        // Capped at `size`: for two and a half chunks the reports are 1, 2 and 2.5 chunks, not 3.
        if (progress)
            progress(address + FLASH_READ_CHUNK < size ? address + FLASH_READ_CHUNK : size, size);
    }
    return true;
}

bool ReadWholeFlash(UCHAR *image, ProgressRoutine progress)
{
    return ReadFlashFromStart(image, FLASH_SIZE, progress);
}

// `*difference` is set only with FLASH_DIFFERENT, to the first differing address. The local chunk
// takes the surplus of the last read, so `image` needs just `size` bytes.
FlashVerifyOutcome VerifyFlash(const UCHAR *image, DWORD size, DWORD *difference,
                               ProgressRoutine progress)
{
    UCHAR chunk[FLASH_READ_CHUNK];
    for (DWORD address = 0; address < size; address += FLASH_READ_CHUNK) {
        // A whole chunk, as every read of the flash; only the image's bytes count.
        if (!QZ571mReadFlash(g_deviceIndex, address, chunk, FLASH_READ_CHUNK))
            return FLASH_READ_FAILED;
        DWORD length = size - address < FLASH_READ_CHUNK ? size - address : FLASH_READ_CHUNK;
        for (DWORD i = 0; i < length; ++i) {
            if (chunk[i] != image[address + i]) {
                *difference = address + i;
                return FLASH_DIFFERENT;
            }
        }
        if (progress)
            progress(address + length, size);
    }
    return FLASH_SAME;
}

// `*difference` has a meaning only with FLASH_VERIFY_FAILED; a refused write returns before any
// read-back.
FlashProgramOutcome ProgramFlash(const UCHAR *image, DWORD size, DWORD *difference)
{
    // Programming does not erase first: erasing is an operation of its own.
    if (!QZ571mWriteFlash(g_deviceIndex, 0, (PVOID)image, size))
        return FLASH_WRITE_FAILED;
    switch (VerifyFlash(image, size, difference, NULL)) {
    case FLASH_READ_FAILED:
        return FLASH_READ_BACK_FAILED;
    case FLASH_DIFFERENT:
        return FLASH_VERIFY_FAILED;
    case FLASH_SAME:
        break;
    }
    return FLASH_PROGRAMMED;
}

FlashDumpOutcome DumpFlashToFile(const WCHAR *target, ProgressRoutine progress)
{
    ImageSaveOutcome refusal;
    // Checked before the slow read, so an unusable target costs no flash access.
    if (!ImageTargetUsable(target, &refusal))
        return refusal == IMAGE_PATH_TOO_LONG ? FLASH_DUMP_PATH_TOO_LONG : FLASH_DUMP_WRITE_FAILED;
    UCHAR image[FLASH_SIZE];
    if (!ReadWholeFlash(image, progress))
        return FLASH_DUMP_READ_FAILED;
    switch (SaveImageFile(target, image, FLASH_SIZE)) {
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

// Indexed by outcome, so the order must follow the enum; the assertion catches a wrong count, not
// a swap. The FLASH_DIFFERENT text is a printf format still needing the address as an unsigned
// long: 0x1A3 prints as 01A3.
const char *FlashVerifyText(FlashVerifyOutcome outcome)
{
    static const char *const kTexts[] = {
        "校验FLASH成功",         // FLASH_SAME
        TEXT_FLASH_READ_FAILED,  // FLASH_READ_FAILED
        TEXT_FLASH_DIFFERENT,    // FLASH_DIFFERENT
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] == FLASH_DIFFERENT + 1, "one text per outcome");
    return kTexts[outcome];
}

// For FLASH_VERIFY_FAILED this too is a format awaiting the address from ProgramFlash.
const char *FlashProgramText(FlashProgramOutcome outcome)
{
    static const char *const kTexts[] = {
        "写FLASH完成",           // FLASH_PROGRAMMED
        "写FLASH失败",           // FLASH_WRITE_FAILED
        TEXT_FLASH_READ_FAILED,  // FLASH_READ_BACK_FAILED
        TEXT_FLASH_DIFFERENT,    // FLASH_VERIFY_FAILED
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] == FLASH_VERIFY_FAILED + 1, "one text per outcome");
    return kTexts[outcome];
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
