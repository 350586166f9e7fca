// Each simulator test's folder, its board file and the trace. Every test
// runs in a process of its own, and the simulator reads its board once, at
// the first library call: so UseBoard comes first in a test.
#ifndef PROBE573_TESTS_SIM_BOARD_H
#define PROBE573_TESTS_SIM_BOARD_H

#include <string>
#include <vector>

namespace simtest {

// <build>\test-work\<program>\<Suite.Test>, emptied at first use.
std::string TestDir();
std::string TestPath(const std::string& name);  // a file in TestDir()

// Writes TestDir()\board.ini from `ini`, with `trace = TracePath()` in its
// [board] section, and points QZ573SIM_BOARD at it.
void UseBoard(const std::string& ini = "");
std::string TracePath();
// The trace's lines so far.
std::vector<std::string> TraceLines();

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

}  // namespace simtest

#endif
