// What several commands say alike: a done or failed text, the byte panels'
// write outcome, and the image files' failures with the file's name and
// the system's reason.
#include <ctype.h>
#include <stdarg.h>
#include <stdlib.h>
#include <wchar.h>

#include "cli/cli.h"
#include "core/format.h"
#include "core/texts.h"

int SayOutcome(bool done, const char *key, TextId doneText, TextId failedText)
{
    JsonBool(key, done);
    if (done)
        PrintNote("%s", Text(doneText));
    else
        PrintMessage(failedText);
    return done ? EXIT_DONE : EXIT_FAILED;
}

int SayWriteOutcome(bool written) { return SayOutcome(written, "written", TEXT_WRITE_DONE, TEXT_WRITE_FAILED); }

bool IsStandardStream(const WCHAR *file) { return wcscmp(file, L"-") == 0; }

// The system's text for `error` in UTF-16, in the language of the face in
// use when the system has it there, else in the system's own; empty for
// NO_ERROR or an error it has no text for.
static std::wstring SystemReason(DWORD error)
{
    static const DWORD kFlags =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    WCHAR *text = NULL;
    if (error == NO_ERROR)
        return std::wstring();
    if (!FormatMessageW(kFlags, NULL, error, FaceLanguage(CurrentFace()), (WCHAR *)&text, 0, NULL) &&
        !FormatMessageW(kFlags, NULL, error, 0, (WCHAR *)&text, 0, NULL))
        return std::wstring();
    std::wstring reason = text;
    LocalFree(text);
    // The system's texts end in CR LF.
    while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n' || reason.back() == L' '))
        reason.pop_back();
    return reason;
}

void SayFileFailure(const Message &failure, const WCHAR *file, DWORD error)
{
    const char *text = failure.text.c_str();
    // A folder is refused by the system as access denied or as an invalid
    // folder name; what it is says more.
    if (error != NO_ERROR && !IsStandardStream(file) && NamesFolder(file)) {
        PrintFailure(failure.id, "%s: %ls: %s", text, file, Text(TEXT_IS_FOLDER));
        return;
    }
    std::wstring reason = SystemReason(error);
    if (!reason.empty())
        PrintFailure(failure.id, "%s: %ls: %ls", text, file, reason.c_str());
    else
        PrintFailure(failure.id, "%s: %ls", text, file);
}

// A loading's failure: the caller's text for a file too large.
static Message LoadFailure(ImageLoadOutcome outcome, const Message &tooLarge)
{
    return outcome == IMAGE_TOO_LARGE ? tooLarge : MessageOf(ImageLoadTextId(outcome));
}

// Standard input to its end, at most `largest` bytes; the buffer, or null
// after the failure was said.
static UCHAR *ReadStandardInput(DWORD largest, const Message &tooLarge, DWORD *size)
{
    UCHAR *bytes = (UCHAR *)malloc((size_t)largest + 1);
    if (!bytes) {
        PrintMessage(ImageLoadTextId(IMAGE_NO_MEMORY));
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
        *size = FILE_SIZE_UNKNOWN;  // only that it is larger
        SayFileFailure(tooLarge, L"-", NO_ERROR);
    } else if (error != NO_ERROR && error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) {
        SayFileFailure(LoadFailure(IMAGE_READ_FAILED, tooLarge), L"-", error);
    } else {
        return bytes;
    }
    free(bytes);
    return NULL;
}

UCHAR *LoadImageOrSay(const WCHAR *file, DWORD largest, const Message &tooLarge, DWORD *size)
{
    UCHAR *image = NULL;
    *size = FILE_SIZE_UNKNOWN;
    if (IsStandardStream(file)) {
        image = ReadStandardInput(largest, tooLarge, size);
    } else if (!PathFits(file)) {
        SayFileFailure(MessageOf(TEXT_PATH_TOO_LONG), file, NO_ERROR);
        return NULL;
    } else {
        ImageLoadOutcome outcome = LoadImageFile(file, largest, &image, size);
        DWORD error = GetLastError();  // taken before a text is looked up
        if (outcome != IMAGE_LOADED)  // the system's reason, or none for the file's own
            SayFileFailure(LoadFailure(outcome, tooLarge), file, error);
    }
    // An empty image would leave the part as it is and still be "done".
    if (image && *size == 0) {
        SayFileFailure(MessageOf(TEXT_FILE_EMPTY), file, NO_ERROR);
        free(image);
        image = NULL;
    }
    return image;
}

bool SaveTargetUsableOrSay(const WCHAR *file)
{
    ImageSaveOutcome refusal;
    if (IsStandardStream(file) || ImageTargetUsable(file, &refusal))
        return true;
    DWORD error = refusal == IMAGE_SAVE_FAILED ? GetLastError() : NO_ERROR;
    SayFileFailure(MessageOf(ImageSaveTextId(refusal)), file, error);
    return false;
}

bool SaveImageOrSay(const WCHAR *file, const UCHAR *bytes, DWORD size)
{
    if (IsStandardStream(file)) {
        DWORD written = 0;
        if (WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, size, &written, NULL) && written == size)
            return true;
        DWORD error = GetLastError();
        SayFileFailure(MessageOf(TEXT_FILE_WRITE_FAILED), file, error);
        return false;
    }
    if (!SaveTargetUsableOrSay(file))
        return false;
    ImageSaveOutcome outcome = SaveImageFile(file, bytes, size);
    if (outcome == IMAGE_SAVED)
        return true;
    DWORD error = outcome == IMAGE_SAVE_FAILED ? GetLastError() : NO_ERROR;
    SayFileFailure(MessageOf(ImageSaveTextId(outcome)), file, error);
    return false;
}

void PrintByteTable(const UCHAR *bytes, ULONG first, ULONG count, bool withText)
{
    PrintResult(withText ? "     0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F    0123456789ABCDEF"
                         : "     0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F");
    const ULONG end = first + count;
    for (ULONG row = first & ~0xFUL; row < end; row += 16) {
        std::string line = Format("%02lX:", row);
        std::string text;
        for (ULONG cell = row; cell < row + 16; ++cell) {
            const bool shown = cell >= first && cell < end;
            const UCHAR byte = shown ? bytes[cell - first] : ' ';
            line += shown ? Format(" %02X", byte) : std::string("   ");
            text += byte >= 0x20 && byte <= 0x7E ? (char)byte : '.';
        }
        if (withText)
            line += "    " + text;
        PrintResult("%s", line.c_str());
    }
    std::string data;
    for (ULONG i = 0; i < count; ++i)
        data += Format("%02X", bytes[i]);
    JsonString("data", "%s", data.c_str());
}

void JsonFile(const WCHAR *file, DWORD size)
{
    JsonString("file", "%ls", file);
    if (size == FILE_SIZE_UNKNOWN)
        JsonRaw("bytes", "null");
    else
        JsonNumber("bytes", size);
}

void ShowNamed(const char *label, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring value = WideFormatList(format, arguments);
    va_end(arguments);
    std::string key = label;
    for (char &c : key)
        c = (char)tolower((unsigned char)c);
    PrintResult("%s %ls", label, value.c_str());
    JsonString(key.c_str(), "%ls", value.c_str());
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
