// The command line: qz573 COMMAND [ACTION] ARGUMENTS with options anywhere
// after the program's name, "--" ending them. Every problem is a usage
// error with a one-line hint, found before the device library is touched.
#include <stdarg.h>
#include <string.h>

#include "cli/cli.h"

// "FILE:LINE: " before the hints of a run file's line, else empty.
static std::wstring g_hintPlace;

bool UsageError(const Request &request, const WCHAR *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // A word that looks right may hold what cannot be seen.
    std::wstring problem = ShowInvisible(FormatList(format, arguments));
    va_end(arguments);
    if (request.command)
        PrintMessage(Text(TEXT_USAGE_FORM), g_hintPlace.c_str(), problem.c_str(), request.command->synopsis);
    else
        PrintMessage(Text(TEXT_USAGE_LIST), g_hintPlace.c_str(), problem.c_str());
    return false;
}

bool IsWord(const WCHAR *argument, const char *word)
{
    for (; *word; ++argument, ++word)
        if (*argument != (WCHAR)(unsigned char)*word)
            return false;
    return *argument == L'\0';
}

bool ParseHexArgument(const Request &request, const WCHAR *text, const WCHAR *what, ULONG largest,
                      ULONG *value)
{
    const WCHAR *digits = text;
    if (digits[0] == L'0' && (digits[1] == L'x' || digits[1] == L'X'))
        digits += 2;
    if (*digits == L'\0')
        return UsageError(request, Text(TEXT_NOT_HEXADECIMAL), what, text);
    unsigned long long number = 0;
    for (const WCHAR *at = digits; *at; ++at) {
        int digit;
        if (*at >= L'0' && *at <= L'9')
            digit = *at - L'0';
        else if (*at >= L'a' && *at <= L'f')
            digit = *at - L'a' + 10;
        else if (*at >= L'A' && *at <= L'F')
            digit = *at - L'A' + 10;
        else
            return UsageError(request, Text(TEXT_NOT_HEXADECIMAL), what, text);
        number = number * 16 + (unsigned long long)digit;
        if (number > largest)
            return UsageError(request, Text(TEXT_HEX_OUT_OF_RANGE), what, text, largest);
    }
    *value = (ULONG)number;
    return true;
}

bool ParseDecimalArgument(const Request &request, const WCHAR *text, const WCHAR *what,
                          ULONG smallest, ULONG largest, ULONG *value)
{
    unsigned long long number = 0;
    for (const WCHAR *at = text; *at; ++at) {
        if (*at < L'0' || *at > L'9')
            return UsageError(request, Text(TEXT_NOT_DECIMAL), what, text);
        number = number * 10 + (unsigned long long)(*at - L'0');
        if (number > largest)
            break;
    }
    if (*text == L'\0' || number < smallest || number > largest)
        return UsageError(request, Text(TEXT_DECIMAL_OUT_OF_RANGE), what, smallest, largest, text);
    *value = (ULONG)number;
    return true;
}

static const CommandForm *FindCommand(const WCHAR *name, const WCHAR *action)
{
    for (int i = 0; i < kCommandCount; ++i) {
        const CommandForm &command = kCommands[i];
        if (IsWord(name, command.name) && (!command.action || (action && IsWord(action, command.action))))
            return &command;
    }
    return NULL;
}

static bool KnownCommandName(const WCHAR *name)
{
    for (int i = 0; i < kCommandCount; ++i)
        if (IsWord(name, kCommands[i].name))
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
    {"--force", OPTION_FORCE, false},
    {"--offset", OPTION_OFFSET, true}, {"--length", OPTION_LENGTH, true}, {"--image", OPTION_IMAGE, true},
    {"--lang", OPTION_LANG, true},     {"--check", OPTION_CHECK, false},
};

// Every command takes these.
#define COMMON_OPTIONS (OPTION_DEVICE | OPTION_JSON | OPTION_QUIET | OPTION_HARDWARE | OPTION_LANG)

static const OptionForm *FindOption(const WCHAR *argument)
{
    for (const OptionForm &option : kOptions)
        if (IsWord(argument, option.name))
            return &option;
    return NULL;
}

static bool IsHelpOption(const WCHAR *argument)
{
    return IsWord(argument, "-h") || IsWord(argument, "--help") || IsWord(argument, "/?");
}

enum ArgumentKind { END_OF_OPTIONS, AN_OPTION, A_WORD };

// "--", an option's name (not "-", the standard stream), or a word; every
// argument after "--" is a word.
static ArgumentKind KindOf(const WCHAR *argument, bool *optionsEnded)
{
    if (*optionsEnded)
        return A_WORD;
    if (IsWord(argument, "--")) {
        *optionsEnded = true;
        return END_OF_OPTIONS;
    }
    return (argument[0] == L'-' && argument[1] != L'\0') || IsWord(argument, "/?") ? AN_OPTION : A_WORD;
}

