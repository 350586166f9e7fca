// Ranges of a part's cells or bytes: every operation on the EEPROM or the
// flash refuses, before any call, a range that does not lie inside it.
#ifndef PROBE573_CORE_PART_RANGE_H
#define PROBE573_CORE_PART_RANGE_H

#include <windows.h>

// True when the `count` units from `first` on lie inside a part of
// `partSize` (no count from the end on, however large, wraps around).
inline bool RangeInside(ULONG first, ULONG count, ULONG partSize)
{
    return first <= partSize && count <= partSize - first;
}

// The first unit of such a range that the part has not.
inline ULONG FirstOutside(ULONG first, ULONG partSize)
{
    return first > partSize ? first : partSize;
}

#endif
