// Writing to stdout and stderr. The texts are code page 936 bytes, as the
// main window's are. A console gets them as UTF-16, converted from code
// page 936 itself, so it shows them right whatever code page it was
// switched to and whatever the system's language; a redirected stream (a
// pipe, a file) gets the same bytes on every system: code page 936 as they
// are, which is what a batch file on a Chinese system reads back, or UTF-8
// after --utf8.
#include <stdarg.h>
#include <stdio.h>

#include "cli/cli.h"
#include "device/text_936.h"

#define LINE_SIZE 1024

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

static void WriteLine(DWORD which, const char *format, va_list arguments)
{
    char line[LINE_SIZE];
    int length = vsnprintf(line, sizeof line - 2, format, arguments);
    if (length < 0)
        return;
    if (length > (int)sizeof line - 3)
        length = (int)sizeof line - 3;
    // CR LF, as the system's own tools end their lines.
    line[length++] = '\r';
    line[length++] = '\n';
    WriteText(which, line, length);
}

void PrintResult(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    WriteLine(STD_OUTPUT_HANDLE, format, arguments);
    va_end(arguments);
}

void PrintMessage(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    WriteLine(STD_ERROR_HANDLE, format, arguments);
    va_end(arguments);
}

static const char *g_progressLabel;
static bool g_progressShown;

void StartProgress(const char *label)
{
    g_progressLabel = IsConsole(GetStdHandle(STD_ERROR_HANDLE)) ? label : NULL;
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
