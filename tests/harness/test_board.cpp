/*
 * Gives a test its own folder, writes the simulator's board file there and reads back the trace.
 * UseBoard and the trace readers meet through TestDir: the trace path written into the board file
 * is the one TraceLines opens later.
 */
#include "test_board.h"

#include "folder_tree.h"

#include <windows.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace probe_test {

static std::string ModulePath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string BinDir() { return Parent(ModulePath()); }

std::string TestDir()
{
    // Kept for the life of the process, so the folder is emptied once and files written after the
    // first call survive later calls.
    static std::string dir;
    if (!dir.empty())
        return dir;
    std::string program = ModulePath();
    program = program.substr(program.find_last_of("\\/") + 1);
    program = program.substr(0, program.find_last_of('.'));
    // The same program runs at once in prefixes of other code pages.
    if (GetACP() != 936)
        program += "-cp" + std::to_string(GetACP());
    std::string test = "no-test";
    if (const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterised tests contain slashes, which would split the path: Codes/Face.Shows/0
    // becomes Codes_Face.Shows_0.
    for (char &c : test)
        if (c == '/' || c == '\\')
            c = '_';
    dir = Parent(BinDir()) + "\\test-work\\" + program + "\\" + test;
    MakeDirs(dir);
    RemoveTree(dir);
    return dir;
}

std::string ScreenshotDir()
{
    std::string dir = Parent(BinDir()) + "\\screenshots";
    MakeDirs(dir);
    return dir;
}

std::string BoardPath() { return TestDir() + "\\board.ini"; }
std::string TracePath() { return TestDir() + "\\trace.txt"; }

void UseBoard(const std::string &ini)
{
    std::string traceLine = "trace = " + TracePath() + "\n";
    std::string text = ini;
    // The trace line goes directly under an existing [board] header, so it stays in that section
    // when others follow; without one, a new section is put in front.
    size_t board = text.find("[board]");
    if (board == std::string::npos) {
        text = "[board]\n" + traceLine + text;
    } else {
        size_t lineEnd = text.find('\n', board);
        text.insert(lineEnd == std::string::npos ? text.size() : lineEnd + 1, traceLine);
    }
    WriteFileBytes(BoardPath(), text);
    SetEnvironmentVariableA("QZ573SIM_BOARD", BoardPath().c_str());
}

std::vector<std::string> TraceLines()
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(TracePath()));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> TraceCalls(const std::string &prefix)
{
    std::vector<std::string> calls;
    for (const std::string &line : TraceLines()) {
        // The "irq: " mark is dropped for the comparison only; the line is returned with it. An
        // empty prefix matches all lines.
        std::string call = line.rfind("irq: ", 0) == 0 ? line.substr(5) : line;
        if (call.rfind(prefix, 0) == 0)
            calls.push_back(line);
    }
    return calls;
}

}  // namespace probe_test
