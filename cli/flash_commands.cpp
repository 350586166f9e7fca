// spi set and flash id/read/erase/write/verify: the SPI panel and the flash
// window's commands, through the same operations.
#include <stdlib.h>
#include <string.h>

#include "app/device_state.h"
#include "cli/cli.h"
#include "device/qz573dll.h"

#define TEXT_FLASH_TOO_LARGE "只能打开小于64K的文件"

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
    return SayOutcome(QZ573SetStream(g_deviceIndex, request.mode), "设置SPI成功", "设置SPI失败");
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
        PrintMessage("FLASH已经损坏,或者没有连接");
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}

int RunFlashRead(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    StartProgress("读FLASH");
    FlashDumpOutcome outcome = DumpFlashToFile(FileArgument(request.file).c_str(), ShowProgress);
    EndProgress();
    switch (outcome) {
    case FLASH_DUMP_PATH_TOO_LONG:
        PrintMessage(TEXT_PATH_TOO_LONG);
        return EXIT_FAILED;
    case FLASH_DUMP_READ_FAILED:
        PrintMessage("读FLASH失败");
        return EXIT_FAILED;
    case FLASH_DUMP_WRITE_FAILED:
        PrintMessage("写文件失败");
        return EXIT_FAILED;
    case FLASH_DUMPED:
        break;
    }
    PrintMessage("读FLASH成功");
    return EXIT_DONE;
}

static bool EraseAndSay(void)
{
    return SayOutcome(EraseWholeFlash(), "擦除FLASH成功", "擦除FLASH失败") == EXIT_DONE;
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
    switch (ProgramFlash(image, size, &difference)) {
    case FLASH_WRITE_FAILED:
        PrintMessage("写FLASH失败");
        return EXIT_FAILED;
    case FLASH_READ_BACK_FAILED:
        PrintMessage("读FLASH失败");
        return EXIT_FAILED;
    case FLASH_VERIFY_FAILED:
        PrintMessage("校验FLASH失败,地址%04lX", difference);
        return EXIT_FAILED;
    case FLASH_PROGRAMMED:
        break;
    }
    PrintMessage("写FLASH完成");
    return EXIT_DONE;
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
    switch (outcome) {
    case FLASH_READ_FAILED:
        PrintMessage("读FLASH失败");
        return EXIT_FAILED;
    case FLASH_DIFFERENT:
        PrintResult("%04lX", difference);
        PrintMessage("校验FLASH失败,地址%04lX", difference);
        return EXIT_FAILED;
    case FLASH_SAME:
        break;
    }
    PrintMessage("校验FLASH成功");
    return EXIT_DONE;
}
