// qz573 run FILE|-: a station's commands in one process. Each line is a
// command line as qz573 takes it, run through the same command as alone;
// the library is checked once and each chip opened once. Every line is
// checked before the first runs, so a typo on the last line burns nothing.
#include <stdlib.h>

#include <deque>
#include <string>
#include <vector>

#include "cli/cli.h"

// A station's file is a few lines; anything this large is not one.
#define RUN_FILE_LARGEST (1024 * 1024)

struct RunLine {
    int number;
    Request request;
};

bool ParseRunFile(Request &request) { return ParseFileArgument(request); }

// The file's lines: LF ends a line, a CR before it is dropped; a UTF-8
// byte order mark at the start is skipped.
static std::vector<std::string> SplitLines(const UCHAR *bytes, DWORD size)
{
    std::string text((const char *)bytes, size);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// A line with a command: anything but blanks before an end or a '#'.
static bool HoldsCommand(const std::string &line)
{
    size_t first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] != '#';
}

// The words of a line as a command line's arguments: blanks between
// words; double quotes around blanks keep them in the word and are
// dropped; a '#' that begins a word begins a comment. False for a quote
// left open.
static bool SplitWords(const std::wstring &line, std::vector<std::wstring> *words)
{
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == L' ' || line[at] == L'\t'))
            ++at;
        if (at == line.size() || line[at] == L'#')
            return true;
        std::wstring word;
        bool quoted = false;
        for (; at < line.size() && (quoted || (line[at] != L' ' && line[at] != L'\t')); ++at) {
            if (line[at] == L'"')
                quoted = !quoted;
            else
                word += line[at];
        }
        if (quoted)
            return false;
        words->push_back(word);
    }
    return true;
}

// A line copied from a batch file may begin with the program's name.
static bool IsProgramName(const std::wstring &word)
{
    return lstrcmpiW(word.c_str(), L"qz573") == 0 || lstrcmpiW(word.c_str(), L"qz573.exe") == 0;
}

// The line understood as its command; EXIT_USAGE after the hint. Its
// words are kept in `kept` for as long as the request is used: the
// request points into them, in UTF-16 as the file gave them.
static int ParseLine(const std::string &line, ULONG device, const std::wstring &place, bool inputTaken,
                     std::deque<std::wstring> *kept, Request *request)
{
    // A NUL would end the word it stands in without a word of it said.
    if (line.find('\0') != std::string::npos) {
        PrintMessage(Text(TEXT_RUN_NUL_BYTE), place.c_str());
        return EXIT_USAGE;
    }
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, line.data(), (int)line.size(), NULL, 0);
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length <= 0 ||
        !MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, line.data(), (int)line.size(), &wide[0], length)) {
        PrintMessage(Text(TEXT_RUN_NOT_UTF8), place.c_str());
        return EXIT_USAGE;
    }
    std::vector<std::wstring> words;
    if (!SplitWords(wide, &words)) {
        PrintMessage(Text(TEXT_RUN_OPEN_QUOTE), place.c_str());
        return EXIT_USAGE;
    }
    std::vector<WCHAR *> argv(1, (WCHAR *)L"qz573");
    for (size_t i = words.size() > 1 && IsProgramName(words[0]) ? 1 : 0; i < words.size(); ++i) {
        kept->push_back(words[i]);
        argv.push_back(&kept->back()[0]);
    }
    argv.push_back(NULL);
    if (ParseRunLine((int)argv.size() - 1, argv.data(), device, place, *request) != EXIT_DONE)
        return EXIT_USAGE;
    // The run's standard input is its file.
    if (inputTaken && request->readsFile && IsStandardStream(request->file)) {
        PrintMessage(Text(TEXT_RUN_INPUT_TAKEN), place.c_str());
        return EXIT_USAGE;
    }
    return EXIT_DONE;
}

// "FILE:LINE", the file's name as it was given.
static std::wstring LinePlace(const Request &run, int number)
{
    return WideFormat("%ls:%d", run.file, number);
}

// The line the run stopped at, for run's own object: its chip (-1 for
// none) and its command.
static long g_failedChip = -1;
static std::string g_failedCommand;

long ChipOfRunOutcome(long runChip) { return g_failedChip >= 0 ? g_failedChip : runChip; }

// The run's own JSON fields.
static void ShowRun(const Request &run, DWORD bytes, long commands, long done, int failedLine)
{
    JsonFile(run.file, bytes);
    if (commands >= 0)
        JsonNumber("commands", commands);
    else
        JsonRaw("commands", "null");
    JsonNumber("done", done);
    if (failedLine > 0)
        JsonNumber("failed_line", failedLine);
    else
        JsonRaw("failed_line", "null");
    if (!g_failedCommand.empty())
        JsonString("failed_command", "%s", g_failedCommand.c_str());
}

// An output's folder must be there: the command would make no folder.
static bool FolderExistsOrSay(const WCHAR *file)
{
    std::wstring folder = file;
    const size_t slash = folder.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return true;  // the current folder
    folder.resize(slash + 1);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    SayFileFailure(MessageOf(TEXT_FILE_OPEN_FAILED), file, ERROR_PATH_NOT_FOUND);
    return false;
}

