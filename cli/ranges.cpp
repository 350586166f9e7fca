// --offset and --length: the range of the flash or the EEPROM a command
// reads, writes or compares, so that programs each working on a block of
// their own on one board leave each other's blocks alone.
#include <stdlib.h>

#include "cli/cli.h"
#include "core/format.h"

bool RangeGiven(const Request &request) { return request.offsetText || request.lengthText; }

bool ParseRange(Request &request, ULONG partSize)
{
    request.offset = 0;
    if (request.offsetText && !ParseHexArgument(request, request.offsetText, Text(TEXT_ARGUMENT_OFFSET), partSize - 1, &request.offset))
        return false;
    request.lengthGiven = request.lengthText != NULL;
    request.length = partSize - request.offset;
    if (!request.lengthGiven)
        return true;
    if (!ParseHexArgument(request, request.lengthText, Text(TEXT_ARGUMENT_LENGTH), partSize, &request.length))
        return false;
    if (request.length == 0)
        return UsageError(request, L"%ls", Text(TEXT_ZERO_LENGTH));
    if (request.length > partSize - request.offset)
        return UsageError(request, Text(TEXT_RANGE_PAST_END), request.offset, request.length, partSize);
    return true;
}

UCHAR *LoadRangeImageOrSay(const Request &request, ULONG partSize, const Message &tooLarge, DWORD *size)
{
    if (!RangeGiven(request))
        return LoadImageOrSay(request.file, partSize, tooLarge, size);
    // A file of another size than the range asked for is the wrong file or
    // the wrong range: nothing of it is written or compared.
    const Message wrong = request.lengthGiven ? MessageOf(TEXT_FILE_NOT_LENGTH, request.length)
                                              : MessageOf(TEXT_FILE_PAST_RANGE, request.offset, request.length);
    UCHAR *image = LoadImageOrSay(request.file, request.length, wrong, size);
    if (image && request.lengthGiven && *size != request.length) {
        SayFileFailure(wrong, request.file, NO_ERROR);
        free(image);
        return NULL;
    }
    return image;
}

void JsonRange(const Request &request, ULONG length, int digits)
{
    if (!RangeGiven(request))
        return;
    JsonString("offset", "%0*lX", digits, request.offset);
    JsonString("length", "%0*lX", digits, length);
}