// The one walk over the arguments past the program's name, for every pass
// over the command line: each argument in order, "--" left out, an option
// together with the argument that follows it when it takes a value.
struct ArgumentWalk {
    int argc;
    WCHAR **argv;
    int at;
    bool optionsEnded;
};

struct Argument {
    const WCHAR *text;
    bool isOption;               // else a word
    const OptionForm *option;    // null for a word or an option not known
    const WCHAR *value;          // the option's value; null when it takes none or none follows
};

static ArgumentWalk StartWalk(int argc, WCHAR **argv) { return ArgumentWalk{argc, argv, 1, false}; }

// The next argument; false past the last.
static bool NextArgument(ArgumentWalk &walk, Argument *argument)
{
    while (walk.at < walk.argc) {
        const WCHAR *text = walk.argv[walk.at++];
        ArgumentKind kind = KindOf(text, &walk.optionsEnded);
        if (kind == END_OF_OPTIONS)
            continue;
        *argument = Argument{text, kind == AN_OPTION, NULL, NULL};
        if (kind == AN_OPTION) {
            argument->option = FindOption(text);
            if (argument->option && argument->option->takesValue && walk.at < walk.argc)
                argument->value = walk.argv[walk.at++];
        }
        return true;
    }
    return false;
}

// The words of the command line that are not options or their values, in
// order; what follows "--" is all words. Nothing is judged yet.
struct Words {
    const WCHAR *word[MAX_POSITIONALS + 2];
    int count;
    bool help;
    bool version;
    bool json;
    bool deviceGiven;
    const WCHAR *device;  // the first -d's value, null when it has none
};

static Words GatherWords(int argc, WCHAR **argv)
{
    Words words = {};
    ArgumentWalk walk = StartWalk(argc, argv);
    Argument argument;
    while (NextArgument(walk, &argument)) {
        if (argument.isOption) {
            words.help |= IsHelpOption(argument.text);
            words.version |= IsWord(argument.text, "--version");
            words.json |= argument.option && argument.option->bit == OPTION_JSON;
            if (argument.option && argument.option->bit == OPTION_DEVICE && !words.deviceGiven) {
                words.deviceGiven = true;
                words.device = argument.value;
            }
            continue;
        }
        if (words.count < (int)(sizeof words.word / sizeof words.word[0]))
            words.word[words.count] = argument.text;
        ++words.count;
    }
    return words;
}

// Stores an option's value or flag; false after the usage error.
static bool TakeOption(Request &request, const OptionForm &option, const WCHAR *value)
{
    switch (option.bit) {
    case OPTION_DEVICE:  // an option that takes a value always comes with one
        return value &&
               ParseDecimalArgument(request, value, Text(TEXT_ARGUMENT_DEVICE), 0, MAX_DEVICE, &request.device);
    case OPTION_QUIET:
        request.quiet = true;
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
    case OPTION_FORCE:
        request.force = true;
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
    case OPTION_CHECK:
        request.checkOnly = true;
        break;
    case OPTION_LANG: {  // its face is in use already (FaceOfCommandLine): only a bad value is left to say
        Face face;
        if (!FaceFromName(value, &face))
            return UsageError(request, Text(TEXT_BAD_LANGUAGE), value);
        break;
    }
    }
    return true;
}

// The options that choose a run's output, language and library: on run's
// own command line, never on one of its file's lines.
static bool IsRunWideOption(const WCHAR *argument)
{
    return IsWord(argument, "--json") || IsWord(argument, "--hardware") || IsWord(argument, "--utf8") ||
           IsWord(argument, "--lang");
}

// The arguments past the program's name, the command known: options where
// they stand, each at most once; positionals in order past the command's
// own words.
static bool SplitArguments(Request &request, int argc, WCHAR **argv, int commandWords, bool runLine)
{
    // Without a command every option is taken, so that the command's own
    // problem is what is said.
    const unsigned allowed = request.command ? COMMON_OPTIONS | request.command->options : ~0u;
    const int most = request.command ? request.command->positionals + request.command->optionalPositionals : 0;
    unsigned given = 0;
    int word = 0;
    ArgumentWalk walk = StartWalk(argc, argv);
    Argument argument;
    while (NextArgument(walk, &argument)) {
        if (argument.isOption) {
            if (runLine && IsRunWideOption(argument.text))
                return UsageError(request, Text(TEXT_RUN_WIDE_OPTION), argument.text);
            const OptionForm *option = argument.option;
            if (!option || !(allowed & option->bit))
                return UsageError(request, Text(TEXT_UNKNOWN_OPTION), argument.text);
            if (given & option->bit)
                return UsageError(request, Text(TEXT_OPTION_REPEATED), argument.text);
            given |= option->bit;
            if (option->takesValue && !argument.value)
                return UsageError(request,
                                  Text(option->bit == OPTION_DEVICE ? TEXT_NO_DEVICE_NUMBER : TEXT_NO_OPTION_VALUE),
                                  argument.text);
            if (!TakeOption(request, *option, argument.value))
                return false;
            continue;
        }
        if (word++ < commandWords)
            continue;
        if (!request.command)
            continue;  // the missing command is said once the options are known good
        if (request.positionalCount == most)
            return UsageError(request, Text(TEXT_EXTRA_ARGUMENT), argument.text);
        request.positional[request.positionalCount++] = argument.text;
    }
    if (request.command && request.positionalCount < request.command->positionals)
        return UsageError(request, L"%ls", Text(TEXT_MISSING_ARGUMENT));
    return true;
}

