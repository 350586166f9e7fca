/*
 * Runs qz573 commands against a simulated board and gives tests the values to compare with.
 * RunOnBoard lays out the board file and then starts the program; CommandCalls afterwards reads
 * the trace that run left, so it must be called before another run. The flash helpers work on
 * plain files in the test's folder, which is how contents laid out before a run reach the board
 * and can be read after it. The remaining helpers build expected text or normalize output.
 */
#include "cli_fixture.h"

#include <stdio.h>

#include <algorithm>

#include "core/turns.h"
#include "eeprom_state.h"
#include "face_text.h"
#include "flash_fixture.h"
#include "program_run.h"
#include "test_board.h"
#include "win_text.h"

namespace probe_test {

ConsoleRun RunOnBoard(const std::string &line, const std::string &more)
{
    UseBoard(EepromBoard(more));
    std::string expanded = line;
    for (size_t at; (at = expanded.find("{dir}")) != std::string::npos;)
        expanded.replace(at, 5, TestDir());
    return RunConsole(Words(expanded));
}

std::vector<std::string> CommandCalls(int chip)
{
    // Any chip other than 0 is taken as chip 3, with that chip's base and interrupt line.
    const std::string n = chip == 0 ? "0x0" : "0x3";
    const std::string base = chip == 0 ? "0xd000" : "0xd300";
    const std::string line = chip == 0 ? "0x5" : "0x8";
    // 打开设备's calls after the open, in its order; a command makes those it needs.
    const std::vector<std::string> asked = {
        "QZ573GetVersion() = 0x1a",
        "QZ573GetDrvVersion() = 0x20",
        "QZ573mGetIntLine(" + n + ", out=" + line + ") = 0x1",
        "QZ573mGetIoBaseAddr(" + n + ", out=" + base + ") = 0x1",
        "QZ573mSetIntRoutine(" + n + ", routine) = 0x1"};
    std::vector<std::string> trace = TraceLines();
    // The size is tested first because front() and back() need a non-empty trace, and the open and
    // the close must be two separate lines.
    if (trace.size() < 2 || trace.front() != "QZ573mOpenDevice(" + n + ", 0x0, 0x1, 0x0) = " + n ||
        trace.back() != "QZ573mCloseDevice(" + n + ") = 0x1") {
        ADD_FAILURE() << "not opened and closed as 打开设备 and 关闭设备 do:\n"
                      << testing::PrintToString(trace);
        return trace;
    }
    // Index 0 is the open. Each opening call is skipped only if it stands next, so one not made is
    // passed over: after open, QZ573mGetIoBaseAddr, QZ573mReadIoByte, close, the count ends at 2
    // and only the read is returned. An opening call with another result stays in the returned
    // list.
    size_t calls = 1;
    for (const std::string &call : asked)
        if (calls < trace.size() - 1 && trace[calls] == call)
            ++calls;
    return std::vector<std::string>(trace.begin() + (long)calls, trace.end() - 1);
}

std::string ExpectedOut(const std::string &text)
{
    std::string expanded = text;
    const std::string lines = "library " + Utf8FromGbk(SimulatorLibrary()) + "\nsimulated_board yes\n";
    for (size_t at; (at = expanded.find("{library}")) != std::string::npos;)
        expanded.replace(at, 9, lines);
    return expanded;
}

std::string SelftestLibraryLine() { return "library " + Utf8FromGbk(SimulatorLibrary()) + u8", 模拟评估板\n"; }

std::string FlashFile(int chip) { return TestDir() + "\\chip" + std::to_string(chip) + "-flash.bin"; }

std::string ReadFlash(int chip)
{
    // Without a file the flash reads as erased: 64 KiB of FF.
    return FileExists(FlashFile(chip)) ? ReadFileBytes(FlashFile(chip)) : std::string(0x10000, '\xff');
}

void WriteFlash(const std::string &bytes, int chip) { WriteFileBytes(FlashFile(chip), bytes); }

std::vector<std::string> BoardFolderWith(std::vector<std::string> more)
{
    more.insert(more.end(), {"board.ini", "trace.txt"});
    for (const char *chip : {"chip0", "chip3"})
        for (const char *part : {"-eeprom.bin", "-flash.bin", "-state.bin"})
            more.push_back(std::string(chip) + part);
    std::sort(more.begin(), more.end());
    return more;
}

std::string SourceFile(const std::string &relative)
{
    std::string path = std::string("Z:") + PROBE_SOURCE_DIR + "/" + relative;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string SystemReason(unsigned long error)
{
    // With ALLOCATE_BUFFER the system stores its own buffer's address in text, hence the cast and
    // the LocalFree. IGNORE_INSERTS leaves %1 and the like as they are, since no arguments are
    // passed.
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER;
    const LANGID face = EnglishFace() ? MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)
                                      : MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
    wchar_t *text = nullptr;
    if (!FormatMessageW(flags, nullptr, error, face, (wchar_t *)&text, 0, nullptr) &&
        !FormatMessageW(flags, nullptr, error, 0, (wchar_t *)&text, 0, nullptr))
        return "";
    std::wstring reason = text;
    LocalFree(text);
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' '))
        reason.pop_back();
    return Utf8FromWide(reason);
}

std::string JsonText(const std::string &utf8)
{
    std::string text;
    for (wchar_t c : WideFromUtf8(utf8)) {
        char escape[8];
        if (c == L'"' || c == L'\\')
            text += std::string("\\") + (char)c;
        else if (c >= 0x20 && c < 0x7f)
            text += (char)c;
        else
            text += std::string(escape, snprintf(escape, sizeof escape, "\\u%04x", (unsigned)c));
    }
    return text;
}

std::string WithoutCr(const std::string &text)
{
    std::string lines;
    // A CR not directly before an LF is kept, so stray ones still show up in comparisons.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lines += text[i];
    return lines;
}

HANDLE EepromTurnsOf(unsigned long chip)
{
    WCHAR name[64];
    wsprintfW(name, EEPROM_TURNS_NAME, chip);
    // FALSE leaves the mutex unowned: the caller must wait on the handle to take the turn, then
    // release and close it.
    return CreateMutexW(nullptr, FALSE, name);
}

}  // namespace probe_test
