// The six commands that work on the board, through PROBE573's windows,
// through the same windows of the floor program BARECMDS.EXE (the short
// commands and 写FLASH) and through the library alone on the same board,
// the sides taking turns in one run.
#ifndef PROBE573_BENCH_OPERATIONS_BENCH_H
#define PROBE573_BENCH_OPERATIONS_BENCH_H

#include <string>
#include <vector>

struct OperationSamples {
    const char *name;
    std::vector<double> uiUs;
    std::vector<double> bareUs;  // empty for a command the floor program lacks
    std::vector<double> libraryUs;
    // The short commands are judged against the floor program, the long
    // ones against the library alone.
    bool judgedByFloor;
};

enum { OP_PROGRAM, OP_DUMP, OP_ERASE, OP_BURN, OP_IDENTITY, OP_SPI_TEST, OP_COUNT };

// `runs` timed rounds after one that is not counted. `peakBytes` gets the
// program's peak working set at the end of the session. False, after a
// line on stderr, when a command went wrong or left the wrong contents.
bool MeasureOperations(const std::string &binDir, const std::string &workDir, int runs,
                       OperationSamples samples[OP_COUNT], double *peakBytes);

#endif
