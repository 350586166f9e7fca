// The [faults] section: which calls of which library function fail.
// Calls are numbered per function from 1, from process start; every call
// counts, the failing ones included.
#ifndef QZ573SIM_FAULTS_H
#define QZ573SIM_FAULTS_H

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
};

class FaultPlan {
public:
    // `text` is "all" or a list of call numbers; false when it is neither.
    bool Add(const std::string& function, const std::string& text);
    // Counts one call of `function` and tells whether that call fails.
    bool NextCallFails(const char* function);

private:
    std::map<std::string, FaultRule> rules_;
    std::map<std::string, uint32_t> counts_;
};

}  // namespace qz573sim

#endif
