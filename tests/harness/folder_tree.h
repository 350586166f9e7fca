// Folders made, emptied and listed; free of GoogleTest, so that the soak
// driver shares them with the tests.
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

}  // namespace probe_test

#endif
