/*
 * Gives a test a folder of its own, writes the board file there and reads back the trace the
 * simulator leaves. TestDir makes and empties the folder on its first call and remembers it;
 * TestPath, TracePath and UseBoard build on it. UseBoard names the trace file in the board file
 * and hands the board file over through the environment, and TraceLines later reads that trace. A
 * file that cannot be read gives empty text, while one that cannot be written fails the test.
 */
#include "sim/support/sim_board.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace simtest {

namespace {

std::string Parent(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(0, slash);
}

std::string ProgramPath() {
    // Zeroed, so the result is an empty string if the call fails.
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

void MakeDirs(const std::string& path) {
    if (path.empty() || GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    // Parents first, since CreateDirectoryA makes one level only; the recursion stops at the first
    // folder that exists.
    MakeDirs(Parent(path));
    CreateDirectoryA(path.c_str(), nullptr);
}

void EmptyDir(const std::string& dir) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string path = dir + "\\" + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Following these two entries would lead back into this folder and up into its parent,
            // and delete there.
            if (std::string(found.cFileName) == "." || std::string(found.cFileName) == "..") continue;
            // Emptied first, because RemoveDirectoryA refuses a folder that still holds something.
            EmptyDir(path);
            RemoveDirectoryA(path.c_str());
        } else {
            DeleteFileA(path.c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

}  // namespace

std::string TestDir() {
    // Kept for the life of the process: emptying the folder again on a later call would delete the
    // board file and the trace.
    static std::string dir;
    if (!dir.empty()) return dir;
    std::string program = ProgramPath();
    program = program.substr(program.find_last_of("\\/") + 1);
    program = program.substr(0, program.find_last_of('.'));
    std::string test = "no-test";
    if (const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterized tests contain '/', which would add folder levels.
    for (char& c : test)
        if (c == '/' || c == '\\') c = '_';
    // Two levels up from the program: C:\b\bin\t.exe gives C:\b\test-work\t\Suite.Test.
    dir = Parent(Parent(ProgramPath())) + "\\test-work\\" + program + "\\" + test;
    MakeDirs(dir);
    EmptyDir(dir);
    return dir;
}

std::string TestPath(const std::string& name) {
    return TestDir() + "\\" + name;
}

std::string TracePath() {
    return TestPath("trace.txt");
}

void UseBoard(const std::string& ini) {
    std::string board = TestPath("board.ini");
    // `ini` continues the [board] section, so its lines before any section header of its own are
    // board settings.
    WriteFileBytes(board, "[board]\ntrace = " + TracePath() + "\n" + ini);
    SetEnvironmentVariableA("QZ573SIM_BOARD", board.c_str());
}

std::vector<std::string> TraceLines() {
    std::vector<std::string> lines;
    std::string text = ReadFileBytes(TracePath());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline still counts, and a final newline adds no empty line:
        // "a\nb" gives two lines, "a\n" one.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    // Full sharing, so that the trace can be read while another handle has it open for writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Returns from this function at once, so nothing is written through an invalid handle.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, bytes.size()) << path;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace simtest
