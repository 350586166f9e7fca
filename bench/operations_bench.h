// The four commands through PROBE573's UI and through the library alone,
// and beside them the bare program's box or dialog, the three sides taking
// turns in one run.
#ifndef PROBE573_BENCH_OPERATIONS_BENCH_H
#define PROBE573_BENCH_OPERATIONS_BENCH_H

#include <string>
#include <vector>

struct OperationSamples {
    const char *name;
    std::vector<double> uiUs;
    std::vector<double> libraryUs;
    std::vector<double> bareUs;  // BAREDLG.EXE's box (or dialog) for the same click
};

enum { OP_DUMP, OP_PROGRAM, OP_ERASE, OP_IDENTITY, OP_COUNT };

// `runs` timed rounds after one that is not counted. `peakBytes` gets the
// program's peak working set at the end of the session. False, after a
// line on stderr, when a command went wrong or left the wrong contents.
bool MeasureOperations(const std::string &binDir, const std::string &workDir, int runs,
                       OperationSamples samples[OP_COUNT], double *peakBytes);

#endif
