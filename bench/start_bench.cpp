#include "bench/start_bench.h"

#include <stdio.h>

#include "bench/child_process.h"
#include "bench/clock.h"

// The start takes hundreds of milliseconds: a look every half millisecond
// is precise enough and costs the starting process nothing.
static const double kStartPollUs = 500;

static bool MeasureOneStart(const std::string &exe, const std::string &workDir,
                            StartSamples *samples)
{
    ChildProcess child;
    double start = NowUs();
    if (!StartChild(&child, exe, workDir)) {
        fprintf(stderr, "bench: cannot start %s\n", exe.c_str());
        return false;
    }
    HWND window = nullptr;
    bool up = PollUntil([&] { return (window = VisibleDialogOf(child.info.dwProcessId)) != nullptr; },
                        kStartPollUs, 30000);
    double visible = NowUs();
    if (!up) {
        fprintf(stderr, "bench: %s showed no window\n", exe.c_str());
        EndChild(&child, 0);
        return false;
    }
    // Let it finish what showing the window queued (the first paint) before
    // its peak is read.
    Settle(window);
    Settle(window);
    double peak = PeakWorkingSet(child.info.hProcess);
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    long code = EndChild(&child, 20000);
    if (code != 1) {
        fprintf(stderr, "bench: %s ended with %ld, not 1\n", exe.c_str(), code);
        return false;
    }
    samples->startUs.push_back(visible - start);
    samples->peakBytes.push_back(peak);
    return true;
}

bool MeasureStarts(const std::string &binDir, const std::string &workDir, int runs,
                   StartSamples *probe, StartSamples *bare)
{
    std::string probeExe = binDir + "\\PROBE573.EXE", bareExe = binDir + "\\BAREMAIN.EXE";
    // One start of each that is not counted: the first loads Wine's DLLs
    // from the disk into the page cache.
    StartSamples warm;
    if (!MeasureOneStart(probeExe, workDir, &warm) || !MeasureOneStart(bareExe, workDir, &warm))
        return false;
    for (int run = 0; run < runs; ++run) {
        bool probeFirst = run % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            bool isProbe = (side == 0) == probeFirst;
            if (!MeasureOneStart(isProbe ? probeExe : bareExe, workDir, isProbe ? probe : bare))
                return false;
        }
    }
    return true;
}
