// eeprom read/write/dump/load/verify and identity show/write: the 24C02 through
// the same operations as the I2C panel and the identity window.
#include <stdlib.h>
#include <string.h>

#include "cli/cli.h"
#include "core/texts.h"

bool ParseEepromAccess(Request &request)
{
    if (!ParseHexArgument(request, request.positional[0], Text(TEXT_ARGUMENT_CELL), 0xFF, &request.address))
        return false;
    return request.positionalCount < 2 ||
           ParseHexArgument(request, request.positional[1], ARGUMENT_DATA, 0xFF, &request.value);
}

bool ParseFileArgument(Request &request)
{
    request.file = request.positional[0];
    request.readsFile = true;
    if (request.file[0] == L'\0')
        return UsageError(request, L"%ls", Text(TEXT_EMPTY_FILE_NAME));
    return true;
}

bool ParseOutputFile(Request &request)
{
    if (!ParseFileArgument(request))
        return false;
    request.readsFile = false;
    // One stdout cannot carry both the bytes and the JSON object.
    if (g_outputMode == OUTPUT_JSON && IsStandardStream(request.file))
        return UsageError(request, L"%ls", Text(TEXT_JSON_NOT_TO_STDOUT));
    return true;
}

bool ParseOptionalFile(Request &request)
{
    return request.positionalCount == 0 || ParseOutputFile(request);
}

bool ParseEepromDump(Request &request) { return ParseOptionalFile(request) && ParseRange(request, EEPROM_SIZE); }

bool ParseEepromFile(Request &request) { return ParseFileArgument(request) && ParseRange(request, EEPROM_SIZE); }

