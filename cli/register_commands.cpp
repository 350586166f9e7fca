// io read/write and config read/write: one port or configuration byte.
// Values print in their natural order, most significant digit first.
#include "cli/cli.h"
#include "core/texts.h"

// -w 1|2|4 into request.bytes, default 1; false after the usage error.
static bool ParseWidth(Request &request)
{
    request.bytes = 1;
    if (!request.width)
        return true;
    if (IsWord(request.width, "1") || IsWord(request.width, "2") || IsWord(request.width, "4")) {
        request.bytes = (ULONG)(request.width[0] - L'0');
        return true;
    }
    return UsageError(request, Text(TEXT_WIDTH), request.width);
}

// A word starts at an even address, a double word at a multiple of 4, as
// the main window asks; then VALUE of the width.
static bool ParseAlignedValue(Request &request)
{
    if (request.bytes == 2 && request.address % 2 != 0)
        return UsageError(request, Text(TEXT_WORD_ADDRESS));
    if (request.bytes == 4 && request.address % 4 != 0)
        return UsageError(request, Text(TEXT_DWORD_ADDRESS));
    if (request.positionalCount < 2)
        return true;
    ULONG largest = request.bytes == 1 ? 0xFF : request.bytes == 2 ? 0xFFFF : 0xFFFFFFFF;
    return ParseHexArgument(request, request.positional[1], ARGUMENT_DATA, largest, &request.value);
}

bool ParseIoAccess(Request &request)
{
    if (!ParseWidth(request))
        return false;
    // An offset stays in the chip's 256-port window, an absolute port in
    // the 64 KiB I/O space. Aligned as below, an access that starts in
    // either also ends in it.
    if (request.direct
            ? !ParseHexArgument(request, request.positional[0], Text(TEXT_ARGUMENT_ADDRESS), 0xFFFF, &request.address)
            : !ParseHexArgument(request, request.positional[0], Text(TEXT_ARGUMENT_OFFSET), IO_WINDOW_SIZE - 1,
                                &request.address))
        return false;
    // Checked on the address as given, offset or absolute, as the main window does.
    return ParseAlignedValue(request);
}

// The port: the offset from the chip's I/O base, or the address itself.
static bool PortOf(const Request &request, const ChipOpening &opening, ULONG *port)
{
    if (request.direct) {
        *port = request.address;
        return true;
    }
    if (!RequireIoBase(opening))
        return false;
    *port = opening.chip.ioBase + request.address;
    return true;
}

int RunIoRead(const Request &request, const ChipOpening &opening)
{
    ULONG port = 0;
    if (!PortOf(request, opening, &port))
        return EXIT_FAILED;
    ULONG value = 0;
    if (!ReadIoPort(opening.chip, port, request.bytes, &value)) {
        // Both texts, with a full-width mark or without, are the read's failure.
        PrintFailure(TEXT_READ_FAILED, "%ls", IoReadFailedText(request.bytes, request.direct));
        return EXIT_FAILED;
    }
    PrintResult("%0*lX", (int)request.bytes * 2, value);
    JsonString("port", "%04lX", port);
    JsonNumber("width", request.bytes);
    JsonString("value", "%0*lX", (int)request.bytes * 2, value);
    return EXIT_DONE;
}

int RunIoWrite(const Request &request, const ChipOpening &opening)
{
    ULONG port = 0;
    if (!PortOf(request, opening, &port))
        return EXIT_FAILED;
    bool written = WriteIoPort(opening.chip, port, request.bytes, request.value);
    JsonString("port", "%04lX", port);
    JsonNumber("width", request.bytes);
    JsonString("value", "%0*lX", (int)request.bytes * 2, request.value);
    return SayWriteOutcome(written);
}

bool ParseConfigAccess(Request &request)
{
    return ParseWidth(request) &&
           ParseHexArgument(request, request.positional[0], Text(TEXT_ARGUMENT_ADDRESS), 0xFF, &request.address) &&
           ParseAlignedValue(request);
}

// A word or double word of the configuration space is its bytes, lowest
// address least significant, each a call of its own.
int RunConfigRead(const Request &request, const ChipOpening &opening)
{
    ULONG value = 0;
    if (!ReadConfigBytes(opening.chip, request.address, request.bytes, &value)) {
        PrintMessage(TEXT_READ_FAILED);
        return EXIT_FAILED;
    }
    PrintResult("%0*lX", (int)request.bytes * 2, value);
    JsonString("address", "%02lX", request.address);
    JsonNumber("width", request.bytes);
    JsonString("value", "%0*lX", (int)request.bytes * 2, value);
    return EXIT_DONE;
}

int RunConfigWrite(const Request &request, const ChipOpening &opening)
{
    JsonString("address", "%02lX", request.address);
    JsonNumber("width", request.bytes);
    JsonString("value", "%0*lX", (int)request.bytes * 2, request.value);
    return SayWriteOutcome(WriteConfigBytes(opening.chip, request.address, request.bytes, request.value));
}

int RunConfigDump(const Request &request, const ChipOpening &opening)
{
    (void)request;
    UCHAR bytes[CONFIG_SPACE_SIZE];
    for (ULONG address = 0; address < CONFIG_SPACE_SIZE; ++address) {
        ULONG value = 0;
        if (!ReadConfigBytes(opening.chip, address, 1, &value)) {
            PrintMessage(TEXT_READ_FAILED);
            return EXIT_FAILED;
        }
        bytes[address] = (UCHAR)value;
    }
    PrintByteTable(bytes, 0, CONFIG_SPACE_SIZE, false);
    return EXIT_DONE;
}
