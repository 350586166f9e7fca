/*
 * Supplies the benchmarks' clock, median and timed polling, all in microseconds except the
 * time-out, which is in milliseconds.
 */
#include "bench/clock.h"

#include <algorithm>

double NowUs()
{
    static LARGE_INTEGER frequency;
    // Zero means not asked yet; the frequency stays fixed while the system runs.
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart * 1e6 / (double)frequency.QuadPart;
}

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    size_t middle = samples.size() / 2;
    // Samples 1, 3, 5, 9 give (3 + 5) / 2 = 4.
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

bool PollUntil(const std::function<bool()> &done, double spacingUs, DWORD timeoutMs)
{
    double deadline = NowUs() + timeoutMs * 1000.0;
    for (;;) {
        if (done())
            return true;
        double next = NowUs() + spacingUs;
        // Gives up when the next test would fall past the deadline, up to one spacing early.
        if (next > deadline)
            return false;
        while (NowUs() < next) {
        }
    }
}
