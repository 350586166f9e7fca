// Writing to stdout and stderr. Every text is UTF-16 here: the
// catalogue's texts as the resources hold them, the arguments, paths and
// the system's texts as the system gave them. A console gets it as it is,
// so it shows right whatever code page the console was switched to and
// whatever the system's language; a redirected stream (a pipe, a file)
// gets the same bytes on every system: code page 936, which is what a
// batch file on a Chinese system reads back ('?' for a character code page
// 936 lacks), or after --utf8 the whole text in UTF-8. Nothing is cut: a
// text is as long as it needs to be.
#include <stdarg.h>

#include "cli/cli.h"
#include "core/format.h"

static bool IsConsole(HANDLE stream)
{
    DWORD mode = 0;
    return GetConsoleMode(stream, &mode) != FALSE;
}

static bool g_utf8Output;

// What a batch file on a Chinese system reads back from a pipe or a file.
#define REDIRECTED_CODE_PAGE 936

void UseUtf8Output(void) { g_utf8Output = true; }

// The text in the stream's bytes: code page 936 with '?' for what it
// lacks (never a look-alike the system might choose), or UTF-8.
static std::string StreamBytes(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    UINT codePage = g_utf8Output ? CP_UTF8 : REDIRECTED_CODE_PAGE;
    DWORD flags = g_utf8Output ? 0 : WC_NO_BEST_FIT_CHARS;
    int size = WideCharToMultiByte(codePage, flags, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    std::string bytes(size > 0 ? (size_t)size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, flags, text.data(), (int)text.size(), &bytes[0], size, NULL, NULL);
    return bytes;
}

// A console takes a long text in parts; a part never ends inside a
// surrogate pair.
#define CONSOLE_PART 8192

// The one way text reaches stdout and stderr.
static void WriteWide(DWORD which, const std::wstring &text)
{
    HANDLE stream = GetStdHandle(which);
    if (stream == NULL || stream == INVALID_HANDLE_VALUE)
        return;
    if (IsConsole(stream)) {
        for (size_t at = 0; at < text.size();) {
            size_t part = text.size() - at < CONSOLE_PART ? text.size() - at : CONSOLE_PART;
            if (at + part < text.size() && IS_HIGH_SURROGATE(text[at + part - 1]))
                --part;
            DWORD written = 0;
            if (!WriteConsoleW(stream, text.data() + at, (DWORD)part, &written, NULL) || written == 0)
                return;
            at += written;
        }
        return;
    }
    std::string bytes = StreamBytes(text);
    for (size_t at = 0; at < bytes.size();) {
        DWORD written = 0;
        if (!WriteFile(stream, bytes.data() + at, (DWORD)(bytes.size() - at), &written, NULL) || written == 0)
            return;
        at += written;
    }
}

// The text and CR LF, as the system's own tools end their lines.
static void WriteLine(DWORD which, const std::wstring &text) { WriteWide(which, text + L"\r\n"); }

OutputMode g_outputMode = OUTPUT_TEXT;

// The value asked for is printed with -q too.
void PrintResult(const char *format, ...)
{
    if (g_outputMode == OUTPUT_JSON)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = WideFormatList(format, arguments);
    va_end(arguments);
    WriteLine(STD_OUTPUT_HANDLE, text);
}

void PrintNote(const char *format, ...)
{
    if (g_outputMode != OUTPUT_TEXT)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = WideFormatList(format, arguments);
    va_end(arguments);
    WriteLine(STD_ERROR_HANDLE, text);
}

// The errors said, for the JSON object's "error", each after a "; ", and
// the code of the first one that carried one, for its "code".
static std::wstring g_errors;
static std::string g_code;

// A word (a run of characters without a blank) longer than this is cut
// in a message to its start and its length: a message stays a line a
// person reads, whatever path or line it repeats.
#define LONGEST_WORD_SHOWN 300
#define CUT_WORD_KEPT 100

static std::wstring CutLongWords(const std::wstring &text)
{
    std::wstring cut;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find(L' ', at);
        if (end == std::wstring::npos)
            end = text.size();
        if (end - at > LONGEST_WORD_SHOWN)
            cut += text.substr(at, CUT_WORD_KEPT) + Format(Text(TEXT_WORD_CUT), (unsigned long)(end - at));
        else
            cut += text.substr(at, end - at);
        if (end < text.size())
            cut += L' ';
        at = end + 1;
    }
    return cut;
}

static bool IsInvisible(WCHAR c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0xA0 || c == 0xAD || c == 0xFEFF ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) || (c >= 0x2060 && c <= 0x2064) ||
           c == 0x3000;
}

std::wstring ShowInvisible(const std::wstring &text)
{
    std::wstring shown;
    for (WCHAR c : text)
        shown += IsInvisible(c) ? WideFormat("<U+%04X>", (unsigned)c) : std::wstring(1, c);
    return shown;
}

void PrintAside(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = WideFormatList(format, arguments);
    va_end(arguments);
    WriteLine(STD_ERROR_HANDLE, CutLongWords(text));
}

// Keeps the error for the JSON object, after saying it when `say`.
static void KeepError(bool say, const std::wstring &said, const char *code)
{
    const std::wstring text = CutLongWords(said);
    if (say)
        WriteLine(STD_ERROR_HANDLE, text);
    if (!g_errors.empty())
        g_errors += L"; ";
    g_errors += text;
    if (g_code.empty())
        g_code = code;
}

