// The files the benchmarks work with.
#ifndef PROBE573_BENCH_BENCH_FILES_H
#define PROBE573_BENCH_BENCH_FILES_H

#include <string>

// A full flash image in which no byte is 0xFF, so a dump of an erased or
// unprogrammed flash cannot pass for it.
std::string FlashImage();
// The file `path` made to hold `bytes`.
bool WriteBytes(const std::string &path, const std::string &bytes);

#endif
