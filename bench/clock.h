// Time as the benchmarks take it: the performance counter in microseconds,
// medians, and waiting for a condition without loading the wineserver.
#ifndef PROBE573_BENCH_CLOCK_H
#define PROBE573_BENCH_CLOCK_H

#include <windows.h>

#include <functional>
#include <vector>

double NowUs();

// The median of the samples (the mean of the middle two for an even count).
double Median(std::vector<double> samples);

// Tests `done` until it holds, spinning on the clock for `spacingUs`
// between tests: a test of another process's windows is a request to the
// wineserver, which also serves the program being measured, so asking
// without a pause would slow what is measured. False on time-out.
bool PollUntil(const std::function<bool()> &done, double spacingUs, DWORD timeoutMs);

#endif