// What can be known of a line's file without the board: an input is
// there, can be read and fits its command (read as the command reads
// it); an output's path fits and its folder is there. False after saying
// why not.
static bool LineFileUsable(const Request &request)
{
    if (!request.file || IsStandardStream(request.file))
        return true;
    const unsigned traits = request.command->traits;
    if (traits & COMMAND_READS_FLASH_IMAGE)
        return FlashFileFits(request);
    if (traits & COMMAND_READS_EEPROM_CELLS)
        return EepromFileFits(request);
    if (traits & COMMAND_READS_IDENTITY_IMAGE)
        return IdentityImageFileFits(request);
    return SaveTargetUsableOrSay(request.file) && FolderExistsOrSay(request.file);
}

// Every line's file checked before the first line runs, so that a typo in
// a later line burns nothing; false after saying which line and why.
static bool FilesUsable(const Request &run, const std::vector<RunLine> &lines, int *failedLine)
{
    for (const RunLine &line : lines) {
        StartOutcome();  // the checks' fields are no line's
        if (LineFileUsable(line.request))
            continue;
        // Copies: StartOutcome() clears what they were said in.
        const std::wstring errors = ErrorsSaid();  // NOLINT(performance-unnecessary-copy-initialization)
        const std::string code = CodeSaid();       // NOLINT(performance-unnecessary-copy-initialization)
        StartOutcome();
        KeepFailure(code, errors);
        PrintMessage(Text(TEXT_RUN_NOT_STARTED), LinePlace(run, line.number).c_str(),
                     CommandName(*line.request.command).c_str());
        *failedLine = line.number;
        g_failedChip = (long)line.request.device;
        g_failedCommand = CommandName(*line.request.command);
        return false;
    }
    StartOutcome();
    return true;
}


int RunFile(const Request &run, const ChipOpening &unused)
{
    (void)unused;
    DWORD size = 0;
    UCHAR *bytes = LoadImageOrSay(run.file, RUN_FILE_LARGEST, MessageOf(TEXT_RUN_FILE_TOO_LARGE), &size);
    if (!bytes) {
        ShowRun(run, size, -1, 0, 0);
        return EXIT_FAILED;
    }
    std::vector<std::string> lines = SplitLines(bytes, size);
    free(bytes);
    long commands = 0;
    for (const std::string &line : lines)
        commands += HoldsCommand(line);
    std::deque<std::wstring> words;  // every line's, for the whole run
    std::vector<RunLine> toRun;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!HoldsCommand(lines[i]))
            continue;
        RunLine line = {(int)i + 1, Request()};
        if (ParseLine(lines[i], run.device, LinePlace(run, line.number), IsStandardStream(run.file), &words,
                      &line.request) != EXIT_DONE) {
            ShowRun(run, size, commands, 0, line.number);
            return EXIT_USAGE;
        }
        toRun.push_back(line);
    }
    if (toRun.empty()) {
        PrintMessage(TEXT_NO_COMMANDS, run.file);
        ShowRun(run, size, commands, 0, 0);
        return EXIT_FAILED;
    }
    int checkFailed = 0;
    if (!FilesUsable(run, toRun, &checkFailed)) {
        ShowRun(run, size, commands, 0, checkFailed);
        return EXIT_USAGE;
    }
    if (run.checkOnly) {
        PrintNote("%ls", Format(Text(TEXT_RUN_CHECKED), run.file, commands).c_str());
        ShowRun(run, size, commands, 0, 0);
        return EXIT_DONE;
    }
    int result = PrepareLibrary(run.hardware);
    if (result != EXIT_DONE) {
        ShowRun(run, size, commands, 0, 0);
        return result;
    }
    long done = 0;
    int failedLine = 0;
    std::wstring lineErrors;
    std::string lineCode;
    for (const RunLine &line : toRun) {
        StartOutcome();
        SetJsonLine(line.number);
        const OutputMode runMode = g_outputMode;
        if (line.request.quiet && runMode == OUTPUT_TEXT)
            g_outputMode = OUTPUT_QUIET;
        double start = SecondsNow();
        result = RunOnChip(line.request);
        PrintJsonObject(CommandName(*line.request.command).c_str(), line.request.chipNamed, result,
                        SecondsNow() - start);
        g_outputMode = runMode;
        SetJsonLine(0);
        if (result != EXIT_DONE) {
            failedLine = line.number;
            lineErrors = ErrorsSaid();
            lineCode = CodeSaid().empty() ? TextCode(TEXT_RUN_STOPPED) : CodeSaid();
            g_failedChip = (long)line.request.device;
            g_failedCommand = CommandName(*line.request.command);
            break;
        }
        ++done;
    }
    // The run's own object: how far it came, and why it stopped.
    StartOutcome();
    if (failedLine > 0) {
        const std::wstring place = LinePlace(run, failedLine);
        const std::string &command = g_failedCommand;
        const unsigned long chip = (unsigned long)g_failedChip;
        // In JSON the line's errors and code: a line keys on why the run
        // stopped; the stop line goes to stderr all the same, for whoever
        // watches while stdout goes to a log.
        if (g_outputMode == OUTPUT_JSON) {
            KeepFailure(lineCode, place + L": " + lineErrors);
            PrintAside("%ls", Format(Text(TEXT_RUN_STOPPED), place.c_str(), chip, command.c_str(), lineCode.c_str(), result).c_str());
        } else {
            PrintMessage(TEXT_RUN_STOPPED, place.c_str(), chip, command.c_str(), lineCode.c_str(), result);
        }
    }
    if (CloseChips() != EXIT_DONE && result == EXIT_DONE)
        result = EXIT_FAILED;
    ShowRun(run, size, commands, done, failedLine);
    return result;
}
