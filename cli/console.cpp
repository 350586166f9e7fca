// Writing to stdout and stderr. The texts are code page 936 bytes, as the
// main window's are. A console gets them as UTF-16, converted from code
// page 936 itself, so it shows them right whatever code page it was
// switched to and whatever the system's language; a redirected stream (a
// pipe, a file) gets the same bytes on every system: code page 936 as they
// are, which is what a batch file on a Chinese system reads back, or UTF-8
// after --utf8.
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cli/cli.h"
#include "core/text_936.h"

#define LINE_SIZE 1024
#define JSON_SIZE 65536  // --help's texts as \u escapes take some 30 KB

static bool IsConsole(HANDLE stream)
{
    DWORD mode = 0;
    return GetConsoleMode(stream, &mode) != FALSE;
}

static bool g_utf8Output;

void UseUtf8Output(void) { g_utf8Output = true; }

static void WriteText(DWORD which, const char *text, int length)
{
    HANDLE stream = GetStdHandle(which);
    if (stream == NULL || stream == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    if (IsConsole(stream)) {
        std::wstring wide = WideFrom936(text, length);
        WriteConsoleW(stream, wide.data(), (DWORD)wide.size(), &written, NULL);
    } else if (g_utf8Output) {
        std::wstring wide = WideFrom936(text, length);
        int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), NULL, 0, NULL, NULL);
        std::string utf8(size > 0 ? size : 0, '\0');
        if (size > 0)
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), (int)wide.size(), &utf8[0], size, NULL, NULL);
        WriteFile(stream, utf8.data(), (DWORD)utf8.size(), &written, NULL);
    } else {
        WriteFile(stream, text, (DWORD)length, &written, NULL);
    }
}

// The text and CR LF, as the system's own tools end their lines.
static void WriteLineText(DWORD which, const char *text)
{
    char line[LINE_SIZE];
    int length = snprintf(line, sizeof line - 2, "%s", text);
    if (length > (int)sizeof line - 3)
        length = (int)sizeof line - 3;
    line[length++] = '\r';
    line[length++] = '\n';
    WriteText(which, line, length);
}

static void WriteLine(DWORD which, const char *format, va_list arguments)
{
    char text[LINE_SIZE];
    if (vsnprintf(text, sizeof text, format, arguments) >= 0)
        WriteLineText(which, text);
}

OutputMode g_outputMode = OUTPUT_TEXT;

// The value asked for is printed with -q too.
void PrintResult(const char *format, ...)
{
    if (g_outputMode == OUTPUT_JSON)
        return;
    va_list arguments;
    va_start(arguments, format);
    WriteLine(STD_OUTPUT_HANDLE, format, arguments);
    va_end(arguments);
}

void PrintNote(const char *format, ...)
{
    if (g_outputMode != OUTPUT_TEXT)
        return;
    va_list arguments;
    va_start(arguments, format);
    WriteLine(STD_ERROR_HANDLE, format, arguments);
    va_end(arguments);
}

// The errors said, for the JSON object's "error".
static char g_errors[LINE_SIZE];

// Keeps the error for the JSON object, after saying it when `say`.
static void KeepError(bool say, const char *format, va_list arguments)
{
    char text[LINE_SIZE];
    vsnprintf(text, sizeof text, format, arguments);
    if (say)
        WriteLineText(STD_ERROR_HANDLE, text);
    size_t used = strlen(g_errors);
    snprintf(g_errors + used, sizeof g_errors - used, "%s%s", used ? "; " : "", text);
}

void PrintMessage(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    KeepError(true, format, arguments);
    va_end(arguments);
}

void RecordError(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    KeepError(false, format, arguments);
    va_end(arguments);
}

// The JSON object of the command: its fields as they were added, each
// after a comma, and the text of the whole as printable ASCII.
static char g_fields[JSON_SIZE];
// "\"line\":N," before the fields of a run file's command.
static char g_lineField[32];

void SetJsonLine(int line)
{
    if (line > 0)
        snprintf(g_lineField, sizeof g_lineField, "\"line\":%d,", line);
    else
        g_lineField[0] = '\0';
}

static void AppendField(const char *format, ...)
{
    size_t used = strlen(g_fields);
    va_list arguments;
    va_start(arguments, format);
    int length = vsnprintf(g_fields + used, sizeof g_fields - used, format, arguments);
    va_end(arguments);
    if (length < 0 || (size_t)length >= sizeof g_fields - used)
        g_fields[used] = '\0';  // a field that does not fit is left out whole
}

