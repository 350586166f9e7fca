// qz573 run FILE|-: a station's commands in one process. Each line is a
// command line as qz573 takes it, run through the same command as alone;
// the library is checked once and each chip opened once. Every line is
// checked before the first runs, so a typo on the last line burns nothing.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "cli/cli.h"

// A station's file is a few lines; anything this large is not one.
#define RUN_FILE_LARGEST (1024 * 1024)
#define PLACE_SIZE (MAX_PATH * 2 + 16)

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

// The line understood as its command; EXIT_USAGE after the hint.
static int ParseLine(const std::string &line, ULONG device, const char *place, bool inputTaken, Request *request)
{
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, line.data(), (int)line.size(), NULL, 0);
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length <= 0 ||
        !MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, line.data(), (int)line.size(), &wide[0], length)) {
        PrintMessage("%s: 不是UTF-8文本", place);
        return EXIT_USAGE;
    }
    std::vector<std::wstring> words;
    if (!SplitWords(wide, &words)) {
        PrintMessage("%s: 引号不成对", place);
        return EXIT_USAGE;
    }
    std::vector<char *> argv(1, (char *)"qz573");
    for (size_t i = words.size() > 1 && IsProgramName(words[0]) ? 1 : 0; i < words.size(); ++i)
        argv.push_back((char *)KeepArgument(words[i]));
    argv.push_back(NULL);
    if (ParseRunLine((int)argv.size() - 1, argv.data(), device, place, *request) != EXIT_DONE)
        return EXIT_USAGE;
    // The run's standard input is its file.
    if (inputTaken && request->command->parse == ParseFileArgument && IsStandardStream(request->file)) {
        PrintMessage("%s: run的文件来自标准输入, 命令不能再读标准输入", place);
        return EXIT_USAGE;
    }
    return EXIT_DONE;
}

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
}

static void LinePlace(const Request &run, int number, char *place)
{
    snprintf(place, PLACE_SIZE, "%s:%d", run.file, number);
}

int RunFile(const Request &run, const ChipOpening &unused)
{
    (void)unused;
    DWORD size = 0;
    UCHAR *bytes = LoadImageOrSay(run.file, RUN_FILE_LARGEST, "run文件太大 (最大1MB)", &size);
    if (!bytes) {
        ShowRun(run, size, -1, 0, 0);
        return EXIT_FAILED;
    }
    std::vector<std::string> lines = SplitLines(bytes, size);
    free(bytes);
    long commands = 0;
    for (const std::string &line : lines)
        commands += HoldsCommand(line);
    char place[PLACE_SIZE];
    std::vector<RunLine> toRun;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!HoldsCommand(lines[i]))
            continue;
        RunLine line = {(int)i + 1, Request()};
        LinePlace(run, line.number, place);
        if (ParseLine(lines[i], run.device, place, IsStandardStream(run.file), &line.request) != EXIT_DONE) {
            ShowRun(run, size, commands, 0, line.number);
            return EXIT_USAGE;
        }
        toRun.push_back(line);
    }
    if (toRun.empty()) {
        PrintMessage("%s: 文件中没有命令", run.file);
        ShowRun(run, size, commands, 0, 0);
        return EXIT_FAILED;
    }
    int result = PrepareLibrary(run.hardware);
    if (result != EXIT_DONE) {
        ShowRun(run, size, commands, 0, 0);
        return result;
    }
    long done = 0;
    int failedLine = 0;
    std::string lineErrors;
    for (const RunLine &line : toRun) {
        StartOutcome();
        SetJsonLine(line.number);
        const OutputMode runMode = g_outputMode;
        if (line.request.quiet && runMode == OUTPUT_TEXT)
            g_outputMode = OUTPUT_QUIET;
        double start = SecondsNow();
        result = RunOnChip(line.request);
        char name[48] = "";
        CommandName(line.request.command, name, sizeof name);
        PrintJsonObject(name, line.request.chipNamed, result, SecondsNow() - start);
        g_outputMode = runMode;
        SetJsonLine(0);
        if (result != EXIT_DONE) {
            failedLine = line.number;
            lineErrors = ErrorsSaid();
            break;
        }
        ++done;
    }
    // The run's own object: how far it came, and why it stopped.
    StartOutcome();
    if (failedLine > 0) {
        LinePlace(run, failedLine, place);
        if (g_outputMode == OUTPUT_JSON)
            RecordError("%s: %s", place, lineErrors.c_str());
        else
            PrintMessage("%s: 命令失败 (退出码%d), run停止", place, result);
    }
    if (CloseChips() != EXIT_DONE && result == EXIT_DONE)
        result = EXIT_FAILED;
    ShowRun(run, size, commands, done, failedLine);
    return result;
}
