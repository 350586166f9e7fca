// spi set and flash id/read/erase/write/verify: the SPI panel and the flash
// window's commands, through the same operations.
#include <stdlib.h>
#include <string.h>

#include "cli/cli.h"
#include "core/format.h"
#include "core/texts.h"

bool ParseSpiSet(Request &request)
{
    // Unset, the main window's start-up choice: SPI3 at 31.3 MHz.
    request.mode = 0;
    if (request.lines && IsWord(request.lines, "4"))
        request.mode |= SPI_MODE_FOUR_LINES;
    else if (request.lines && !IsWord(request.lines, "3"))
        return UsageError(request, Text(TEXT_SPI_LINES), request.lines);
    if (request.clock && IsWord(request.clock, "15.6"))
        request.mode |= SPI_MODE_CLOCK_15M6;
    else if (request.clock && !IsWord(request.clock, "31.3"))
        return UsageError(request, Text(TEXT_SPI_CLOCK), request.clock);
    return true;
}

int RunSpiSet(const Request &request, const ChipOpening &opening)
{
    JsonNumber("lines", request.mode & SPI_MODE_FOUR_LINES ? 4 : 3);
    JsonString("clock", request.mode & SPI_MODE_CLOCK_15M6 ? "15.6" : "31.3");
    return SayOutcome(SetSpiMode(opening.chip, request.mode), "written", TEXT_SPI_SET, TEXT_SPI_SET_FAILED);
}

FlashAnswer AskFlashId(const Chip &chip, UCHAR *answer)
{
    // Zeros, never the expected answer: an exchange that writes nothing fails.
    memset(answer, 0, 4);
    const bool exchanged = ReadSpiFlashId(chip, answer);
    if (IsFlashIdAnswer(answer))
        return FLASH_ANSWER_25VF512;
    const bool undriven = answer[0] == 0xFF && answer[1] == 0xFF && answer[2] == 0xFF && answer[3] == 0xFF;
    return !exchanged || undriven ? FLASH_ANSWER_NONE : FLASH_ANSWER_OTHER;
}

static std::string FlashIdText(const UCHAR *answer)
{
    return Format("%02X %02X %02X %02X", answer[0], answer[1], answer[2], answer[3]);
}

int RunFlashId(const Request &request, const ChipOpening &opening)
{
    (void)request;
    UCHAR answer[4];
    const FlashAnswer answered = AskFlashId(opening.chip, answer);
    const std::string id = FlashIdText(answer);
    if (answered != FLASH_ANSWER_NONE || answer[0] == 0xFF) {  // an exchange made: its bytes
        PrintResult("%s", id.c_str());
        JsonString("id", "%s", id.c_str());
    }
    if (answered == FLASH_ANSWER_OTHER)
        PrintMessage(TEXT_OTHER_FLASH_PART, id.c_str());
    else if (answered == FLASH_ANSWER_NONE)
        PrintMessage(TEXT_NO_FLASH);
    return answered == FLASH_ANSWER_25VF512 ? EXIT_DONE : EXIT_FAILED;
}

// True when the flash answers its identification as the 25VF512, or
// --force asks for no identification; else false after saying what
// answered: nothing (as flash id says it) or another part, with its id.
static bool FlashPartUsable(const Request &request, const Chip &chip)
{
    if (request.force)
        return true;
    UCHAR answer[4];
    const FlashAnswer answered = AskFlashId(chip, answer);
    if (answered == FLASH_ANSWER_25VF512)
        return true;
    if (answered == FLASH_ANSWER_NONE) {
        PrintMessage(TEXT_NO_FLASH);
        return false;
    }
    const std::string id = FlashIdText(answer);
    JsonString("id", "%s", id.c_str());
    PrintMessage(TEXT_WRONG_FLASH, id.c_str());
    return false;
}

bool ParseFlashRead(Request &request) { return ParseOutputFile(request) && ParseRange(request, FLASH_SIZE); }

bool ParseFlashFile(Request &request) { return ParseFileArgument(request) && ParseRange(request, FLASH_SIZE); }

// The part erases whole sectors: a range's --erase erases the sectors it
// covers, never a byte of another block, so its range starts and ends on
// a sector's boundary.

bool ParseFlashWrite(Request &request)
{
    if (!ParseFlashFile(request))
        return false;
    if (request.erase && RangeGiven(request) &&
        (request.offset % FLASH_SECTOR_SIZE != 0 || (request.lengthGiven && request.length % FLASH_SECTOR_SIZE != 0)))
        return UsageError(request, L"%ls", Text(TEXT_ERASE_WHOLE_SECTORS));
    return true;
}

