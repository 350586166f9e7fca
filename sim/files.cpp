/*
 * Reads and creates whole files and handles path strings, using the ANSI Windows calls.
 * CreateWholeFile leaves an existing file alone; otherwise it writes a temporary file beside the
 * target, flushes it and renames it. Other processes therefore find either no file under the final
 * name or a complete one.
 */
#include "sim/files.h"

#include <windows.h>

namespace qz573sim {

namespace {
std::string LastErrorText() {
    return "Windows error " + std::to_string(GetLastError());
}
}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::string& contents) {
    // Full sharing lets other programs keep the file open for writing, or delete it, during the
    // read.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::Missing
                                                                              : ReadResult::Failed;
    }
    contents.clear();
    char buffer[65536];
    DWORD got = 0;
    bool ok = true;
    // The loop ends on a successful read of zero bytes, the end of the file, or on an error; `ok`
    // tells them apart. After an error `contents` holds what was read so far.
    while ((ok = (ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0)) && got > 0)
        contents.append(buffer, got);
    CloseHandle(file);
    return ok ? ReadResult::Ok : ReadResult::Failed;
}

bool CreateWholeFile(const std::string& path, const void* data, size_t size, std::string& error) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    // The process id keeps two processes creating the same file from writing into one temporary.
    std::string temporary = path + "." + std::to_string(GetCurrentProcessId()) + ".new";
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot create " + temporary + " (" + LastErrorText() + ")";
        return false;
    }
    DWORD written = 0;
    // The flush comes before the rename, so the final name does not appear ahead of the data on
    // disk.
    bool ok = WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr) && written == size &&
              FlushFileBuffers(file);
    // The text is built before CloseHandle, which could replace the last error.
    if (!ok) error = "cannot write " + temporary + " (" + LastErrorText() + ")";
    CloseHandle(file);
    // Another process may have put its file in place meanwhile: that one is used.
    if (ok && !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) &&
        GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = "cannot rename " + temporary + " to " + path + " (" + LastErrorText() + ")";
        ok = false;
    }
    // Clears up after a failure or a lost race; after a successful rename the name is gone and
    // this does nothing.
    DeleteFileA(temporary.c_str());
    return ok;
}

bool IsAbsolutePath(const std::string& path) {
    // A colon in second place is enough, so "C:name" counts as absolute too.
    if (path.size() >= 2 && path[1] == ':') return true;
    return !path.empty() && (path[0] == '\\' || path[0] == '/');
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty() || IsAbsolutePath(name)) return name;
    char last = dir[dir.size() - 1];
    return last == '\\' || last == '/' ? dir + name : dir + "\\" + name;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    // A bare file name gives an empty directory, which JoinPath takes as no directory at all.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ModuleDirectory() {
    HMODULE self = nullptr;
    // Looking up the function's own address finds the module holding this code, which may be a DLL
    // and not the program. The reference count is unchanged, so nothing has to be released.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ModuleDirectory), &self);
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(self, path, sizeof path);
    // A length equal to the buffer size means the path was cut off, so it is treated as a failure.
    if (length == 0 || length >= sizeof path) return std::string();
    return DirectoryOf(std::string(path, length));
}

}  // namespace qz573sim
