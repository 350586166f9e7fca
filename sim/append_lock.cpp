#include "sim/append_lock.h"

#include "sim/board_storage.h"

namespace qz573sim {

namespace {
// A holder unchanged this long is asked whether its process still runs;
// one unchanged this long is passed over even so (its process id taken by
// another program, or the program stopped in a debugger): one line's
// append never takes that long.
const DWORD kAskAfterMs = 20;
const DWORD kPassOverAfterMs = 2000;
const LONG64 kCountBits = static_cast<LONG64>(0xFFFFFFFF00000000ull);

DWORD Holder(LONG64 word) { return static_cast<DWORD>(word & 0xFFFFFFFF); }

LONG64 TakenBy(LONG64 word, DWORD process) { return ((word & kCountBits) + (1ll << 32)) | process; }

bool Ended(DWORD process) {
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
    if (!handle) return GetLastError() == ERROR_INVALID_PARAMETER;  // no such process
    bool ended = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    CloseHandle(handle);
    return ended;
}

// How long one word has been seen held, and by then whether to pass it over.
struct Watch {
    bool watching = false;
    DWORD since = 0;
    DWORD asked = 0;

    bool PassOver(LONG64 word) {
        DWORD now = GetTickCount();
        if (!watching) {
            watching = true;
            since = asked = now;
            return false;
        }
        if (now - since >= kPassOverAfterMs) return true;
        if (now - asked < kAskAfterMs) return false;
        asked = now;
        return Ended(Holder(word));
    }
};

void Pause(unsigned round) {
    if (round < 64)
        YieldProcessor();
    else
        Sleep(round < 256 ? 0 : 1);
}
}  // namespace

bool AppendLock::Open(HANDLE file, std::string& error) {
    std::string prefix = FileObjectPrefix(file);
    if (prefix.empty()) {
        error = "the system does not say which file it is (Windows error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    // A mapping of no file starts as zeros: the lock free. Its handle stays
    // open: under Wine a view alone does not keep the name, and the next
    // process would make a lock of its own.
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(LONG64),
                                  (prefix + ".append").c_str());
    if (mapping_) word_ = static_cast<volatile LONG64*>(MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, sizeof(LONG64)));
    if (!word_) error = "its lock cannot be shared (Windows error " + std::to_string(GetLastError()) + ")";
    return word_ != nullptr;
}

void AppendLock::Take() {
    if (!word_) return;
    const DWORD self = GetCurrentProcessId();
    LONG64 seen = free_;  // right at once unless another process appended since
    Watch watch;
    for (unsigned round = 0;; ++round) {
        // A hold of this process is a thread's that ended in its append: the
        // caller lets one thread at a time in.
        if (Holder(seen) == 0 || Holder(seen) == self || watch.PassOver(seen)) {
            LONG64 taken = TakenBy(seen, self);
            LONG64 was = InterlockedCompareExchange64(word_, taken, seen);
            if (was == seen) {
                held_ = taken;
                return;
            }
            seen = was;
            watch = Watch();
            continue;
        }
        Pause(round);
        LONG64 now = InterlockedCompareExchange64(word_, 0, 0);  // reads the word whole; stores 0 only over 0
        if (now != seen) watch = Watch();
        seen = now;
    }
}

void AppendLock::Release() {
    if (!word_) return;
    free_ = held_ & kCountBits;
    // Only while it is still this process's: one passed over lets go no other's hold.
    InterlockedCompareExchange64(word_, free_, held_);
}

}  // namespace qz573sim
