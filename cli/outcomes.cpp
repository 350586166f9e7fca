// What several commands say alike: a done or failed text, the byte panels'
// write outcome, and the image files' failures with the file's name and
// the system's reason.
#include <ctype.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cli/cli.h"
#include "core/text_936.h"

#define LINE_TEXT_SIZE 256

int SayOutcome(bool done, const char *doneText, const char *failedText)
{
    if (done)
        PrintNote("%s", doneText);
    else
        PrintMessage("%s", failedText);
    return done ? EXIT_DONE : EXIT_FAILED;
}

int SayWriteOutcome(bool written) { return SayOutcome(written, TEXT_WRITE_DONE, TEXT_WRITE_FAILED); }

bool IsStandardStream(const char *file) { return strcmp(file, "-") == 0; }

void SayFileFailure(const char *text, const char *file, DWORD error)
{
    // The system's text in UTF-16, said in the program's code page 936
    // whatever the system's own is.
    WCHAR wide[256] = L"";
    if (error != NO_ERROR)
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, error, 0, wide,
                       ARRAYSIZE(wide), NULL);
    char reason[512];
    snprintf(reason, sizeof reason, "%s", Text936FromWide(wide).c_str());
    // The system's texts end in CR LF.
    size_t length = strlen(reason);
    while (length > 0 && (reason[length - 1] == '\r' || reason[length - 1] == '\n' || reason[length - 1] == ' '))
        reason[--length] = '\0';
    if (length > 0)
        PrintMessage("%s: %s: %s", text, file, reason);
    else
        PrintMessage("%s: %s", text, file);
}

// Standard input to its end, at most `largest` bytes; the buffer, or null
// after the failure was said.
static UCHAR *ReadStandardInput(DWORD largest, const char *tooLarge, DWORD *size)
{
    UCHAR *bytes = (UCHAR *)malloc((size_t)largest + 1);
    if (!bytes) {
        PrintMessage("%s", ImageLoadText(IMAGE_NO_MEMORY, tooLarge));
        return NULL;
    }
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    *size = 0;
    DWORD got = 0;
    BOOL read = TRUE;
    // One byte past the largest tells a stream too long; a pipe ends broken.
    while (*size <= largest && (read = ReadFile(input, bytes + *size, largest + 1 - *size, &got, NULL)) && got > 0)
        *size += got;
    DWORD error = read ? NO_ERROR : GetLastError();
    if (*size > largest) {
        SayFileFailure(tooLarge, "-", NO_ERROR);
    } else if (error != NO_ERROR && error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) {
        SayFileFailure(ImageLoadText(IMAGE_READ_FAILED, tooLarge), "-", error);
    } else {
        return bytes;
    }
    free(bytes);
    return NULL;
}

UCHAR *LoadImageOrSay(const char *file, DWORD largest, const char *tooLarge, DWORD *size)
{
    UCHAR *image = NULL;
    if (IsStandardStream(file)) {
        image = ReadStandardInput(largest, tooLarge, size);
    } else if (!PathFits(FileArgument(file).c_str())) {
        SayFileFailure(TEXT_PATH_TOO_LONG, file, NO_ERROR);
        return NULL;
    } else {
        ImageLoadOutcome outcome = LoadImageFile(FileArgument(file).c_str(), largest, &image, size);
        if (outcome != IMAGE_LOADED)  // the system's reason, or none for the file's own
            SayFileFailure(ImageLoadText(outcome, tooLarge), file, GetLastError());
    }
    // An empty image would leave the part as it is and still be "done".
    if (image && *size == 0) {
        SayFileFailure("文件为空", file, NO_ERROR);
        free(image);
        image = NULL;
    }
    return image;
}

bool SaveTargetUsableOrSay(const char *file)
{
    ImageSaveOutcome refusal;
    if (IsStandardStream(file) || ImageTargetUsable(FileArgument(file).c_str(), &refusal))
        return true;
    SayFileFailure(ImageSaveText(refusal), file, refusal == IMAGE_SAVE_FAILED ? GetLastError() : NO_ERROR);
    return false;
}

bool SaveImageOrSay(const char *file, const UCHAR *bytes, DWORD size)
{
    if (IsStandardStream(file)) {
        DWORD written = 0;
        if (WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, size, &written, NULL) && written == size)
            return true;
        SayFileFailure(TEXT_FILE_WRITE_FAILED, file, GetLastError());
        return false;
    }
    if (!SaveTargetUsableOrSay(file))
        return false;
    ImageSaveOutcome outcome = SaveImageFile(FileArgument(file).c_str(), bytes, size);
    if (outcome == IMAGE_SAVED)
        return true;
    SayFileFailure(ImageSaveText(outcome), file, outcome == IMAGE_SAVE_FAILED ? GetLastError() : NO_ERROR);
    return false;
}

void PrintByteTable(const UCHAR *bytes, ULONG first, ULONG count, bool withText)
{
    PrintResult(withText ? "     0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F    0123456789ABCDEF"
                         : "     0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F");
    const ULONG end = first + count;
    for (ULONG row = first & ~0xFUL; row < end; row += 16) {
        char line[128], text[17];
        int length = snprintf(line, sizeof line, "%02lX:", row);
        for (ULONG cell = row; cell < row + 16; ++cell) {
            const bool shown = cell >= first && cell < end;
            const UCHAR byte = shown ? bytes[cell - first] : ' ';
            length += shown ? snprintf(line + length, sizeof line - (size_t)length, " %02X", byte)
                            : snprintf(line + length, sizeof line - (size_t)length, "   ");
            text[cell - row] = byte >= 0x20 && byte <= 0x7E ? (char)byte : '.';
        }
        text[16] = '\0';
        if (withText)
            snprintf(line + length, sizeof line - (size_t)length, "    %s", text);
        PrintResult("%s", line);
    }
    char data[2 * 256 + 1];
    for (ULONG i = 0; i < count && i < 256; ++i)
        snprintf(data + 2 * i, 3, "%02X", bytes[i]);
    data[2 * (count < 256 ? count : 256)] = '\0';
    JsonString("data", "%s", data);
}

void ShowNamed(const char *label, const char *format, ...)
{
    char value[LINE_TEXT_SIZE], key[32];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(value, sizeof value, format, arguments);
    va_end(arguments);
    size_t i = 0;
    for (; label[i] && i + 1 < sizeof key; ++i)
        key[i] = (char)tolower((unsigned char)label[i]);
    key[i] = '\0';
    PrintResult("%s %s", label, value);
    JsonString(key, "%s", value);
}

void ShowIdentity(const BusIdentity &identity)
{
    ShowNamed("VID", "%04X", identity.vendor);
    ShowNamed("DID", "%04X", identity.device);
    ShowNamed("RID", "%02X", identity.revision);
    ShowNamed("SVID", "%04X", identity.subsystemVendor);
    ShowNamed("SID", "%04X", identity.subsystem);
}

void ShowIdentityInJson(const BusIdentity &identity)
{
    JsonString("vid", "%04X", identity.vendor);
    JsonString("did", "%04X", identity.device);
    JsonString("rid", "%02X", identity.revision);
    JsonString("svid", "%04X", identity.subsystemVendor);
    JsonString("sid", "%04X", identity.subsystem);
}

void JsonDifference(const ByteDifference &difference, int digits)
{
    JsonString("first", "%0*lX", digits, difference.first);
    JsonString("expected", "%02X", difference.expected);
    JsonString("found", "%02X", difference.found);
    JsonNumber("differing", difference.differing);
}
