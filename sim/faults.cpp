#include "sim/faults.h"

#include "sim/text_util.h"

namespace qz573sim {

namespace {
const char* const kFunctions[] = {
    "QZ573mOpenDevice",  "QZ573mCloseDevice",   "QZ573GetVersion",     "QZ573GetDrvVersion",
    "QZ573mGetIntLine",  "QZ573mGetIoBaseAddr", "QZ573mSetIntRoutine", "QZ573mReadIoByte",
    "QZ573mReadIoWord",  "QZ573mReadIoDword",   "QZ573mWriteIoByte",   "QZ573mWriteIoWord",
    "QZ573mWriteIoDword", "QZ573mReadConfig",   "QZ573mWriteConfig",   "QZ573mReadI2C",
    "QZ573mWriteI2C",    "QZ573SetStream",      "QZ573StreamSPI",      "QZ571mReadFlash",
    "QZ571mWriteFlash",  "QZ571mLockFlash",     "QZ571mEarseFlash",
};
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
        std::vector<std::string> items = SplitList(text);
        if (items.empty()) return false;
        for (const std::string& item : items) {
            uint32_t n;
            if (!ParseNumber(item, n) || n == 0) return false;
            rule.calls.insert(n);
        }
    }
    rules_[function] = rule;
    return true;
}

bool FaultPlan::NextCallFails(const char* function) {
    uint32_t n = ++counts_[function];
    auto it = rules_.find(function);
    if (it == rules_.end()) return false;
    return it->second.all || it->second.calls.count(n) != 0;
}

}  // namespace qz573sim