int RunFlashRead(const Request &request, const ChipOpening &opening)
{
    JsonFile(request.file, request.length);
    JsonRange(request, request.length, 4);
    // The target is judged before the part is asked, as the read would be.
    if (!IsStandardStream(request.file) && !SaveTargetUsableOrSay(request.file))
        return EXIT_FAILED;
    if (!FlashPartUsable(request, opening.chip))
        return EXIT_FAILED;
    StartProgress(Text(TEXT_FLASH_READ_PROGRESS));
    FlashDumpOutcome outcome;
    if (IsStandardStream(request.file)) {
        static UCHAR image[FLASH_SIZE];
        outcome = !ReadFlashRange(opening.chip, request.offset, image, request.length, ShowProgress)
                      ? FLASH_DUMP_READ_FAILED
                  : !SaveImageOrSay(request.file, image, request.length) ? FLASH_DUMP_WRITE_FAILED
                                                                         : FLASH_DUMPED;
    } else {
        outcome = DumpFlashToFile(opening.chip, request.offset, request.length, request.file, ShowProgress);
    }
    DWORD error = GetLastError();
    EndProgress();
    const WCHAR *text = FlashDumpText(outcome);
    if (outcome == FLASH_DUMPED) {
        PrintNote("%ls", text);
        return EXIT_DONE;
    }
    if (outcome == FLASH_DUMP_READ_FAILED)
        PrintMessage(FlashDumpTextId(outcome));
    else if (!IsStandardStream(request.file))  // standard output's failure was said
        SayFileFailure({FlashDumpTextId(outcome), text}, request.file, outcome == FLASH_DUMP_WRITE_FAILED ? error : NO_ERROR);
    return EXIT_FAILED;
}

// The whole flash, or the sectors of a range.
static bool EraseAndSay(const Chip &chip, DWORD address, DWORD size)
{
    FlashEraseOutcome outcome = EraseFlashSectors(chip, address, size);
    return SayOutcome(outcome == FLASH_ERASE_DONE, "erased", TEXT_FLASH_ERASED, FlashEraseTextId(outcome)) == EXIT_DONE;
}

int RunFlashErase(const Request &request, const ChipOpening &opening)
{
    return FlashPartUsable(request, opening.chip) && EraseAndSay(opening.chip, 0, FLASH_SIZE) ? EXIT_DONE
                                                                                              : EXIT_FAILED;
}

// A read-back's difference in JSON too.
static void SayFailure(TextId failure, const std::wstring &text, bool different, const ByteDifference &difference)
{
    if (different)
        JsonDifference(difference, 4);
    PrintFailure(failure, "%ls", text.c_str());
}

static int ProgramAndSay(const Chip &chip, DWORD address, const UCHAR *image, DWORD size)
{
    ByteDifference difference = {};
    FlashProgramOutcome outcome = ProgramFlash(chip, address, image, size, &difference);
    bool written = outcome != FLASH_WRITE_FAILED && outcome != FLASH_WRITE_PROTECTED;
    JsonBool("written", written);
    if (written)
        JsonBool("verified", outcome == FLASH_PROGRAMMED);
    std::wstring text = FlashProgramText(outcome, difference);
    if (outcome == FLASH_PROGRAMMED) {
        PrintNote("%ls", text.c_str());
        return EXIT_DONE;
    }
    SayFailure(FlashProgramTextId(outcome), text, outcome == FLASH_VERIFY_FAILED || outcome == FLASH_NOT_ERASED,
               difference);
    return EXIT_FAILED;
}

// The image file's checks all come before the board is touched: a bad
// file with --erase erases nothing. With a range, the file's bytes go to
// the flash from the offset, and only they are erased, programmed and
// read back.
int RunFlashWrite(const Request &request, const ChipOpening &opening)
{
    DWORD size = 0;
    UCHAR *image = LoadRangeImageOrSay(request, FLASH_SIZE, MessageOf(TEXT_FLASH_TOO_LARGE), &size);
    JsonFile(request.file, size);
    JsonBool("erase", request.erase);
    if (!image)
        return EXIT_FAILED;
    JsonRange(request, size, 4);
    int result = EXIT_FAILED;
    if (request.erase && RangeGiven(request) && size % FLASH_SECTOR_SIZE != 0) {  // the file gave the length
        UsageError(request, L"%ls", Text(TEXT_ERASE_WHOLE_SECTORS));
        result = EXIT_USAGE;
    } else if (FlashPartUsable(request, opening.chip) &&
               (!request.erase || EraseAndSay(opening.chip, RangeGiven(request) ? request.offset : 0,
                                              RangeGiven(request) ? size : FLASH_SIZE))) {
        // --erase as 擦除FLASH does (protection cleared), else programming only, as 写FLASH.
        result = ProgramAndSay(opening.chip, request.offset, image, size);
    }
    free(image);
    return result;
}

bool FlashFileFits(const Request &request)
{
    DWORD size = 0;
    UCHAR *image = LoadRangeImageOrSay(request, FLASH_SIZE, MessageOf(TEXT_FLASH_TOO_LARGE), &size);
    const bool fits = image != NULL;
    free(image);
    return fits;
}

int RunFlashVerify(const Request &request, const ChipOpening &opening)
{
    DWORD size = 0;
    UCHAR *image = LoadRangeImageOrSay(request, FLASH_SIZE, MessageOf(TEXT_FLASH_TOO_LARGE), &size);
    JsonFile(request.file, size);
    if (!image)
        return EXIT_FAILED;
    JsonRange(request, size, 4);
    StartProgress(Text(TEXT_FLASH_VERIFY_PROGRESS));
    ByteDifference difference = {};
    FlashVerifyOutcome outcome = VerifyFlash(opening.chip, request.offset, image, size, &difference, ShowProgress);
    EndProgress();
    free(image);
    std::wstring text = FlashVerifyText(outcome, difference);
    if (outcome == FLASH_SAME) {
        PrintNote("%ls", text.c_str());
        return EXIT_DONE;
    }
    SayFailure(FlashVerifyTextId(outcome), text, outcome == FLASH_DIFFERENT, difference);
    return EXIT_FAILED;
}
