// The demo's board (demo/QZ573SIM.INI, which the release archive ships and
// scripts/run.sh copies) as a new user's first qz573 commands find it.
#ifndef PROBE573_TESTS_DEMO_BOARD_H
#define PROBE573_TESTS_DEMO_BOARD_H

#include <string>

namespace probe_test {

// Runs `qz573Exe` in `folder` on chips 0 and 1 of a board new from its
// maker: `selftest` passes every check, and `identity show` shows the
// identity burned into each chip's EEPROM (SID 0001 and 0002).
void ExpectDemoBoardAsShipped(const std::string &qz573Exe, const std::string &folder);

}  // namespace probe_test

#endif
