// The command line: qz573 [-d N] [--hardware] COMMAND [ACTION] ARGUMENTS [OPTIONS].
// Every problem is a usage error with a one-line hint, found before the
// device library is touched.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "cli/cli.h"

#define HINT_SIZE 512

bool UsageError(const Request &request, const char *format, ...)
{
    char problem[HINT_SIZE];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(problem, sizeof problem, format, arguments);
    va_end(arguments);
    if (request.command)
        PrintMessage("%s。用法: %s", problem, request.command->synopsis);
    else
        PrintMessage("%s。命令一览: qz573 --help", problem);
    return false;
}

bool ParseHexArgument(const Request &request, const char *text, const char *what, ULONG largest,
                      ULONG *value)
{
    const char *digits = text;
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits += 2;
    if (*digits == '\0')
        return UsageError(request, "%s不是十六进制数: %s", what, text);
    unsigned long long number = 0;
    for (const char *at = digits; *at; ++at) {
        int digit;
        if (*at >= '0' && *at <= '9')
            digit = *at - '0';
        else if (*at >= 'a' && *at <= 'f')
            digit = *at - 'a' + 10;
        else if (*at >= 'A' && *at <= 'F')
            digit = *at - 'A' + 10;
        else
            return UsageError(request, "%s不是十六进制数: %s", what, text);
        number = number * 16 + (unsigned long long)digit;
        if (number > largest)
            return UsageError(request, "%s超出范围: %s (最大%lX)", what, text, largest);
    }
    *value = (ULONG)number;
    return true;
}

bool ParseDecimalArgument(const Request &request, const char *text, const char *what,
                          ULONG smallest, ULONG largest, ULONG *value)
{
    unsigned long long number = 0;
    for (const char *at = text; *at; ++at) {
        if (*at < '0' || *at > '9')
            return UsageError(request, "%s不是十进制数: %s", what, text);
        number = number * 10 + (unsigned long long)(*at - '0');
        if (number > largest)
            break;
    }
    if (*text == '\0' || number < smallest || number > largest)
        return UsageError(request, "%s应为%lu到%lu: %s", what, smallest, largest, text);
    *value = (ULONG)number;
    return true;
}

static const CommandForm *FindCommand(const char *name, const char *action)
{
    for (int i = 0; i < kCommandCount; ++i) {
        const CommandForm &command = kCommands[i];
        if (strcmp(command.name, name) == 0 &&
            (!command.action || (action && strcmp(command.action, action) == 0)))
            return &command;
    }
    return NULL;
}

static bool KnownCommandName(const char *name)
{
    for (int i = 0; i < kCommandCount; ++i)
        if (strcmp(kCommands[i].name, name) == 0)
            return true;
    return false;
}

// An option's value, the next argument; false after the usage error.
static bool TakeOptionValue(const Request &request, int argc, char **argv, int *at,
                            const char **value)
{
    if (*at + 1 >= argc)
        return UsageError(request, "选项%s缺少值", argv[*at]);
    *value = argv[++*at];
    return true;
}

// The arguments after the command's words: options where they stand,
// positionals in order.
static bool SplitArguments(Request &request, int argc, char **argv, int at)
{
    const unsigned allowed = request.command->options;
    for (; at < argc; ++at) {
        const char *argument = argv[at];
        bool ok = true;
        if (strcmp(argument, "-w") == 0 && (allowed & OPTION_WIDTH))
            ok = TakeOptionValue(request, argc, argv, &at, &request.width);
        else if (strcmp(argument, "--lines") == 0 && (allowed & OPTION_LINES))
            ok = TakeOptionValue(request, argc, argv, &at, &request.lines);
        else if (strcmp(argument, "--clock") == 0 && (allowed & OPTION_CLOCK))
            ok = TakeOptionValue(request, argc, argv, &at, &request.clock);
        else if (strcmp(argument, "--direct") == 0 && (allowed & OPTION_DIRECT))
            request.direct = true;
        else if (strcmp(argument, "--erase") == 0 && (allowed & OPTION_ERASE))
            request.erase = true;
        else if (strcmp(argument, "--hardware") == 0)  // every command's
            request.hardware = true;
        else if (argument[0] == '-' && argument[1] != '\0')
            return UsageError(request, "未知的选项: %s", argument);
        else if (request.positionalCount ==
                 request.command->positionals + request.command->optionalPositionals)
            return UsageError(request, "多余的参数: %s", argument);
        else
            request.positional[request.positionalCount++] = argument;
        if (!ok)
            return false;
    }
    if (request.positionalCount < request.command->positionals)
        return UsageError(request, "缺少参数");
    return true;
}

int ParseCommandLine(int argc, char **argv, Request &request)
{
    memset(&request, 0, sizeof request);
    int at = 1;
    if (at < argc && (strcmp(argv[at], "--help") == 0 || strcmp(argv[at], "-h") == 0)) {
        PrintHelp();
        return -1;
    }
    if (at < argc && strcmp(argv[at], "--version") == 0) {
        PrintVersion();
        return -1;
    }
    // The options of every command before it: -d N and --hardware, either order.
    for (; at < argc && (strcmp(argv[at], "-d") == 0 || strcmp(argv[at], "--hardware") == 0); ++at) {
        if (argv[at][1] == '-') {
            request.hardware = true;
            continue;
        }
        if (at + 1 >= argc) {
            UsageError(request, "选项-d缺少设备号");
            return EXIT_USAGE;
        }
        if (!ParseDecimalArgument(request, argv[at + 1], "设备号", 0, 15, &request.device))
            return EXIT_USAGE;
        ++at;
    }
    if (at >= argc) {
        UsageError(request, "缺少命令");
        return EXIT_USAGE;
    }
    const char *name = argv[at];
    const char *action = at + 1 < argc ? argv[at + 1] : NULL;
    request.command = FindCommand(name, action);
    if (!request.command) {
        if (KnownCommandName(name))
            UsageError(request, action ? "命令%s没有%s操作" : "命令%s缺少操作", name, action);
        else
            UsageError(request, "未知的命令: %s", name);
        return EXIT_USAGE;
    }
    at += request.command->action ? 2 : 1;
    if (!SplitArguments(request, argc, argv, at) || !request.command->parse(request))
        return EXIT_USAGE;
    return EXIT_DONE;
}
