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
    return true;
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
    return EXIT_DONE;
}

int RunEepromWrite(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    // Done only once the part has finished its write cycle.
    return SayWriteOutcome(WriteEepromCellAndWait(request.address, (UCHAR)request.value));
}

int RunEepromDump(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    ImageSaveOutcome refusal;
    if (!ImageTargetUsable(request.file, &refusal)) {
        SayImageSaveFailure(refusal);
        return EXIT_FAILED;
    }
    UCHAR cells[EEPROM_SIZE];
    if (!ReadEepromCells(0, cells, EEPROM_SIZE)) {
        PrintMessage(TEXT_EEPROM_READ_FAILED);
        return EXIT_FAILED;
    }
    ImageSaveOutcome saved = SaveImageFile(request.file, cells, EEPROM_SIZE);
    if (saved != IMAGE_SAVED) {
        SayImageSaveFailure(saved);
        return EXIT_FAILED;
    }
    PrintMessage("读EEPROM成功");
    return EXIT_DONE;
}

// Writes `count` cells from cell 0 and reads them back; the exit code after
// the outcome was said.
static int WriteAndVerifyCells(const UCHAR *cells, ULONG count)
{
    ULONG failedCell = 0;
    StartProgress("写EEPROM");
    bool written = WriteEepromCellsPolled(0, cells, count, &failedCell, ShowProgress);
    EndProgress();
    if (!written) {
        PrintMessage(TEXT_EEPROM_WRITE_FAILED);
        return EXIT_FAILED;
    }
    UCHAR readBack[EEPROM_SIZE];
    if (!ReadEepromCells(0, readBack, count)) {
        PrintMessage(TEXT_EEPROM_READ_FAILED);
        return EXIT_FAILED;
    }
    for (ULONG cell = 0; cell < count; ++cell) {
        if (readBack[cell] != cells[cell]) {
            PrintMessage("校验EEPROM失败,地址%02lX", cell);
            return EXIT_FAILED;
        }
    }
    PrintMessage(TEXT_EEPROM_WRITTEN);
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
    if (size != EEPROM_SIZE)
        PrintMessage(kWrongSize);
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
    // As the identity window shows it: the constant bytes are not checked.
    BusIdentity identity = IdentityFromImage(image);
    PrintResult("VID %04X", identity.vendor);
    PrintResult("DID %04X", identity.device);
    PrintResult("RID %02X", identity.revision);
    PrintResult("SVID %04X", identity.subsystemVendor);
    PrintResult("SID %04X", identity.subsystem);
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
    return WriteAndVerifyCells(image, IDENTITY_IMAGE_SIZE);
}
