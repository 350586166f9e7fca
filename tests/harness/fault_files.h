// What a failed command left in the test's folder: the names there, to
// compare with the names that should be there and no others.
#ifndef PROBE573_TESTS_FAULT_FILES_H
#define PROBE573_TESTS_FAULT_FILES_H

#include <string>
#include <vector>

namespace probe_test {

// The names in `folder`, sorted (UTF-8).
std::vector<std::string> NamesIn(const std::string &folder);
// What TestDir() holds on a board with a state folder: board.ini, state,
// trace.txt, and `more`; sorted.
std::vector<std::string> TestFolderWith(std::vector<std::string> more);

}  // namespace probe_test

#endif
