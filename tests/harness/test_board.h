// Each test's own folder, its simulated board file and the library trace.
#ifndef PROBE573_TESTS_TEST_BOARD_H
#define PROBE573_TESTS_TEST_BOARD_H

#include <string>
#include <vector>

#include "folder_tree.h"  // the file helpers the tests use with their folders

namespace probe_test {

// <build>/bin, where the exe, the simulator's DLL and the test programs are.
std::string BinDir();
// <build>/test-work/<program>/<Suite.Test>, emptied at first use in a test.
std::string TestDir();
// <build>/screenshots, where tests save the pictures they take.
std::string ScreenshotDir();

// Writes TestDir()\board.ini from `ini` (INI text of the simulator's board
// file), adding `trace = TestDir()\trace.txt` to its [board] section, and
// points QZ573SIM_BOARD at it. Call before the first library call.
void UseBoard(const std::string &ini = "");
std::string BoardPath();
std::string TracePath();

// The trace so far, one call per line.
std::vector<std::string> TraceLines();
// The lines whose call name (after an optional "irq: ") starts with `prefix`.
std::vector<std::string> TraceCalls(const std::string &prefix);

}  // namespace probe_test

#endif