// The chip the JSON object names, whatever else is wrong: the first -d's
// number even when out of range, `otherwise` without -d, -1 (null) when
// -d's value is no number.
static long ChipNamed(const Words &words, ULONG otherwise)
{
    if (!words.deviceGiven)
        return (long)otherwise;
    const WCHAR *text = words.device;
    if (!text || *text == L'\0' || lstrlenW(text) > 9)
        return -1;
    long chip = 0;
    for (const WCHAR *at = text; *at; ++at) {
        if (*at < L'0' || *at > L'9')
            return -1;
        chip = chip * 10 + (*at - L'0');
    }
    return chip;
}

static int ParseCommandWords(Request &request, const Words &words, int argc, WCHAR **argv, bool runLine);

Face FaceOfCommandLine(int argc, WCHAR **argv)
{
    ArgumentWalk walk = StartWalk(argc, argv);
    Argument argument;
    Face face;
    while (NextArgument(walk, &argument))
        if (argument.option && argument.option->bit == OPTION_LANG && argument.value &&
            FaceFromName(argument.value, &face))
            return face;
    return ChosenFace();
}

// Every argument string of the command line comes in here, once.
int ParseCommandLine(int argc, WCHAR **argv, Request &request)
{
    memset(&request, 0, sizeof request);
    Words words = GatherWords(argc, argv);
    request.chipNamed = ChipNamed(words, 0);
    // A usage error, the help and the version, too, are JSON objects then.
    g_outputMode = words.json ? OUTPUT_JSON : OUTPUT_TEXT;
    g_hintPlace.clear();
    if (words.help) {
        request.answered = "help";
        PrintHelpFor(words.count > 0 ? words.word[0] : NULL, words.count > 1 ? words.word[1] : NULL);
        return -1;
    }
    if (words.version) {
        request.answered = "version";
        PrintVersion();
        return -1;
    }
    int parsed = ParseCommandWords(request, words, argc, argv, false);
    if (request.quiet && g_outputMode == OUTPUT_TEXT)
        g_outputMode = OUTPUT_QUIET;
    return parsed;
}

int ParseRunLine(int argc, WCHAR **argv, ULONG device, const std::wstring &place, Request &request)
{
    memset(&request, 0, sizeof request);
    request.device = device;
    Words words = GatherWords(argc, argv);
    request.chipNamed = ChipNamed(words, device);
    g_hintPlace = place + L": ";
    int parsed = EXIT_USAGE;
    if (words.help || words.version)
        UsageError(request, Text(TEXT_NOT_IN_RUN_FILE), words.help ? "--help" : "--version");
    else
        parsed = ParseCommandWords(request, words, argc, argv, true);
    g_hintPlace.clear();
    return parsed;
}

// The command, its options and its arguments; EXIT_DONE or EXIT_USAGE.
static int ParseCommandWords(Request &request, const Words &words, int argc, WCHAR **argv, bool runLine)
{
    const WCHAR *name = words.count > 0 ? words.word[0] : NULL;
    const WCHAR *action = words.count > 1 ? words.word[1] : NULL;
    request.command = name ? FindCommand(name, action) : NULL;
    int commandWords = request.command ? (request.command->action ? 2 : 1) : 0;
    if (runLine && request.command && (request.command->traits & COMMAND_RUNS_ALONE))
        return UsageError(request, L"%ls", Text(TEXT_RUN_IN_RUN_FILE)), EXIT_USAGE;
    if (!SplitArguments(request, argc, argv, commandWords, runLine))
        return EXIT_USAGE;
    if (!request.command) {
        if (!name)
            UsageError(request, L"%ls", Text(TEXT_MISSING_COMMAND));
        else if (KnownCommandName(name))
            UsageError(request, action ? Text(TEXT_NO_SUCH_ACTION) : Text(TEXT_MISSING_ACTION), name, action);
        else
            UsageError(request, Text(TEXT_UNKNOWN_COMMAND), name);
        return EXIT_USAGE;
    }
    if (!request.command->parse(request))
        return EXIT_USAGE;
    return EXIT_DONE;
}
