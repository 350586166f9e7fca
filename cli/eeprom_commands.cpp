// eeprom read/write/dump/load and identity show/write: the 24C02 through
// the same operations as the I2C panel and the identity window.
#include <stdlib.h>

#include "cli/cli.h"

bool ParseEepromAccess(Request &request)
{
    if (!ParseHexArgument(request, request.positional[0], "单元地址", 0xFF, &request.address))
        return false;
    return request.positionalCount < 2 ||
           ParseHexArgument(request, request.positional[1], ARGUMENT_DATA, 0xFF, &request.value);
}

bool ParseFileArgument(Request &request)
{
    request.file = request.positional[0];
    if (request.file[0] == L'\0')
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
    UCHAR value = 0;
    if (!ReadEepromCells(opening.chip, request.address, &value, 1, NULL)) {
        PrintMessage(TEXT_READ_FAILED);
        return EXIT_FAILED;
    }
    PrintResult("%02X", value);
    JsonString("address", "%02lX", request.address);
    JsonString("value", "%02X", value);
    return EXIT_DONE;
}

// Done only once the part has finished its write cycle and the cell reads
// back as written. A part whose write-protect pin is high acknowledges the
// write and keeps its byte, so the byte the cell held before is read first:
// a read-back that finds it tells that the part may be protected.
int RunEepromWrite(const Request &request, const ChipOpening &opening)
{
    JsonString("address", "%02lX", request.address);
    JsonString("value", "%02lX", request.value);
    const UCHAR value = (UCHAR)request.value;
    UCHAR before = 0;
    const bool beforeKnown = ReadEepromCells(opening.chip, request.address, &before, 1, NULL);
    if (!WriteEepromCell(opening.chip, request.address, value, EEPROM_POLL_AFTER_WRITE))
        return SayWriteOutcome(false);
    JsonBool("written", true);
    UCHAR found = 0;
    const bool readBack = ReadEepromCells(opening.chip, request.address, &found, 1, NULL);
    ByteDifference difference = CompareBytes(&value, &found, 1);
    JsonBool("verified", readBack && !difference.differing);
    if (!readBack) {
        PrintMessage(TEXT_EEPROM_CELL_READ_FAILED, request.address);
        return EXIT_FAILED;
    }
    if (!difference.differing) {
        PrintNote("%s", TEXT_WRITE_DONE);
        return EXIT_DONE;
    }
    difference.first = request.address;
    JsonDifference(difference, 2);
    std::string text = DifferenceText(TEXT_EEPROM_DIFFERENT, difference);
    if (beforeKnown && found == before)
        text += TEXT_EEPROM_MAY_BE_PROTECTED;
    PrintMessage("%s", text.c_str());
    return EXIT_FAILED;
}

// Without FILE the cells are a table on stdout.
int RunEepromDump(const Request &request, const ChipOpening &opening)
{
    // A file that cannot be had is refused before the cells are read.
    if (request.file) {
        JsonFile(request.file, EEPROM_SIZE);
        if (!SaveTargetUsableOrSay(request.file))
            return EXIT_FAILED;
    }
    UCHAR cells[EEPROM_SIZE];
    if (!ReadEepromCells(opening.chip, 0, cells, EEPROM_SIZE, NULL)) {
        PrintMessage(TEXT_EEPROM_READ_FAILED);
        return EXIT_FAILED;
    }
    if (!request.file) {
        PrintByteTable(cells, EEPROM_SIZE);
        return EXIT_DONE;
    }
    if (!SaveImageOrSay(request.file, cells, EEPROM_SIZE))
        return EXIT_FAILED;
    PrintNote("读EEPROM成功");
    return EXIT_DONE;
}

// The burn both programs make (the mark last, then a read-back), polling
// the part after each write; the exit code after the outcome was said.
static int BurnAndSay(const Chip &chip, const UCHAR *cells, ULONG count)
{
    StartProgress("写EEPROM");
    EepromBurn burn = BurnEeprom(chip, cells, count, EEPROM_POLL_AFTER_WRITE, ShowProgress);
    EndProgress();
    JsonBool("written", burn.outcome != EEPROM_BURN_WRITE_FAILED);
    if (burn.outcome != EEPROM_BURN_WRITE_FAILED)
        JsonBool("verified", burn.outcome == EEPROM_BURNED);
    std::string text = EepromBurnText(burn);
    if (burn.outcome == EEPROM_BURNED) {
        PrintNote("%s", text.c_str());
        return EXIT_DONE;
    }
    if (burn.outcome == EEPROM_BURN_DIFFERENT)
        JsonDifference(burn.difference, 2);
    PrintMessage("%s", text.c_str());
    return EXIT_FAILED;
}

int RunEepromLoad(const Request &request, const ChipOpening &opening)
{
    static const char kWrongSize[] = "EEPROM映像文件必须是256字节";
    DWORD size = 0;
    UCHAR *cells = LoadImageOrSay(request.file, EEPROM_SIZE, kWrongSize, &size);
    JsonFile(request.file, size);
    if (!cells)
        return EXIT_FAILED;
    int result = EXIT_FAILED;
    if (size != EEPROM_SIZE)
        SayFileFailure(kWrongSize, request.file, NO_ERROR);
    else
        result = BurnAndSay(opening.chip, cells, EEPROM_SIZE);
    free(cells);
    return result;
}

int RunIdentityShow(const Request &request, const ChipOpening &opening)
{
    (void)request;
    IdentityImage image;
    if (!ReadEepromCells(opening.chip, 0, image, IDENTITY_IMAGE_SIZE, NULL)) {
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
    IdentityImage image;
    BuildIdentityImage(request.identity, image);
    ShowIdentityInJson(request.identity);
    return BurnAndSay(opening.chip, image, IDENTITY_IMAGE_SIZE);
}
