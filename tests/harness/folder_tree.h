// Files and folders: made, read, emptied and listed; free of GoogleTest, so
// that the soak driver shares them with the tests. Paths are UTF-8, reached
// through the wide functions, so any name works whatever the code page.
#ifndef PROBE573_TESTS_FOLDER_TREE_H
#define PROBE573_TESTS_FOLDER_TREE_H

#include <string>

namespace probe_test {

// The path without its last component.
std::string Parent(const std::string &path);
// Makes `path` and every folder above it that is missing.
void MakeDirs(const std::string &path);
// Removes everything inside `dir` (read-only files too), keeping `dir`.
void RemoveTree(const std::string &dir);

// A file's bytes, empty when it cannot be read.
std::string ReadFileBytes(const std::string &path);
void WriteFileBytes(const std::string &path, const std::string &bytes);
bool FileExists(const std::string &path);

}  // namespace probe_test

#endif
