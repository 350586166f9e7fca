// The [faults] section: which calls of which library function fail.
// Calls are numbered per function from 1, from process start; every call
// counts, the failing ones included.
#ifndef QZ573SIM_FAULTS_H
#define QZ573SIM_FAULTS_H

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace qz573sim {

// The library function of that name in any letter case, spelt as exported;
// empty when there is none. These are the keys [faults] accepts.
std::string LibraryFunctionNamed(const std::string& name);

struct FaultRule {
    bool all = false;
    std::set<uint32_t> calls;
    // "N for M ms": after a listed call fails, every call of the function
    // fails for M ms more (a part that stays silent, not one refused call).
    uint32_t lastsMs = 0;
    std::chrono::steady_clock::time_point failingUntil;
};

class FaultPlan {
public:
    // `text` is "all" or a list of call numbers, perhaps followed by
    // "for M ms"; false when it is neither.
    bool Add(const std::string& function, const std::string& text);
    // Counts one call of `function` and tells whether that call fails.
    bool NextCallFails(const char* function);

private:
    std::map<std::string, FaultRule> rules_;
    std::map<std::string, uint32_t> counts_;
};

}  // namespace qz573sim

#endif
