// File access for the board file and the memories' state files.
#ifndef QZ573SIM_FILES_H
#define QZ573SIM_FILES_H

#include <cstddef>
#include <string>

namespace qz573sim {

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& contents);

// Makes `path` with `data` when it does not exist: writes a new file beside
// it and renames that to `path`, so that a crash leaves no file or the whole
// one, never a short one. True when `path` exists afterwards.
bool CreateWholeFile(const std::string& path, const void* data, size_t size, std::string& error);

bool IsAbsolutePath(const std::string& path);
std::string JoinPath(const std::string& dir, const std::string& name);
std::string DirectoryOf(const std::string& path);
// The folder holding this DLL.
std::string ModuleDirectory();

}  // namespace qz573sim

#endif
