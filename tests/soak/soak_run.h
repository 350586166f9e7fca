// One seeded run of the soak: sessions of PROBE573.EXE on the simulated
// board, each with faults of its own, worked by actions drawn from the
// seed and checked against the model after every one.
#ifndef PROBE573_TESTS_SOAK_RUN_H
#define PROBE573_TESTS_SOAK_RUN_H

#include <map>
#include <string>
#include <vector>

namespace soak {

struct Totals {
    long actions = 0, sessions = 0, crashes = 0, hangs = 0, mismatches = 0;
    long secondPrograms = 0;  // qz573 commands run on the board beside the program
    std::map<std::string, long> outcomes;  // every box text seen (UTF-8), by count
    std::vector<std::string> failures;     // one report per failed run
};

// Runs `actions` actions from `seed` in `folder` (emptied first). False
// after the first failure, which is counted and reported in `totals`.
bool RunSeed(const std::string &folder, unsigned long long seed, long actions, Totals &totals);

}  // namespace soak

#endif