int RunEepromRead(const Request &request, const ChipOpening &opening)
{
    UCHAR value = 0;
    if (!ReadEepromCells(opening.chip, request.address, &value, 1, NULL)) {
        PrintFailure(TEXT_EEPROM_READ_FAILED, "%ls", EepromCellFailureText(TEXT_EEPROM_READ_FAILED, request.address).c_str());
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
    if (!WriteEepromCell(opening.chip, request.address, value, EEPROM_POLL_AFTER_WRITE)) {
        JsonBool("written", false);
        PrintFailure(TEXT_EEPROM_WRITE_FAILED, "%ls",
                     EepromCellFailureText(TEXT_EEPROM_WRITE_FAILED, request.address).c_str());
        return EXIT_FAILED;
    }
    JsonBool("written", true);
    UCHAR found = 0;
    const bool readBack = ReadEepromCells(opening.chip, request.address, &found, 1, NULL);
    ByteDifference difference = CompareBytes(&value, &found, 1);
    JsonBool("verified", readBack && !difference.differing);
    if (!readBack) {
        PrintFailure(TEXT_EEPROM_READ_FAILED, "%ls", EepromCellFailureText(TEXT_EEPROM_READ_FAILED, request.address).c_str());
        return EXIT_FAILED;
    }
    if (!difference.differing) {
        PrintNote("%ls", Text(TEXT_WRITE_DONE));
        return EXIT_DONE;
    }
    difference.first = request.address;
    JsonDifference(difference, 2);
    std::wstring text = DifferenceText(Text(TEXT_EEPROM_DIFFERENT), difference);
    const bool kept = beforeKnown && found == before;
    if (kept)
        text += Text(TEXT_EEPROM_MAY_BE_PROTECTED);
    PrintFailure(kept ? TEXT_EEPROM_MAY_BE_PROTECTED : TEXT_EEPROM_DIFFERENT, "%ls", text.c_str());
    return EXIT_FAILED;
}

// Without FILE the cells are a table on stdout.
int RunEepromDump(const Request &request, const ChipOpening &opening)
{
    // A file that cannot be had is refused before the cells are read.
    if (request.file) {
        JsonFile(request.file, request.length);
        if (!SaveTargetUsableOrSay(request.file))
            return EXIT_FAILED;
    }
    UCHAR cells[EEPROM_SIZE];
    if (!ReadEepromCells(opening.chip, request.offset, cells, request.length, NULL)) {
        PrintMessage(TEXT_EEPROM_READ_FAILED);
        return EXIT_FAILED;
    }
    if (!request.file) {
        JsonRange(request, request.length, 2);
        PrintByteTable(cells, request.offset, request.length, true);
        return EXIT_DONE;
    }
    JsonRange(request, request.length, 2);
    if (!SaveImageOrSay(request.file, cells, request.length))
        return EXIT_FAILED;
    PrintNote("%ls", Text(TEXT_EEPROM_DUMPED));
    return EXIT_DONE;
}

// The burn both programs make (from cell 0 the mark last, then a
// read-back), polling the part after each write; the exit code after the
// outcome was said.
static int BurnAndSay(const Chip &chip, ULONG first, const UCHAR *cells, ULONG count)
{
    StartProgress(Text(TEXT_EEPROM_WRITE_PROGRESS));
    EepromBurn burn = BurnEepromRange(chip, first, cells, count, EEPROM_POLL_AFTER_WRITE, ShowProgress);
    EndProgress();
    JsonBool("written", burn.outcome != EEPROM_BURN_WRITE_FAILED);
    if (burn.outcome != EEPROM_BURN_WRITE_FAILED)
        JsonBool("verified", burn.outcome == EEPROM_BURNED);
    // What a burn that stopped left the chip to load at its next open.
    if (burn.outcome == EEPROM_BURN_WRITE_FAILED && first == 0 && count >= 2)
        JsonString("identity", "%s", burn.identityLost ? "none" : "unchanged");
    std::wstring text = EepromBurnCellText(burn);
    if (burn.outcome == EEPROM_BURNED) {
        PrintNote("%ls", text.c_str());
        return EXIT_DONE;
    }
    if (burn.identityLost)
        text += Text(TEXT_EEPROM_IDENTITY_LOST);
    if (burn.outcome == EEPROM_BURN_DIFFERENT || burn.outcome == EEPROM_BURN_KEPT_OLD)
        JsonDifference(burn.difference, 2);
    PrintFailure(EepromBurnTextId(burn.outcome), "%ls", text.c_str());
    return EXIT_FAILED;
}

// The file of eeprom load and verify, named in JSON: without a range all
// 256 cells' bytes, with one the range's. Null after saying why not.
static UCHAR *LoadCellsOrSay(const Request &request, DWORD *size)
{
    const Message wrongSize = MessageOf(TEXT_EEPROM_IMAGE_SIZE);
    UCHAR *cells = LoadRangeImageOrSay(request, EEPROM_SIZE, wrongSize, size);
    JsonFile(request.file, *size);
    if (!cells)
        return NULL;
    JsonRange(request, *size, 2);
    if (RangeGiven(request) || *size == EEPROM_SIZE)
        return cells;
    SayFileFailure(wrongSize, request.file, NO_ERROR);
    free(cells);
    return NULL;
}

bool EepromFileFits(const Request &request)
{
    DWORD size = 0;
    UCHAR *cells = LoadCellsOrSay(request, &size);
    const bool fits = cells != NULL;
    free(cells);
    return fits;
}

int RunEepromLoad(const Request &request, const ChipOpening &opening)
{
    DWORD size = 0;
    UCHAR *cells = LoadCellsOrSay(request, &size);
    if (!cells)
        return EXIT_FAILED;
    int result = BurnAndSay(opening.chip, request.offset, cells, size);
    free(cells);
    return result;
}

// Only the cells of the file (or of its range) are read and compared.
int RunEepromVerify(const Request &request, const ChipOpening &opening)
{
    DWORD size = 0;
    UCHAR *expected = LoadCellsOrSay(request, &size);
    if (!expected)
        return EXIT_FAILED;
    UCHAR found[EEPROM_SIZE];
    ULONG failedCell = 0;
    const bool read = ReadEepromCells(opening.chip, request.offset, found, size, &failedCell);
    ByteDifference difference = {};
    if (read)
        difference = CompareBytes(expected, found, size);
    free(expected);
    if (!read) {
        PrintFailure(TEXT_EEPROM_READ_FAILED, "%ls", EepromCellFailureText(TEXT_EEPROM_READ_FAILED, failedCell).c_str());
        return EXIT_FAILED;
    }
    if (!difference.differing) {
        PrintNote("%ls", Text(TEXT_EEPROM_VERIFIED));
        return EXIT_DONE;
    }
    difference.first += request.offset;
    JsonDifference(difference, 2);
    PrintFailure(TEXT_EEPROM_DIFFERENT, "%ls", DifferenceText(Text(TEXT_EEPROM_DIFFERENT), difference).c_str());
    return EXIT_FAILED;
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

// The five ids, or --image and a file of an identity image.
bool ParseIdentity(Request &request)
{
    if (request.image) {
        if (request.positionalCount > 0)
            return UsageError(request, L"%ls", Text(TEXT_IMAGE_AND_VALUES));
        request.file = request.image;
        request.readsFile = true;
        if (request.file[0] == L'\0')
            return UsageError(request, L"%ls", Text(TEXT_EMPTY_FILE_NAME));
        return true;
    }
    if (request.positionalCount < 5)
        return UsageError(request, L"%ls", Text(TEXT_MISSING_ARGUMENT));
    ULONG values[5];
    static const WCHAR *const kNames[] = {L"VID", L"DID", L"RID", L"SVID", L"SID"};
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

// An image file for identity write --image: 32 bytes that are an identity
// image, the mark and every constant byte where BuildIdentityImage puts
// them. Anything else is refused, not burned: the chip would load no
// identity, or one of bytes it does not expect. (Other bytes in those
// cells are eeprom load's, with --offset 0 --length 20.) False after
// saying why.
static bool LoadIdentityImageOrSay(const WCHAR *file, IdentityImage image)
{
    const Message notImageSize = MessageOf(TEXT_IDENTITY_IMAGE_SIZE);
    DWORD size = 0;
    UCHAR *bytes = LoadImageOrSay(file, IDENTITY_IMAGE_SIZE, notImageSize, &size);
    JsonFile(file, size);
    if (!bytes)
        return false;
    bool usable = size == IDENTITY_IMAGE_SIZE;
    if (usable) {
        memcpy(image, bytes, IDENTITY_IMAGE_SIZE);
        IdentityImage rebuilt;
        BuildIdentityImage(IdentityFromImage(image), rebuilt);
        ByteDifference difference = CompareBytes(rebuilt, image, IDENTITY_IMAGE_SIZE);
        usable = difference.differing == 0;
        if (!usable)
            SayFileFailure({TEXT_NOT_IDENTITY_IMAGE, DifferenceText(Text(TEXT_NOT_IDENTITY_IMAGE), difference)}, file,
                           NO_ERROR);
    } else {
        SayFileFailure(notImageSize, file, NO_ERROR);
    }
    free(bytes);
    return usable;
}

bool IdentityImageFileFits(const Request &request)
{
    IdentityImage image;
    return !request.file || LoadIdentityImageOrSay(request.file, image);
}

int RunIdentityWrite(const Request &request, const ChipOpening &opening)
{
    IdentityImage image;
    BusIdentity identity = request.identity;
    if (request.file) {
        if (!LoadIdentityImageOrSay(request.file, image))
            return EXIT_FAILED;
        identity = IdentityFromImage(image);
    } else {
        BuildIdentityImage(identity, image);
    }
    ShowIdentityInJson(identity);
    return BurnAndSay(opening.chip, 0, image, IDENTITY_IMAGE_SIZE);
}
