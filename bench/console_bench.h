// qz573.exe's long commands and a production station's sequence, each as
// qz573 processes and as the library alone doing the same calls on the
// same board, the two sides taking turns in one run.
#ifndef PROBE573_BENCH_CONSOLE_BENCH_H
#define PROBE573_BENCH_CONSOLE_BENCH_H

#include <string>
#include <vector>

struct ConsoleSamples {
    const char *name;
    std::vector<double> programUs;  // from the first process's start to the last one's end
    std::vector<double> libraryUs;
    std::vector<double> startUs;    // as many `qz573 --version`: starting and ending the processes alone
    std::vector<double> ownUs;      // the command's own "seconds" in its JSON, where it is measured so
};

enum { CONSOLE_EEPROM_LOAD, CONSOLE_IDENTITY_WRITE, CONSOLE_FLASH_WRITE_VERIFY, CONSOLE_STATION,
       CONSOLE_STATION_RUN, CONSOLE_COUNT };

// `runs` timed rounds after one that is not counted. False, after a line on
// stderr naming the measure, the side and why, when a command failed.
bool MeasureConsoleCommands(const std::string &binDir, const std::string &workDir, int runs,
                            ConsoleSamples samples[CONSOLE_COUNT]);

#endif
