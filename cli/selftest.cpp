// selftest: is the board good? Each check on a line of its own (PASS, FAIL
// or SKIP with the reason); no memory is changed. Exit 0 only when no
// check failed. In JSON each check carries a code whatever the language:
// "passed", or the code of the reason it failed or was skipped.
#include <string.h>

#include "cli/cli.h"
#include "core/format.h"
#include "core/interrupt.h"
#include "core/texts.h"

struct Selftest {
    int failed = 0;
    Message reason = {TEXT_CHECK_PASSED, L""};  // why the check fails
    std::string expected;  // what a failed check compared, when it did
    std::string found;
    std::string checks;  // the JSON array's objects so far
};

// The check's JSON object, after those before it.
static void AddCheck(Selftest &test, const char *check, const char *result, const Message &outcome)
{
    const bool failed = strcmp(result, "FAIL") == 0;
    if (!test.checks.empty())
        test.checks += ',';
    test.checks += Format("{\"name\":\"%s\",\"ok\":%s,\"code\":\"%s\"", check, failed ? "false" : "true",
                          TextCode(outcome.id));
    if (!outcome.text.empty())
        test.checks += Format("%s,\"reason\":", strcmp(result, "SKIP") == 0 ? ",\"skipped\":true" : "") +
                       JsonQuoted(outcome.text);
    if (!test.expected.empty() && failed)
        test.checks += Format(",\"expected\":\"%s\",\"found\":\"%s\"", test.expected.c_str(), test.found.c_str());
    test.checks += '}';
    test.expected.clear();
    test.found.clear();
}

static void Report(Selftest &test, const char *check, bool passed)
{
    if (passed) {
        PrintResult("PASS %s", check);
        AddCheck(test, check, "PASS", {TEXT_CHECK_PASSED, L""});
        return;
    }
    const WCHAR *reason = test.reason.text.c_str();
    PrintResult("FAIL %s: %ls", check, reason);
    RecordFailure(test.reason.id, "%s: %ls", check, reason);
    if (g_outputMode == OUTPUT_JSON)  // stdout has the object only
        PrintAside("FAIL %s: %ls", check, reason);
    AddCheck(test, check, "FAIL", test.reason);
    ++test.failed;
}

static void Skip(Selftest &test, const char *check, const Message &reason)
{
    PrintResult("SKIP %s: %ls", check, reason.text.c_str());
    AddCheck(test, check, "SKIP", reason);
}

// What a failed comparison expected and found, for the JSON object.
static void Compared(Selftest &test, const std::string &expected, const std::string &found)
{
    test.expected = expected;
    test.found = found;
}

// The header answers: a vendor id, BAR0 decoding the I/O base as an I/O
// BAR, and the interrupt line the library reports.
static bool CheckConfig(Selftest &test, const ChipOpening &opening, BusIdentity *header)
{
    const Chip &chip = opening.chip;
    ULONG bar0 = 0, line = 0;
    // The reads stop at the first that fails. In the PCI header 0x3C is the interrupt line byte
    // and 0x10 the 32-bit BAR0.
    bool read = ReadHeaderIdentity(chip, header) && ReadConfigBytes(chip, 0x3C, 1, &line) &&
                ReadConfigBytes(chip, 0x10, 4, &bar0);
    // The first matching reason wins, so later tests can rely on earlier ones: the base is
    // compared only once it is known. A vendor of FFFF is what PCI reads give when no device
    // answers. Bit 0 of a BAR marks I/O space, so a base of D000 must read back as D001.
    if (!read)
        test.reason = MessageOf(TEXT_READ_FAILED);
    else if (header->vendor == 0xFFFF)
        test.reason = MessageOf(TEXT_NO_VENDOR);
    else if (!chip.ioBaseKnown)
        test.reason = MessageOf(TEXT_NO_IO_BASE);
    else if (bar0 != (chip.ioBase | 1))
        test.reason = MessageOf(TEXT_BAR0_MISMATCH, bar0, chip.ioBase);
    else if (!opening.lineKnown)
        test.reason = MessageOf(TEXT_NO_INT_LINE);
    else if (line != opening.line)
        test.reason = MessageOf(TEXT_LINE_MISMATCH, line, opening.line);
    else
        return true;
    return false;
}

static bool SameIds(Selftest &test, const char *name, unsigned image, unsigned header, int digits)
{
    if (image == header)
        return true;
    // The digits pad both values alike: 0x5 with 4 digits shows as 0005.
    test.reason = MessageOf(TEXT_IDENTITY_MISMATCH, name, digits, image, digits, header);
    Compared(test, Format("%0*X", digits, image), Format("%0*X", digits, header));
    return false;
}

