// What tracing costs a library call: makes COUNT calls of one traced kind
// (a port read on the open chip 0) on the board QZ573SIM_BOARD names and
// prints the mean time of one, in nanoseconds. Run it on a board with a
// trace and on one without: the difference is the trace line's cost.
//   trace_calls.exe [COUNT]   (default 100000)
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "device/qz573dll.h"

int main(int argc, char** argv) {
    long count = argc > 1 ? std::atol(argv[1]) : 100000;
    if (count <= 0 || QZ573mOpenDevice(0, 0, 0, 0) == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "trace_calls: no chip 0 to call\n");
        return 1;
    }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    UCHAR value = 0;
    for (long i = 0; i < count; ++i) QZ573mReadIoByte(0, 0xd002, &value);
    QueryPerformanceCounter(&end);
    double ns = 1e9 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    std::printf("%.0f ns per call\n", ns / static_cast<double>(count));
    QZ573mCloseDevice(0);
    return 0;
}
