/*
 * Reads, writes and clears files on disk, turning each UTF-8 path into UTF-16 just before the
 * system call. The functions keep no state between calls. MakeDirs and RemoveTree recurse, one
 * towards the root and the other towards the leaves.
 */
#include "folder_tree.h"

#include <windows.h>

#include "win_text.h"

namespace probe_test {

// Either slash separates: "C:\a\b" gives "C:\a". A path without a separator comes back unchanged.
std::string Parent(const std::string &path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(0, slash);
}

void MakeDirs(const std::string &path)
{
    if (path.empty() || FileExists(path))
        return;
    // CreateDirectoryW makes only the last component, so the parent has to exist first.
    MakeDirs(Parent(path));
    CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr);
}

void RemoveTree(const std::string &dir)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WideFromUtf8(dir + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        std::wstring name = found.cFileName;
        // Following ".." would lead the recursion out of the folder.
        if (name == L"." || name == L"..")
            continue;
        std::wstring path = WideFromUtf8(dir) + L"\\" + name;
        // DeleteFileW refuses a read-only file, so the attribute goes first; the directory test
        // below still uses the attributes found by the search.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // RemoveDirectoryW takes only an empty folder, hence the contents first.
            RemoveTree(Utf8FromWide(path));
            RemoveDirectoryW(path.c_str());
        } else {
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::string ReadFileBytes(const std::string &path)
{
    std::string bytes;
    HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[65536];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, which ends the loop.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(file);
}

bool FileExists(const std::string &path)
{
    // True for folders too, which MakeDirs relies on.
    return GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace probe_test
