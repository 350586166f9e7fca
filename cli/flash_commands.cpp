// spi set and flash id/read/erase/write/verify: the SPI panel and the flash
// window's commands, through the same operations.
#include <stdlib.h>
#include <string.h>

#include "cli/cli.h"
#include "device/device_state.h"
#include "device/qz573dll.h"

bool ParseSpiSet(Request &request)
{
    // Unset, the main window's start-up choice: SPI3 at 31.3 MHz.
    request.mode = 0;
    if (request.lines && strcmp(request.lines, "4") == 0)
        request.mode |= SPI_MODE_FOUR_LINES;
    else if (request.lines && strcmp(request.lines, "3") != 0)
        return UsageError(request, "I/O线数应为3或4: %s", request.lines);
    if (request.clock && strcmp(request.clock, "15.6") == 0)
        request.mode |= SPI_MODE_CLOCK_15M6;
    else if (request.clock && strcmp(request.clock, "31.3") != 0)
        return UsageError(request, "时钟应为31.3或15.6: %s", request.clock);
    return true;
}

int RunSpiSet(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    JsonNumber("lines", request.mode & SPI_MODE_FOUR_LINES ? 4 : 3);
    JsonString("clock", request.mode & SPI_MODE_CLOCK_15M6 ? "15.6" : "31.3");
    return SayOutcome(QZ573SetStream(g_deviceIndex, request.mode), TEXT_SPI_SET, TEXT_SPI_SET_FAILED);
}

int RunFlashId(const Request &request, const ChipOpening &opening)
{
    (void)request;
    (void)opening;
    // Zeros, never the expected answer: an exchange that writes nothing fails.
    UCHAR answer[4] = {0, 0, 0, 0};
    if (ReadSpiFlashId(answer)) {
        PrintResult("%02X %02X %02X %02X", answer[0], answer[1], answer[2], answer[3]);
        JsonString("id", "%02X %02X %02X %02X", answer[0], answer[1], answer[2], answer[3]);
    }
    if (!IsFlashIdAnswer(answer)) {
        PrintMessage(TEXT_NO_FLASH);
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

int RunFlashRead(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    JsonString("file", "%s", request.file);
    JsonNumber("bytes", FLASH_SIZE);
    StartProgress("读FLASH");
    FlashDumpOutcome outcome;
    if (IsStandardStream(request.file)) {
        static UCHAR image[FLASH_SIZE];
        outcome = !ReadWholeFlash(image, ShowProgress)                ? FLASH_DUMP_READ_FAILED
                  : !SaveImageOrSay(request.file, image, FLASH_SIZE) ? FLASH_DUMP_WRITE_FAILED
                                                                      : FLASH_DUMPED;
    } else {
        outcome = DumpFlashToFile(FileArgument(request.file).c_str(), ShowProgress);
    }
    DWORD error = GetLastError();
    EndProgress();
    const char *text = FlashDumpText(outcome);
    if (outcome == FLASH_DUMPED) {
        PrintNote("%s", text);
        return EXIT_DONE;
    }
    if (outcome == FLASH_DUMP_READ_FAILED)
        PrintMessage("%s", text);
    else if (!IsStandardStream(request.file))  // standard output's failure was said
        SayFileFailure(text, request.file, outcome == FLASH_DUMP_WRITE_FAILED ? error : NO_ERROR);
    return EXIT_FAILED;
}

static bool EraseAndSay(void)
{
    return SayOutcome(EraseWholeFlash(), TEXT_FLASH_ERASED, TEXT_FLASH_ERASE_FAILED) == EXIT_DONE;
}

int RunFlashErase(const Request &request, const ChipOpening &opening)
{
    (void)request;
    (void)opening;
    return EraseAndSay() ? EXIT_DONE : EXIT_FAILED;
}

// Reads back the chunks that hold the image and says where and how much
// they differ from it; false then, or when the read failed.
static bool CompareAndSay(const UCHAR *image, DWORD size, ProgressRoutine progress)
{
    static UCHAR found[FLASH_SIZE];
    if (!ReadFlashFromStart(found, size, progress)) {
        PrintMessage("%s", FlashVerifyText(FLASH_READ_FAILED));
        return false;
    }
    return SameOrSayDifference(FlashVerifyText(FLASH_DIFFERENT), image, found, size, 4);
}

static int ProgramAndSay(const UCHAR *image, DWORD size)
{
    DWORD difference = 0;
    FlashProgramOutcome outcome = ProgramFlash(image, size, &difference);
    // The read-back stopped at the first difference; a second counts them
    // all (and should it find none, the first is said as it was).
    if (outcome == FLASH_VERIFY_FAILED && !CompareAndSay(image, size, NULL))
        return EXIT_FAILED;
    if (outcome == FLASH_PROGRAMMED)
        PrintNote("%s", FlashProgramText(outcome));
    else
        PrintMessage(FlashProgramText(outcome), difference);
    return outcome == FLASH_PROGRAMMED ? EXIT_DONE : EXIT_FAILED;
}

// The image file's checks all come before the board is touched: a bad
// file with --erase erases nothing.
int RunFlashWrite(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    DWORD size = 0;
    UCHAR *image = LoadImageOrSay(request.file, FLASH_SIZE, TEXT_FLASH_TOO_LARGE, &size);
    JsonString("file", "%s", request.file);
    JsonNumber("bytes", size);
    JsonBool("erase", request.erase);
    if (!image)
        return EXIT_FAILED;
    // --erase as 擦除FLASH does (protection cleared), else programming only, as 写FLASH.
    int result = request.erase && !EraseAndSay() ? EXIT_FAILED : ProgramAndSay(image, size);
    free(image);
    return result;
}

int RunFlashVerify(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    DWORD size = 0;
    UCHAR *image = LoadImageOrSay(request.file, FLASH_SIZE, TEXT_FLASH_TOO_LARGE, &size);
    JsonString("file", "%s", request.file);
    JsonNumber("bytes", size);
    if (!image)
        return EXIT_FAILED;
    StartProgress("校验FLASH");
    bool same = CompareAndSay(image, size, ShowProgress);
    EndProgress();
    free(image);
    if (!same)
        return EXIT_FAILED;
    PrintNote("%s", FlashVerifyText(FLASH_SAME));
    return EXIT_DONE;
}
