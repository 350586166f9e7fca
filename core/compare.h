// Where a read-back differs from what was written, as both programs say it.
#ifndef PROBE573_CORE_COMPARE_H
#define PROBE573_CORE_COMPARE_H

#include <windows.h>

#include <string>

struct ByteDifference {
    DWORD first;  // the first address that differs
    UCHAR expected;
    UCHAR found;
    DWORD differing;  // how many bytes differ; 0 when none does
};

// Compares `count` bytes.
ByteDifference CompareBytes(const UCHAR *expected, const UCHAR *found, DWORD count);
// `failedFormat` with the first differing address, then the byte expected,
// the byte found and how many bytes differ:
// "校验FLASH失败,地址01AB: 应为44,读出BB,共2个字节不同".
std::wstring DifferenceText(const WCHAR *failedFormat, const ByteDifference &difference);

#endif
