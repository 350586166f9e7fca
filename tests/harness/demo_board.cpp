/*
 * Runs two commands of the program on chips 0 and 1 and compares their output exactly, down to the
 * \r\n line ends; only the SID differs between the chips.
 */
#include "demo_board.h"

#include <gtest/gtest.h>

#include "console_run.h"

namespace probe_test {

void ExpectDemoBoardAsShipped(const std::string &qz573Exe, const std::string &folder)
{
    const char *const subsystems[] = {"0001", "0002"};
    for (int chip = 0; chip < 2; ++chip) {
        std::string device = std::to_string(chip);
        ConsoleRun selftest = RunConsole({"-d", device, "selftest"}, qz573Exe, folder);
        EXPECT_EQ(selftest.exitCode, 0) << "chip " << chip << ": " << selftest.out << selftest.err;
        // The first line is dropped unchecked. Should there be no line end at all, find gives
        // npos, npos + 1 wraps to 0, and the whole output is compared.
        std::string checks = selftest.out.substr(selftest.out.find('\n') + 1);
        EXPECT_EQ(checks, "PASS open\r\nPASS config\r\nPASS eeprom\r\nPASS identity\r\nPASS flash\r\nPASS interrupt\r\n")
            << "chip " << chip;
        EXPECT_EQ(selftest.err, "") << "chip " << chip;

        ConsoleRun show = RunConsole({"-d", device, "identity", "show"}, qz573Exe, folder);
        EXPECT_EQ(show.exitCode, 0) << "chip " << chip << ": " << show.err;
        EXPECT_EQ(show.out, std::string("VID 5730\r\nDID 0573\r\nRID 01\r\nSVID 5730\r\nSID ") + subsystems[chip] + "\r\n")
            << "chip " << chip;
    }
}

}  // namespace probe_test
