// io read/write and config read/write: one port or configuration byte.
// Values print in their natural order, most significant digit first.
#include <string.h>

#include "cli/cli.h"
#include "device/device_state.h"
#include "device/qz573dll.h"

bool ParseIoAccess(Request &request)
{
    request.bytes = 1;
    if (request.width) {
        if (strcmp(request.width, "1") == 0 || strcmp(request.width, "2") == 0 ||
            strcmp(request.width, "4") == 0)
            request.bytes = (ULONG)(request.width[0] - '0');
        else
            return UsageError(request, "宽度应为1、2或4: %s", request.width);
    }
    if (!ParseHexArgument(request, request.positional[0], "地址", 0xFFFF, &request.address))
        return false;
    // Checked on the address as given, offset or absolute, as the main window does.
    if (request.bytes == 2 && request.address % 2 != 0)
        return UsageError(request, TEXT_WORD_ADDRESS);
    if (request.bytes == 4 && request.address % 4 != 0)
        return UsageError(request, TEXT_DWORD_ADDRESS);
    if (request.positionalCount < 2)
        return true;
    ULONG largest = request.bytes == 1 ? 0xFF : request.bytes == 2 ? 0xFFFF : 0xFFFFFFFF;
    return ParseHexArgument(request, request.positional[1], "数据", largest, &request.value);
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
    *port = g_ioBase + request.address;  // a 32-bit sum, never cut to 16 bits
    return true;
}

int RunIoRead(const Request &request, const ChipOpening &opening)
{
    ULONG port = 0;
    if (!PortOf(request, opening, &port))
        return EXIT_FAILED;
    BOOL ok;
    ULONG value = 0;
    if (request.bytes == 1) {
        UCHAR byte = 0;
        ok = QZ573mReadIoByte(g_deviceIndex, port, &byte);
        value = byte;
    } else if (request.bytes == 2) {
        USHORT word = 0;
        ok = QZ573mReadIoWord(g_deviceIndex, port, &word);
        value = word;
    } else {
        ok = QZ573mReadIoDword(g_deviceIndex, port, &value);
    }
    if (!ok) {
        PrintMessage(TEXT_READ_FAILED);
        return EXIT_FAILED;
    }
    PrintResult("%0*lX", (int)request.bytes * 2, value);
    return EXIT_DONE;
}

int RunIoWrite(const Request &request, const ChipOpening &opening)
{
    ULONG port = 0;
    if (!PortOf(request, opening, &port))
        return EXIT_FAILED;
    BOOL ok;
    if (request.bytes == 1)
        ok = QZ573mWriteIoByte(g_deviceIndex, port, (UCHAR)request.value);
    else if (request.bytes == 2)
        ok = QZ573mWriteIoWord(g_deviceIndex, port, (USHORT)request.value);
    else
        ok = QZ573mWriteIoDword(g_deviceIndex, port, request.value);
    return SayWriteOutcome(ok);
}

bool ParseConfigAccess(Request &request)
{
    if (!ParseHexArgument(request, request.positional[0], "地址", 0xFF, &request.address))
        return false;
    return request.positionalCount < 2 ||
           ParseHexArgument(request, request.positional[1], "数据", 0xFF, &request.value);
}

int RunConfigRead(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    UCHAR value = 0;
    if (!QZ573mReadConfig(g_deviceIndex, request.address, &value)) {
        PrintMessage(TEXT_READ_FAILED);
        return EXIT_FAILED;
    }
    PrintResult("%02X", value);
    return EXIT_DONE;
}

int RunConfigWrite(const Request &request, const ChipOpening &opening)
{
    (void)opening;
    return SayWriteOutcome(QZ573mWriteConfig(g_deviceIndex, request.address, (UCHAR)request.value));
}