// Says (when `say`) and keeps the formatted text, with `code`.
static void KeepFormatted(bool say, const char *code, const char *format, va_list arguments)
{
    KeepError(say, WideFormatList(format, arguments), code);
}

static void KeepFormatted(bool say, const char *code, const WCHAR *format, va_list arguments)
{
    KeepError(say, FormatList(format, arguments), code);
}

void PrintMessage(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    KeepFormatted(true, "", format, arguments);
    va_end(arguments);
}

void PrintMessage(const WCHAR *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    KeepFormatted(true, "", format, arguments);
    va_end(arguments);
}

void PrintMessage(TextId id, ...)
{
    va_list arguments;
    va_start(arguments, id);
    KeepFormatted(true, TextCode(id), Text(id), arguments);
    va_end(arguments);
}

void PrintFailure(TextId id, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    KeepFormatted(true, TextCode(id), format, arguments);
    va_end(arguments);
}

void RecordFailure(TextId id, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    KeepFormatted(false, TextCode(id), format, arguments);
    va_end(arguments);
}

void KeepFailure(const std::string &code, const std::wstring &text) { KeepError(false, text, code.c_str()); }

Message MessageOf(TextId id, ...)
{
    va_list arguments;
    va_start(arguments, id);
    Message message = {id, FormatList(Text(id), arguments)};
    va_end(arguments);
    return message;
}

// The JSON object of the command: its fields as they were added, each
// after a comma, in printable ASCII.
static std::string g_fields;
// "\"line\":N," before the fields of a run file's command.
static std::string g_lineField;

void SetJsonLine(int line) { g_lineField = line > 0 ? Format("\"line\":%d,", line) : std::string(); }

void StartOutcome(void)
{
    g_errors.clear();
    g_code.clear();
    g_fields.clear();
}

const std::wstring &ErrorsSaid(void) { return g_errors; }

const std::string &CodeSaid(void) { return g_code; }

// The failure's code: every usage error's is "usage", whatever its text;
// a failure said without a code of its own is the command's failure.
static const char *FailureCode(int exitCode)
{
    if (exitCode == EXIT_USAGE)
        return TextCode(TEXT_USAGE_ERROR);
    return g_code.empty() ? TextCode(TEXT_RUN_STOPPED) : g_code.c_str();
}

std::string JsonQuoted(const std::wstring &text)
{
    std::string quoted = "\"";
    for (WCHAR c : text) {
        if (c == L'"' || c == L'\\') {
            quoted += '\\';
            quoted += (char)c;
        } else if (c >= 0x20 && c < 0x7F) {
            quoted += (char)c;
        } else {
            quoted += Format("\\u%04x", (unsigned)c);
        }
    }
    return quoted + '"';
}

void JsonString(const char *key, const char *format, ...)
{
    if (g_outputMode != OUTPUT_JSON)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = WideFormatList(format, arguments);
    va_end(arguments);
    g_fields += Format(",\"%s\":", key) + JsonQuoted(text);
}

void JsonNumber(const char *key, double number)
{
    if (g_outputMode == OUTPUT_JSON)
        g_fields += Format(",\"%s\":%.15g", key, number);
}

void JsonBool(const char *key, bool value)
{
    if (g_outputMode == OUTPUT_JSON)
        g_fields += Format(",\"%s\":%s", key, value ? "true" : "false");
}

void JsonRaw(const char *key, const std::string &json)
{
    if (g_outputMode == OUTPUT_JSON)
        g_fields += Format(",\"%s\":", key) + json;
}

void PrintJsonObject(const char *command, long chip, int exitCode, double seconds)
{
    if (g_outputMode != OUTPUT_JSON)
        return;
    std::string object = "{" + g_lineField +
                         Format("\"command\":%s,\"chip\":%s,\"ok\":%s",
                                command ? JsonQuoted(WideFromUtf8(command)).c_str() : "null",
                                chip >= 0 ? Format("%ld", chip).c_str() : "null", exitCode == EXIT_DONE ? "true" : "false") +
                         g_fields;
    if (seconds >= 0)
        object += Format(",\"seconds\":%.2f", seconds);
    if (exitCode != EXIT_DONE)
        object += ",\"error\":" + JsonQuoted(g_errors) + Format(",\"code\":\"%s\",\"exit\":%d", FailureCode(exitCode), exitCode);
    object += "}";
    WriteLine(STD_OUTPUT_HANDLE, WideFromUtf8(object.c_str(), (int)object.size()));  // ASCII
}

static const WCHAR *g_progressLabel;
static bool g_progressShown;

void StartProgress(const WCHAR *label)
{
    // Only for a person at a console, and not with -q or --json.
    g_progressLabel = g_outputMode == OUTPUT_TEXT && IsConsole(GetStdHandle(STD_ERROR_HANDLE)) ? label : NULL;
    g_progressShown = false;
}

void ShowProgress(ULONG done, ULONG total)
{
    if (!g_progressLabel || total == 0)
        return;
    WriteWide(STD_ERROR_HANDLE, Format(L"\r%ls %3lu%%", g_progressLabel,
                                           (unsigned long)((unsigned long long)done * 100 / total)));
    g_progressShown = true;
}

void EndProgress(void)
{
    if (g_progressShown)
        WriteWide(STD_ERROR_HANDLE, L"\r\n");
    g_progressLabel = NULL;
    g_progressShown = false;
}
