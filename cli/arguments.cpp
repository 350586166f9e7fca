// The command line: qz573 COMMAND [ACTION] ARGUMENTS with options anywhere
// after the program's name, "--" ending them. Every problem is a usage
// error with a one-line hint, found before the device library is touched.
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

struct OptionForm {
    const char *name;
    unsigned bit;
    bool takesValue;
};

static const OptionForm kOptions[] = {
    {"-d", OPTION_DEVICE, true},       {"--json", OPTION_JSON, false},   {"-q", OPTION_QUIET, false},
    {"-w", OPTION_WIDTH, true},        {"--direct", OPTION_DIRECT, false}, {"--erase", OPTION_ERASE, false},
    {"--lines", OPTION_LINES, true},   {"--clock", OPTION_CLOCK, true},   {"--hardware", OPTION_HARDWARE, false},
    {"--offset", OPTION_OFFSET, true}, {"--length", OPTION_LENGTH, true}, {"--image", OPTION_IMAGE, true},
};

// Every command takes these.
#define COMMON_OPTIONS (OPTION_DEVICE | OPTION_JSON | OPTION_QUIET | OPTION_HARDWARE)

static const OptionForm *FindOption(const char *argument)
{
    for (const OptionForm &option : kOptions)
        if (strcmp(option.name, argument) == 0)
            return &option;
    return NULL;
}

static bool IsHelpOption(const char *argument)
{
    return strcmp(argument, "-h") == 0 || strcmp(argument, "--help") == 0 || strcmp(argument, "/?") == 0;
}

enum ArgumentKind { END_OF_OPTIONS, AN_OPTION, A_WORD };

// "--", an option's name (not "-", the standard stream), or a word; every
// argument after "--" is a word.
static ArgumentKind KindOf(const char *argument, bool *optionsEnded)
{
    if (*optionsEnded)
        return A_WORD;
    if (strcmp(argument, "--") == 0) {
        *optionsEnded = true;
        return END_OF_OPTIONS;
    }
    return (argument[0] == '-' && argument[1] != '\0') || strcmp(argument, "/?") == 0 ? AN_OPTION : A_WORD;
}

// The words of the command line that are not options or their values, in
// order; what follows "--" is all words. Nothing is judged yet.
struct Words {
    const char *word[MAX_POSITIONALS + 2];
    int count;
    bool help;
    bool version;
    bool json;
};

static Words GatherWords(int argc, char **argv)
{
    Words words = {};
    bool optionsEnded = false;
    for (int at = 1; at < argc; ++at) {
        const char *argument = argv[at];
        ArgumentKind kind = KindOf(argument, &optionsEnded);
        if (kind == END_OF_OPTIONS)
            continue;
        if (kind == AN_OPTION) {
            const OptionForm *option = FindOption(argument);
            words.help |= IsHelpOption(argument);
            words.version |= strcmp(argument, "--version") == 0;
            words.json |= option && option->bit == OPTION_JSON;
            if (option && option->takesValue)
                ++at;
            continue;
        }
        if (words.count < (int)(sizeof words.word / sizeof words.word[0]))
            words.word[words.count] = argument;
        ++words.count;
    }
    return words;
}

// Stores an option's value or flag; false after the usage error.
static bool TakeOption(Request &request, const OptionForm &option, const char *value)
{
    switch (option.bit) {
    case OPTION_DEVICE:  // an option that takes a value always comes with one
        return value && ParseDecimalArgument(request, value, "设备号", 0, MAX_DEVICE, &request.device);
    case OPTION_QUIET:
        if (g_outputMode == OUTPUT_TEXT)
            g_outputMode = OUTPUT_QUIET;
        break;
    case OPTION_WIDTH:
        request.width = value;
        break;
    case OPTION_LINES:
        request.lines = value;
        break;
    case OPTION_CLOCK:
        request.clock = value;
        break;
    case OPTION_DIRECT:
        request.direct = true;
        break;
    case OPTION_ERASE:
        request.erase = true;
        break;
    case OPTION_HARDWARE:
        request.hardware = true;
        break;
    case OPTION_OFFSET:
        request.offsetText = value;
        break;
    case OPTION_LENGTH:
        request.lengthText = value;
        break;
    case OPTION_IMAGE:
        request.image = value;
        break;
    }
    return true;
}

// The arguments past the program's name, the command known: options where
// they stand, each at most once; positionals in order past the command's
// own words.
static bool SplitArguments(Request &request, int argc, char **argv, int commandWords)
{
    // Without a command every option is taken, so that the command's own
    // problem is what is said.
    const unsigned allowed = request.command ? COMMON_OPTIONS | request.command->options : ~0u;
    const int most = request.command ? request.command->positionals + request.command->optionalPositionals : 0;
    unsigned given = 0;
    bool optionsEnded = false;
    int word = 0;
    for (int at = 1; at < argc; ++at) {
        const char *argument = argv[at];
        ArgumentKind kind = KindOf(argument, &optionsEnded);
        if (kind == END_OF_OPTIONS)
            continue;
        if (kind == AN_OPTION) {
            const OptionForm *option = FindOption(argument);
            if (!option || !(allowed & option->bit))
                return UsageError(request, "未知的选项: %s", argument);
            if (given & option->bit)
                return UsageError(request, "选项%s重复", argument);
            given |= option->bit;
            const char *value = NULL;
            if (option->takesValue) {
                if (at + 1 >= argc)
                    return UsageError(request, option->bit == OPTION_DEVICE ? "选项-d缺少设备号" : "选项%s缺少值",
                                      argument);
                value = argv[++at];
            }
            if (!TakeOption(request, *option, value))
                return false;
            continue;
        }
        if (word++ < commandWords)
            continue;
        if (!request.command)
            continue;  // the missing command is said once the options are known good
        if (request.positionalCount == most)
            return UsageError(request, "多余的参数: %s", argument);
        request.positional[request.positionalCount++] = argument;
    }
    if (request.command && request.positionalCount < request.command->positionals)
        return UsageError(request, "缺少参数");
    return true;
}

// Every argument string of the command line comes in here, once.
int ParseCommandLine(int argc, char **argv, Request &request)
{
    memset(&request, 0, sizeof request);
    Words words = GatherWords(argc, argv);
    g_outputMode = OUTPUT_TEXT;
    if (words.help) {
        PrintHelpFor(words.count > 0 ? words.word[0] : NULL, words.count > 1 ? words.word[1] : NULL);
        return -1;
    }
    if (words.version) {
        PrintVersion();
        return -1;
    }
    // A usage error, too, is a JSON object then.
    if (words.json)
        g_outputMode = OUTPUT_JSON;
    const char *name = words.count > 0 ? words.word[0] : NULL;
    const char *action = words.count > 1 ? words.word[1] : NULL;
    request.command = name ? FindCommand(name, action) : NULL;
    int commandWords = request.command ? (request.command->action ? 2 : 1) : 0;
    if (!SplitArguments(request, argc, argv, commandWords))
        return EXIT_USAGE;
    if (!request.command) {
        if (!name)
            UsageError(request, "缺少命令");
        else if (KnownCommandName(name))
            UsageError(request, action ? "命令%s没有%s操作" : "命令%s缺少操作", name, action);
        else
            UsageError(request, "未知的命令: %s", name);
        return EXIT_USAGE;
    }
    if (!request.command->parse(request))
        return EXIT_USAGE;
    return EXIT_DONE;
}