// A JSON string of code page 936 text: ASCII as it is, everything else as
// \u escapes of its UTF-16, so the object reads the same in any code page.
// The program's texts are 936 whatever the system's code page is.
#define PROGRAM_CODE_PAGE 936

void QuoteJsonText(const char *text, char *quoted, size_t size)
{
    WCHAR wide[LINE_SIZE];
    int count = MultiByteToWideChar(PROGRAM_CODE_PAGE, 0, text, -1, wide, LINE_SIZE);
    size_t used = 0;
    quoted[used++] = '"';
    for (int i = 0; i < count - 1 && used + 8 < size; ++i) {
        WCHAR c = wide[i];
        if (c == L'"' || c == L'\\')
            used += (size_t)snprintf(quoted + used, size - used, "\\%c", (char)c);
        else if (c >= 0x20 && c < 0x7F)
            quoted[used++] = (char)c;
        else
            used += (size_t)snprintf(quoted + used, size - used, "\\u%04x", (unsigned)c);
    }
    quoted[used++] = '"';
    quoted[used] = '\0';
}

void JsonString(const char *key, const char *format, ...)
{
    if (g_outputMode != OUTPUT_JSON)
        return;
    char text[LINE_SIZE], quoted[LINE_SIZE * 6 + 3];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    QuoteJsonText(text, quoted, sizeof quoted);
    AppendField(",\"%s\":%s", key, quoted);
}

void JsonNumber(const char *key, double number)
{
    if (g_outputMode == OUTPUT_JSON)
        AppendField(",\"%s\":%.15g", key, number);
}

void JsonBool(const char *key, bool value)
{
    if (g_outputMode == OUTPUT_JSON)
        AppendField(",\"%s\":%s", key, value ? "true" : "false");
}

void JsonRaw(const char *key, const char *json)
{
    if (g_outputMode == OUTPUT_JSON)
        AppendField(",\"%s\":%s", key, json);
}

void StartOutcome(void)
{
    g_errors[0] = '\0';
    g_fields[0] = '\0';
}

const char *ErrorsSaid(void) { return g_errors; }

void PrintJsonObject(const char *command, long chip, int exitCode, double seconds)
{
    if (g_outputMode != OUTPUT_JSON)
        return;
    char name[64], number[16], error[LINE_SIZE * 6 + 3];
    if (command)
        QuoteJsonText(command, name, sizeof name);
    else
        snprintf(name, sizeof name, "null");
    if (chip >= 0)
        snprintf(number, sizeof number, "%ld", chip);
    else
        snprintf(number, sizeof number, "null");
    static char object[JSON_SIZE + sizeof error + 256];
    int length = snprintf(object, sizeof object, "{%s\"command\":%s,\"chip\":%s,\"ok\":%s%s", g_lineField,
                          name, number, exitCode == EXIT_DONE ? "true" : "false", g_fields);
    if (seconds >= 0)
        length += snprintf(object + length, sizeof object - (size_t)length, ",\"seconds\":%.2f", seconds);
    if (exitCode != EXIT_DONE) {
        QuoteJsonText(g_errors, error, sizeof error);
        length += snprintf(object + length, sizeof object - (size_t)length, ",\"error\":%s,\"exit\":%d",
                           error, exitCode);
    }
    snprintf(object + length, sizeof object - (size_t)length, "}\r\n");
    WriteText(STD_OUTPUT_HANDLE, object, (int)strlen(object));
}

static const char *g_progressLabel;
static bool g_progressShown;

void StartProgress(const char *label)
{
    // Only for a person at a console, and not with -q or --json.
    g_progressLabel = g_outputMode == OUTPUT_TEXT && IsConsole(GetStdHandle(STD_ERROR_HANDLE)) ? label : NULL;
    g_progressShown = false;
}

void ShowProgress(ULONG done, ULONG total)
{
    if (!g_progressLabel || total == 0)
        return;
    char text[96];
    int length = snprintf(text, sizeof text, "\r%s %3lu%%", g_progressLabel,
                          (unsigned long)((unsigned long long)done * 100 / total));
    if (length > 0)
        WriteText(STD_ERROR_HANDLE, text, length < (int)sizeof text ? length : (int)sizeof text - 1);
    g_progressShown = true;
}

void EndProgress(void)
{
    if (g_progressShown)
        WriteText(STD_ERROR_HANDLE, "\r\n", 2);
    g_progressLabel = NULL;
    g_progressShown = false;
}
