#include "core/compare.h"

#include "core/format.h"
#include "core/texts.h"

ByteDifference CompareBytes(const UCHAR *expected, const UCHAR *found, DWORD count)
{
    ByteDifference difference = {};
    for (DWORD i = 0; i < count; ++i) {
        if (expected[i] == found[i])
            continue;
        // Only the first mismatch is recorded, later ones are just counted: 1 2 3 against 1 9 9
        // gives first 1, expected 2, found 9, differing 2.
        if (difference.differing++ == 0) {
            difference.first = i;
            difference.expected = expected[i];
            difference.found = found[i];
        }
    }
    return difference;
}

std::wstring DifferenceText(const WCHAR *failedFormat, const ByteDifference &difference)
{
    return Format(failedFormat, difference.first) +
           Format(Text(TEXT_DIFFERENCE), difference.expected, difference.found,
                  (unsigned long)difference.differing);
}
