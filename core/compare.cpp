#include "core/compare.h"

#include "core/format.h"

ByteDifference CompareBytes(const UCHAR *expected, const UCHAR *found, DWORD count)
{
    ByteDifference difference = {};
    for (DWORD i = 0; i < count; ++i) {
        if (expected[i] == found[i])
            continue;
        if (difference.differing++ == 0) {
            difference.first = i;
            difference.expected = expected[i];
            difference.found = found[i];
        }
    }
    return difference;
}

std::string DifferenceText(const char *failedFormat, const ByteDifference &difference)
{
    return Format(failedFormat, difference.first) +
           Format(": 应为%02X,读出%02X,共%lu个字节不同", difference.expected, difference.found,
                  (unsigned long)difference.differing);
}
