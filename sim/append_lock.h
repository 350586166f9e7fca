// One append at a time to a file, across every process that has it open.
// Wine does not append atomically: a write to a handle opened for appending
// only takes the file's size and then writes there, so two processes
// appending at once can write at the same offset, and one line overwrites
// the other. The lock is a word in memory shared by those processes, named
// after the file itself: taking and letting go of it is one interlocked
// operation each while nobody else appends, and a lock whose holder died,
// or that has been held for seconds, is taken over.
#ifndef QZ573SIM_APPEND_LOCK_H
#define QZ573SIM_APPEND_LOCK_H

#include <windows.h>

#include <string>

namespace qz573sim {

class AppendLock {
public:
    // The lock of the file `file` is open on; false with `error` when there
    // can be none, and then Take and Release do nothing.
    bool Open(HANDLE file, std::string& error);
    // One thread of a process at a time: the caller keeps its threads apart,
    // so a hold of its own process found here is of a thread that ended.
    void Take();
    void Release();

private:
    HANDLE mapping_ = nullptr;
    volatile LONG64* word_ = nullptr;  // the count of takings above, the holder's process id below (0: free)
    LONG64 free_ = 0;                  // the word as this process last let it go
    LONG64 held_ = 0;                  // the word as this process took it
};

}  // namespace qz573sim

#endif
