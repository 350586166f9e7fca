// eeprom read/write/dump/load and identity show/write: the 24C02 through
// the same operations as the I2C panel and the identity window.
#include <stdlib.h>

#include "cli/cli.h"
#include "device/device_state.h"
#include "device/qz573dll.h"

bool ParseEepromAccess(Request &request)
{
    if (!ParseHexArgument(request, request.positional[0], "单元地址", 0xFF, &request.address))
        return false;
    return request.positionalCount < 2 ||
           ParseHexArgument(request, request.positional[1], "数据", 0xFF, &request.value);
}

bool ParseFileArgument(Request &request)
{
    request.file = request.positional[0];
    if (request.file[0] == '\0')
        return UsageError(request, "文件名为空");
    return true;
}

bool ParseOutputFile(Request &request)
{
    if (!ParseFileArgument(request))
        return false;
    // One stdout cannot carry both the bytes and the JSON object.
    if (g_outputMode == OUTPUT_JSON && IsStandardStream(request.file))
        return UsageError(request, "--json时不能输出到标准输出");
    return true;
}

bool ParseOptionalFile(Request &request)
{
    return request.positionalCount == 0 || ParseOutputFile(request);
}

int RunEepromRead(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    UCHAR value = 0;
    if (!QZ573mReadI2C(g_deviceIndex, EEPROM_I2C_ADDRESS, (UCHAR)request.address, &value)) {
        PrintMessage(TEXT_READ_FAILED);
        return EXIT_FAILED;
    }
    PrintResult("%02X", value);
    JsonString("address", "%02lX", request.address);
    JsonString("value", "%02X", value);
    return EXIT_DONE;
}

int RunEepromWrite(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    JsonString("address", "%02lX", request.address);
    JsonString("value", "%02lX", request.value);
    // Done only once the part has finished its write cycle.
    return SayWriteOutcome(WriteEepromCellAndWait(request.address, (UCHAR)request.value));
}

// Without FILE the cells are a table on stdout.
int RunEepromDump(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    // A file that cannot be had is refused before the cells are read.
    if (request.file && !SaveTargetUsableOrSay(request.file)) {
        return EXIT_FAILED;
    }
    UCHAR cells[EEPROM_SIZE];
    if (!ReadEepromCells(0, cells, EEPROM_SIZE)) {
        PrintMessage(TEXT_EEPROM_READ_FAILED);
        return EXIT_FAILED;
    }
    if (!request.file) {
        PrintByteTable(cells, EEPROM_SIZE);
        return EXIT_DONE;
    }
    JsonString("file", "%s", request.file);
    JsonNumber("bytes", EEPROM_SIZE);
    if (!SaveImageOrSay(request.file, cells, EEPROM_SIZE))
        return EXIT_FAILED;
    PrintNote("读EEPROM成功");
    return EXIT_DONE;
}

// The cells of a burn past the first, and their progress as one run.
static ULONG g_burnTotal;

static void ShowBurnProgress(ULONG done, ULONG total)
{
    (void)total;
    ShowProgress(done + 1, g_burnTotal);  // cell 0's invalidation came first
}

// Writes one run of cells through the per-byte write and its write cycle;
// false after the failure, naming the cell, was said.
static bool BurnCells(ULONG first, const UCHAR *cells, ULONG count, ProgressRoutine progress)
{
    ULONG failedCell = first;
    if (count == 0 || WriteEepromCellsPolled(first, cells, count, &failedCell, progress))
        return true;
    PrintMessage("写EEPROM失败,地址%02lX,可能EEPROM损坏或没有连接", failedCell);
    return false;
}

// Writes `count` cells from cell 0 so that the chip never finds an image
// half old, half new: cell 0 loses the mark first, cells 1 on follow, and
// cell 0 gets its own byte last. A burn that stops leaves no image the
// chip would load. Then all cells are read back; the exit code after the
// outcome was said.
static int WriteAndVerifyCells(const UCHAR *cells, ULONG count)
{
    static const UCHAR kNoMark = 0xFF;  // an erased cell
    g_burnTotal = count + 1;
    StartProgress("写EEPROM");
    bool written = BurnCells(0, &kNoMark, 1, NULL) && BurnCells(1, cells + 1, count - 1, ShowBurnProgress) &&
                   BurnCells(0, cells, 1, NULL);
    if (written)
        ShowProgress(g_burnTotal, g_burnTotal);
    EndProgress();
    if (!written)
        return EXIT_FAILED;
    UCHAR readBack[EEPROM_SIZE];
    for (ULONG cell = 0; cell < count; ++cell) {
        if (!ReadEepromCells(cell, &readBack[cell], 1)) {
            PrintMessage("读EEPROM失败,地址%02lX,可能EEPROM损坏或没有连接", cell);
            return EXIT_FAILED;
        }
    }
    if (!SameOrSayDifference("校验EEPROM失败,地址%02lX", cells, readBack, count, 2))
        return EXIT_FAILED;
    PrintNote(TEXT_EEPROM_WRITTEN);
    return EXIT_DONE;
}

int RunEepromLoad(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    static const char kWrongSize[] = "EEPROM映像文件必须是256字节";
    DWORD size = 0;
    UCHAR *cells = LoadImageOrSay(request.file, EEPROM_SIZE, kWrongSize, &size);
    if (!cells)
        return EXIT_FAILED;
    int result = EXIT_FAILED;
    JsonString("file", "%s", request.file);
    JsonNumber("bytes", size);
    if (size != EEPROM_SIZE)
        SayFileFailure(kWrongSize, request.file, NO_ERROR);
    else
        result = WriteAndVerifyCells(cells, EEPROM_SIZE);
    free(cells);
    return result;
}

int RunIdentityShow(const Request &request, const ChipOpening &opening)
{
    (void)request;
    (void)opening;
    IdentityImage image;
    if (!ReadEepromCells(0, image, IDENTITY_IMAGE_SIZE)) {
        PrintMessage(TEXT_EEPROM_READ_FAILED);
        return EXIT_FAILED;
    }
    // The chip loads no image without its mark, so neither is one shown;
    // past the mark, as the identity window shows it.
    if (image[0] != IDENTITY_IMAGE_MARK) {
        PrintMessage(TEXT_NO_IDENTITY_IMAGE);
        return EXIT_FAILED;
    }
    ShowIdentity(IdentityFromImage(image));
    return EXIT_DONE;
}

bool ParseIdentity(Request &request)
{
    ULONG values[5];
    static const char *const kNames[] = {"VID", "DID", "RID", "SVID", "SID"};
    for (int i = 0; i < 5; ++i)
        if (!ParseHexArgument(request, request.positional[i], kNames[i], i == 2 ? 0xFF : 0xFFFF,
                              &values[i]))
            return false;
    request.identity.vendor = (USHORT)values[0];
    request.identity.device = (USHORT)values[1];
    request.identity.revision = (UCHAR)values[2];
    request.identity.subsystemVendor = (USHORT)values[3];
    request.identity.subsystem = (USHORT)values[4];
    return true;
}

int RunIdentityWrite(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    IdentityImage image;
    BuildIdentityImage(request.identity, image);
    ShowIdentityInJson(request.identity);
    return WriteAndVerifyCells(image, IDENTITY_IMAGE_SIZE);
}