static void CheckIdentity(Selftest &test, const UCHAR *cells, const BusIdentity &header)
{
    // Without its mark the chip loads its default identity: no image was
    // burned, or a burn did not end.
    if (cells[0] != IDENTITY_IMAGE_MARK) {
        test.reason = MessageOf(TEXT_NO_IDENTITY_IMAGE);
        Report(test, "identity", false);
        return;
    }
    BusIdentity image = IdentityFromImage(cells);
    // The chain ends at the first mismatch, so the reason and the compared pair belong to that one
    // id, and ids after it go unchecked.
    Report(test, "identity",
           SameIds(test, "VID", image.vendor, header.vendor, 4) &&
               SameIds(test, "DID", image.device, header.device, 4) &&
               SameIds(test, "RID", image.revision, header.revision, 2) &&
               SameIds(test, "SVID", image.subsystemVendor, header.subsystemVendor, 4) &&
               SameIds(test, "SID", image.subsystem, header.subsystem, 4));
}

static bool CheckFlash(Selftest &test, const Chip &chip)
{
    UCHAR answer[4];
    const FlashAnswer answered = AskFlashId(chip, answer);
    if (answered == FLASH_ANSWER_25VF512)
        return true;
    const std::string found = Format("%02X %02X %02X %02X", answer[0], answer[1], answer[2], answer[3]);
    if (answered == FLASH_ANSWER_OTHER)
        test.reason = MessageOf(TEXT_OTHER_FLASH_PART, found.c_str());
    else if (answer[0] == 0xFF)  // undriven lines
        test.reason = {TEXT_NO_FLASH, Text(TEXT_NO_FLASH) + Format(L" (%s)", found.c_str())};
    else
        test.reason = MessageOf(TEXT_NO_FLASH);
    if (answered == FLASH_ANSWER_OTHER || answer[0] == 0xFF)
        Compared(test, "BF 48 BF 48", found);
    return false;
}

static bool CheckInterrupt(Selftest &test, const ChipOpening &opening)
{
    if (!opening.chip.ioBaseKnown) {
        test.reason = MessageOf(TEXT_NO_IO_BASE);
        return false;
    }
    if (!opening.routineSet) {
        test.reason = MessageOf(TEXT_NO_ROUTINE);
        return false;
    }
    PulseCount count = CountPulseInterrupts(opening.chip, 1);
    const LONG arrived = count.arrived;
    const bool registerFailed = count.registerFailed;
    if (arrived == 1 && !registerFailed)
        return true;
    if (arrived != 1)
        Compared(test, "1", Format("%u", (unsigned)arrived));
    if (registerFailed)
        test.reason = MessageOf(TEXT_GP0_ACCESS_FAILED);
    else if (arrived == 0)
        test.reason = MessageOf(TEXT_INT_WIRING);
    else
        test.reason = MessageOf(TEXT_TOO_MANY_INTERRUPTS, 1ul, arrived);
    return false;
}

// The brackets are added only here, so the string can grow by appending.
static std::string Checks(const Selftest &test) { return "[" + test.checks + "]"; }

int RunSelftest(const Request &request, const ChipOpening &opening)
{
    // Must list the names reported below, in the same order, so that the JSON array has the same
    // checks whether or not the chip opened.
    static const char *const kAfterOpen[] = {"config", "eeprom", "identity", "flash", "interrupt"};
    LibraryDescription library;
    DescribeLibrary(&library);
    PrintLibraryLine(library);
    Selftest test;
    if (!opening.opened) {
        test.reason = MessageOf(TEXT_OPEN_FAILED, (int)request.device);
        Report(test, "open", false);
        for (const char *check : kAfterOpen)
            Skip(test, check, MessageOf(TEXT_NOT_OPEN, (int)request.device));
        JsonRaw("checks", Checks(test));
        return EXIT_FAILED;
    }
    Report(test, "open", true);

    BusIdentity header = {};
    bool headerRead = CheckConfig(test, opening, &header);
    Report(test, "config", headerRead);

    // Left unset until the read succeeds, which is why identity is skipped when it fails.
    UCHAR cells[EEPROM_SIZE];
    bool eepromRead = ReadEepromCells(opening.chip, 0, cells, EEPROM_SIZE, NULL);
    if (!eepromRead)
        test.reason = MessageOf(TEXT_EEPROM_READ_FAILED);
    Report(test, "eeprom", eepromRead);
    if (!eepromRead)
        Skip(test, "identity", MessageOf(TEXT_SKIP_EEPROM_FAILED));
    else if (!headerRead)
        Skip(test, "identity", MessageOf(TEXT_SKIP_CONFIG_FAILED));
    else
        CheckIdentity(test, cells, header);

    // The check runs as an argument, before Report's body reads the reason it left. Flash and
    // interrupt are tried whatever failed before them.
    Report(test, "flash", CheckFlash(test, opening.chip));
    Report(test, "interrupt", CheckInterrupt(test, opening));
    JsonRaw("checks", Checks(test));
    return test.failed ? EXIT_FAILED : EXIT_DONE;
}
