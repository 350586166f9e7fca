// qz573 --help, COMMAND --help and --version; with --json the same as one
// object: "lines", the text's lines, and "commands", those shown.
#include <stdarg.h>
#include <string.h>

#include <string>

#include "cli/cli.h"

// The JSON arrays' items, comma-separated.
static std::string g_lines, g_commands;

// A line of the help: printed, or kept for "lines".
static void HelpLine(const std::wstring &text)
{
    PrintResult("%ls", text.c_str());
    if (g_outputMode != OUTPUT_JSON)
        return;
    if (!g_lines.empty())
        g_lines += ",";
    g_lines += JsonQuoted(text);
}

static void HelpLine(const char *format, ...) PRINTF_LIKE(1, 2);
static void HelpLine(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::wstring text = WideFormatList(format, arguments);
    va_end(arguments);
    HelpLine(text);
}

// The lines of a text of the catalogue, a HelpLine each.
static void HelpLines(TextId id)
{
    const WCHAR *text = Text(id);
    for (;;) {
        const WCHAR *end = wcschr(text, L'\n');
        if (!end) {
            HelpLine(text);
            return;
        }
        HelpLine(std::wstring(text, end));
        text = end + 1;
    }
}

// What the command does, in the face in use; a command that takes --force
// says what it changes.
static std::wstring SummaryOf(const CommandForm &command)
{
    std::wstring summary = Text(command.summary);
    if (command.options & OPTION_FORCE)
        summary += std::wstring(L"; ") + Text(TEXT_SUMMARY_FORCE);
    return summary;
}

// A command the help shows, for "commands".
static void HelpCommand(const CommandForm &command)
{
    if (g_outputMode != OUTPUT_JSON)
        return;
    g_commands += g_commands.empty() ? "{" : ",{";
    g_commands += "\"name\":" + JsonQuoted(WideFromUtf8(CommandName(command).c_str()));
    g_commands += ",\"synopsis\":" + JsonQuoted(WideFromUtf8(command.synopsis));
    g_commands += ",\"summary\":" + JsonQuoted(SummaryOf(command));
    g_commands += ",\"example\":" + JsonQuoted(WideFromUtf8(command.example));
    g_commands += "}";
}

static void ShowHelpInJson(void)
{
    JsonRaw("commands", "[" + g_commands + "]");
    JsonRaw("lines", "[" + g_lines + "]");
}

// The width of the list's column of synopses.
static const int kSynopsisColumn = 42;

// The synopsis past "qz573 [-d N] ", as the list shows it.
static const char *ShortSynopsis(const CommandForm &command)
{
    static const char kPrefix[] = "qz573 [-d N] ";
    return strncmp(command.synopsis, kPrefix, sizeof kPrefix - 1) == 0 ? command.synopsis + sizeof kPrefix - 1
                                                                        : command.synopsis;
}

static void PrintCommandLines(const CommandForm &command)
{
    HelpLine(Format(Text(TEXT_HELP_USAGE), command.synopsis));
    HelpLine(L"  " + SummaryOf(command));
    HelpLine(Format(Text(TEXT_HELP_EXAMPLE), command.example));
    HelpCommand(command);
}

void PrintHelpFor(const WCHAR *name, const WCHAR *action)
{
    // The command, or every action of a command named without a known one.
    const CommandForm *exact = NULL;
    int named = 0;
    for (int i = 0; name && i < kCommandCount; ++i) {
        const CommandForm &command = kCommands[i];
        if (!IsWord(name, command.name))
            continue;
        ++named;
        if (!command.action || (action && IsWord(action, command.action)))
            exact = &command;
    }
    if (exact) {
        PrintCommandLines(*exact);
        ShowHelpInJson();
        return;
    }
    if (named > 0) {
        bool shown = false;
        for (int i = 0; i < kCommandCount; ++i) {
            if (!IsWord(name, kCommands[i].name))
                continue;
            if (shown)
                HelpLine("%s", "");  // a blank line between the commands
            PrintCommandLines(kCommands[i]);
            shown = true;
        }
        ShowHelpInJson();
        return;
    }
    HelpLines(TEXT_HELP_HEAD);
    // A synopsis too long for its column has the summary on a line of its own.
    for (int i = 0; i < kCommandCount; ++i) {
        const char *synopsis = ShortSynopsis(kCommands[i]);
        const bool ownLine = strlen(synopsis) > (size_t)kSynopsisColumn;
        if (ownLine)
            HelpLine("  %s", synopsis);
        HelpLine("  %-*s %ls", kSynopsisColumn, ownLine ? "" : synopsis, SummaryOf(kCommands[i]).c_str());
        HelpCommand(kCommands[i]);
    }
    HelpLine("  --help | --version");
    HelpLine("%s", "");
    HelpLines(TEXT_HELP_TAIL);
    ShowHelpInJson();
}

void PrintVersion(void)
{
    PrintResult("qz573 %s", PROBE_VERSION);
    JsonString("version", "%s", PROBE_VERSION);
}
