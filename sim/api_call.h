// What every exported function does around its work: take the model lock,
// count the call against the fault plan, hold the board's parts it works on
// (Lock), last as long as the board's parts take (under datasheet timing),
// and trace the call as it returns.
#ifndef QZ573SIM_API_CALL_H
#define QZ573SIM_API_CALL_H

#include <chrono>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>

#include "sim/part_timing.h"
#include "sim/simulator.h"
#include "sim/text_util.h"
#include "sim/trace.h"

namespace qz573sim {

class ApiCall {
public:
    using Clock = std::chrono::steady_clock;

    explicit ApiCall(const char* name) : sim_(Simulator::Get()), lock_(sim_.Mutex()), name_(name) {
        sim_.WaitWhileHeld(lock_);
        sim_.BeginCall(lock_);
        faulted_ = sim_.Board().faults.NextCallFails(name);
        start_ = end_ = Clock::now();
    }
    ~ApiCall() { sim_.EndCall(); }  // the lock is still held here
    ApiCall(const ApiCall&) = delete;
    ApiCall& operator=(const ApiCall&) = delete;

    // A faulted call fails before it does anything.
    bool Faulted() const { return faulted_; }
    Simulator& Sim() { return sim_; }
    // The open chip of that number; null for a faulted call.
    Chip* Opened(uint32_t device) { return faulted_ ? nullptr : sim_.Opened(device); }

    // Holds the chip's part for this call's model work: the call is one
    // step on that part for every process sharing the board. The parts are
    // let go as the call finishes, before it waits out its time; a call
    // locks its parts in the board's order (chip number, then Part). False
    // when the lock cannot be had: the call fails then, doing nothing.
    [[nodiscard]] bool Lock(Chip& chip, Part part) {
        if (!parts_.Take(chip.storage.Lock(part))) {
            sim_.Trace().Note(LockFailure(chip.number) + ": " + name_ + " fails");
            return false;
        }
        sim_.StopHereIfAsked(lock_);
        return true;
    }
    // The registers of each chip whose window the `width` ports from `port` reach.
    [[nodiscard]] bool LockPorts(uint32_t port, unsigned width) {
        for (uint32_t n = 0; n < kMaxChips; ++n) {
            Chip* chip = sim_.Present(n);
            bool reached = false;
            for (unsigned i = 0; i < width && chip && !reached; ++i) reached = sim_.WindowChip(port + i) == chip;
            if (reached && !Lock(*chip, Part::Registers)) return false;
        }
        return true;
    }

    // What the parts take for this call; it returns that long after it
    // started when the board keeps the datasheet's timing.
    void Takes(Duration duration) {
        if (sim_.Board().timing == Timing::Datasheet) end_ = start_ + duration;
    }
    // The call returns this long after it started, whatever the timing.
    void Lasts(Duration duration) { end_ = start_ + duration; }
    // When the call returns: the parts are done then.
    Clock::time_point Returns() const { return end_; }

    // Work the part does piece by piece over the call's time (a flash
    // programmed byte by byte): `work(from, to)` does pieces [from, to),
    // each when its share of the call's time has passed, holding the part
    // for that step only, so that what any process sees (or what is left
    // when this one is killed) is what the part holds by then. Call after
    // Takes; without the datasheet's timing everything is done at once.
    void Spreads(Chip& chip, Part part, uint32_t pieces, std::function<void(uint32_t, uint32_t)> work) {
        if (end_ <= start_ || pieces == 0) {
            work(0, pieces);
            return;
        }
        spreadChip_ = &chip;
        spreadPart_ = part;
        spreadPieces_ = pieces;
        spreadWork_ = std::move(work);
    }

    // Writes the trace line as the call returns. A call that returns at
    // once keeps the lock throughout, so lines appear in the order the
    // calls took effect; one that lasts lets other threads' calls go on
    // meanwhile (the routine's port accesses while a flash is erased), and
    // its line appears when it returns.
    void Finish(std::initializer_list<std::string> args, unsigned long result) {
        parts_.Release();
        std::string line = CallLine(name_, args, result);
        if (spreadWork_) DoSpreadWork();
        if (end_ > Clock::now()) {
            lock_.unlock();
            WaitUntil(end_);
            lock_.lock();
        }
        sim_.Trace().Call(line, sim_.OnInterruptThread());
    }

private:
    // Spreads' steps, the model lock let go between them.
    void DoSpreadWork();

    Simulator& sim_;
    std::unique_lock<std::mutex> lock_;
    HeldLocks parts_;  // after lock_: released before it
    const char* name_;
    bool faulted_ = false;
    Clock::time_point start_;
    Clock::time_point end_;
    Chip* spreadChip_ = nullptr;
    Part spreadPart_ = Part::Registers;
    uint32_t spreadPieces_ = 0;
    std::function<void(uint32_t, uint32_t)> spreadWork_;
};

}  // namespace qz573sim

#endif
