// info and interrupt: what the open found out with the configuration
// header's ids, and the GP0 pulse counted through the interrupt routine.
#include "cli/cli.h"
#include "core/interrupt.h"
#include "core/texts.h"

static bool ReadConfigWord(const Chip &chip, ULONG offset, USHORT *value)
{
    ULONG word = 0;
    if (!ReadConfigBytes(chip, offset, 2, &word))
        return false;
    *value = (USHORT)word;
    return true;
}

bool ReadHeaderIdentity(const Chip &chip, BusIdentity *identity)
{
    ULONG revision = 0;
    bool read = ReadConfigWord(chip, 0x00, &identity->vendor) && ReadConfigWord(chip, 0x02, &identity->device) &&
                ReadConfigBytes(chip, 0x08, 1, &revision) &&
                ReadConfigWord(chip, 0x2C, &identity->subsystemVendor) &&
                ReadConfigWord(chip, 0x2E, &identity->subsystem);
    identity->revision = (UCHAR)revision;
    return read;
}

int RunInfo(const Request &request, const ChipOpening &opening)
{
    (void)request;
    LibraryDescription library;
    DescribeLibrary(&library);
    ShowNamed("library", "%ls", library.path.c_str());
    if (library.version[0])
        ShowNamed("library_version", "%s", library.version);
    PrintResult("simulated_board %s", library.simulated ? "yes" : "no");
    JsonBool("simulated_board", library.simulated);
    // What the open could not find out was said then, and is left out here.
    if (opening.dllVersion != 0)
        ShowNamed("dll_version", "%08lX", opening.dllVersion);
    if (opening.driverVersion != 0)
        ShowNamed("driver_version", "%08lX", opening.driverVersion);
    if (opening.lineKnown)
        ShowNamed("irq_line", "%02lX", opening.line);
    if (opening.chip.ioBaseKnown)
        ShowNamed("io_base", "%04lX", opening.chip.ioBase);
    BusIdentity identity;
    if (!ReadHeaderIdentity(opening.chip, &identity)) {
        PrintMessage(TEXT_READ_FAILED);
        return EXIT_FAILED;
    }
    ShowIdentity(identity);
    return EXIT_DONE;
}

bool ParseInterruptCount(Request &request)
{
    request.count = 1;
    return request.positionalCount == 0 ||
           ParseDecimalArgument(request, request.positional[0], Text(TEXT_ARGUMENT_COUNT), 1, 10000, &request.count);
}

int RunInterrupt(const Request &request, const ChipOpening &opening)
{
    if (!RequireIoBase(opening))
        return EXIT_FAILED;
    if (!opening.routineSet)  // said at the open: no pulse is blamed on the wiring
        return EXIT_FAILED;
    PulseCount count = CountPulseInterrupts(opening.chip, request.count);
    const LONG arrived = count.arrived;
    PrintResult("%ld", arrived);
    JsonNumber("pulses", request.count);
    JsonNumber("interrupts", arrived);
    if (count.registerFailed) {  // whatever the count: a pulse or release may not have been made
        PrintMessage(TEXT_GP0_ACCESS_FAILED);
        return EXIT_FAILED;
    }
    if (count.lastLate) {  // the count is of the pulses made; the last one's is still to come
        PrintMessage(TEXT_INTERRUPT_LATE, count.pulsed, (unsigned long)INTERRUPT_WAIT_MS);
        return EXIT_FAILED;
    }
    if (arrived < (LONG)request.count) {
        PrintMessage(TEXT_INT_WIRING);
        return EXIT_FAILED;
    }
    if (arrived > (LONG)request.count) {  // the routine did not release the level
        PrintMessage(TEXT_TOO_MANY_INTERRUPTS, request.count, arrived);
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}
