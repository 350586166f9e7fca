// Start-up: process start to the main window visible, and the peak working
// set by then, for PROBE573.EXE and for its baseline BAREMAIN.EXE (the same
// main window with an empty dialog procedure).
#ifndef PROBE573_BENCH_START_BENCH_H
#define PROBE573_BENCH_START_BENCH_H

#include <string>
#include <vector>

struct StartSamples {
    std::vector<double> startUs;
    std::vector<double> peakBytes;
};

// Starts each program `runs` times, the two alternating (which one goes
// first alternates too), each run ended through its window's Cancel.
// False, after a line on stderr, when a run went wrong.
bool MeasureStarts(const std::string &binDir, const std::string &workDir, int runs,
                   StartSamples *probe, StartSamples *bare);

#endif
