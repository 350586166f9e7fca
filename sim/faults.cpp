/*
 * Decides, call by call, whether a library function is to fail. Add turns a rule's text into a
 * FaultRule, and NextCallFails counts a call and checks it against that rule. Both maps are keyed
 * by exact spelling, so a name in another case must go through LibraryFunctionNamed first. There
 * is no lock here; concurrent callers have to be serialised outside.
 */
#include "sim/faults.h"

#include "device/library_functions.h"
#include "sim/text_util.h"

namespace qz573sim {

namespace {
#define LIBRARY_FUNCTION(name, bytes) #name,
const char* const kFunctions[] = {LIBRARY_FUNCTIONS};
#undef LIBRARY_FUNCTION
}  // namespace

std::string LibraryFunctionNamed(const std::string& name) {
    std::string wanted = Lower(name);
    for (const char* f : kFunctions)
        if (Lower(f) == wanted) return f;
    return std::string();
}

bool FaultPlan::Add(const std::string& function, const std::string& text) {
    FaultRule rule;
    if (Lower(Trim(text)) == "all") {
        rule.all = true;
    } else {
        std::string list = Lower(text);
        // "3 for 200 ms" gives call 3 and lastsMs 200; the tail is then cut off, leaving "3" for
        // the list.
        size_t lasting = list.find(" for ");
        if (lasting != std::string::npos) {
            std::string ms = Trim(list.substr(lasting + 5));
            if (ms.size() < 3 || ms.compare(ms.size() - 2, 2, "ms") != 0 ||
                !ParseNumber(Trim(ms.substr(0, ms.size() - 2)), rule.lastsMs))
                return false;
            list.erase(lasting);
        }
        std::vector<std::string> items = SplitList(list);
        if (items.empty()) return false;
        for (const std::string& item : items) {
            uint32_t n;
            if (!ParseNumber(item, n) || n == 0) return false;
            rule.calls.insert(n);
        }
    }
    // Stored only after everything has parsed, so a bad text leaves an earlier rule for the
    // function in place.
    rules_[function] = rule;
    return true;
}

bool FaultPlan::NextCallFails(const char* function) {
    uint32_t n = ++counts_[function];
    auto it = rules_.find(function);
    if (it == rules_.end()) return false;
    FaultRule& rule = it->second;
    auto now = std::chrono::steady_clock::now();
    // Failures inside the window return before it is set again, so a listed call falling there
    // does not prolong it. With lastsMs 0 the window ends at once.
    if (rule.all || now < rule.failingUntil) return true;
    if (rule.calls.count(n) == 0) return false;
    rule.failingUntil = now + std::chrono::milliseconds(rule.lastsMs);
    return true;
}

}  // namespace qz573sim
