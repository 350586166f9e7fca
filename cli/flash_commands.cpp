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
    return SayOutcome(QZ573SetStream(g_deviceIndex, request.mode), TEXT_SPI_SET, TEXT_SPI_SET_FAILED);
}

int RunFlashId(const Request &request, const ChipOpening &opening)
{
    (void)request;
    (void)opening;
    // Zeros, never the expected answer: an exchange that writes nothing fails.
    UCHAR answer[4] = {0, 0, 0, 0};
    if (ReadSpiFlashId(answer))
        PrintResult("%02X %02X %02X %02X", answer[0], answer[1], answer[2], answer[3]);
    if (!IsFlashIdAnswer(answer)) {
        PrintMessage(TEXT_NO_FLASH);
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

int RunFlashRead(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    StartProgress("读FLASH");
    FlashDumpOutcome outcome = DumpFlashToFile(request.file, ShowProgress);
    EndProgress();
    PrintMessage("%s", FlashDumpText(outcome));
    return outcome == FLASH_DUMPED ? EXIT_DONE : EXIT_FAILED;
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

static int ProgramAndSay(const UCHAR *image, DWORD size)
{
    DWORD difference = 0;
    FlashProgramOutcome outcome = ProgramFlash(image, size, &difference);
    PrintMessage(FlashProgramText(outcome), difference);
    return outcome == FLASH_PROGRAMMED ? EXIT_DONE : EXIT_FAILED;
}

int RunFlashWrite(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    DWORD size = 0;
    UCHAR *image = LoadImageOrSay(request.file, FLASH_SIZE, TEXT_FLASH_TOO_LARGE, &size);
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
    if (!image)
        return EXIT_FAILED;
    DWORD difference = 0;
    StartProgress("校验FLASH");
    FlashVerifyOutcome outcome = VerifyFlash(image, size, &difference, ShowProgress);
    EndProgress();
    free(image);
    if (outcome == FLASH_DIFFERENT)
        PrintResult("%04lX", difference);
    PrintMessage(FlashVerifyText(outcome), difference);
    return outcome == FLASH_SAME ? EXIT_DONE : EXIT_FAILED;
}
