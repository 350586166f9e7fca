/*
 * Does the work stored by Spreads in slices that follow the clock, until the call's end time.
 */
#include "sim/api_call.h"

#include <windows.h>

namespace qz573sim {

namespace {
// How often a spread call brings its part up to date while it lasts.
constexpr Duration kSpreadStep = std::chrono::milliseconds(1);
}  // namespace

void ApiCall::DoSpreadWork() {
    const Duration total = end_ - start_;
    uint32_t done = 0;
    while (done < spreadPieces_) {
        Clock::time_point now = Clock::now();
        uint32_t due = spreadPieces_;
        // Rounded down: 256 pieces over 10 ms give 64 at 2.5 ms. From end_ on all are due, which
        // ends the loop.
        if (now < end_)
            due = static_cast<uint32_t>(static_cast<uint64_t>(spreadPieces_) * (now - start_).count() /
                                        total.count());
        if (due > done) {
            // Lives only in this block, so the part is let go before the wait below.
            HeldLocks step;
            if (!step.Take(spreadChip_->storage.Lock(spreadPart_)))
                sim_.Trace().Note(LockFailure(spreadChip_->number) + ": " + name_ + " goes on without it");
            spreadWork_(done, due);
            done = due;
        }
        if (done == spreadPieces_) break;
        lock_.unlock();
        if (end_ - now > kSpreadStep * 2)
            Sleep(static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(kSpreadStep).count()));
        else
            WaitUntil(end_);
        // The next slice, Finish and the destructor all need the model lock held again.
        lock_.lock();
    }
}

}  // namespace qz573sim
