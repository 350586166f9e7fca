/*
 * Builds a reproducible flash image and writes byte strings to disk.
 */
#include "bench/bench_files.h"

#include <windows.h>

#include "bench/library_side.h"

std::string FlashImage()
{
    std::string bytes(kFlashSize, '\0');
    // The remainder runs from 0 to 254: i = 255 gives 1785 % 255 = 0, i = 256 gives 1793 % 255 =
    // 8.
    for (size_t i = 0; i < kFlashSize; ++i)
        bytes[i] = (char)((i * 7 + (i >> 8)) % 0xFF);
    return bytes;
}

bool WriteBytes(const std::string &path, const std::string &bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
              written == bytes.size();
    // CloseHandle stands first so that a failed write still closes the file.
    return CloseHandle(file) && ok;
}
