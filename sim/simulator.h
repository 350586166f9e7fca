// The simulated board as a whole: the chips, the trace, the fault plan and
// the interrupt thread. One lock guards what the process holds of it; the
// library functions hold it for the whole call (trace line included), the
// interrupt thread never holds it while a routine runs. What the chips keep
// is the board's (ChipStorage): a call also holds the lock of each part it
// works on for its model work (ApiCall::Lock), always after this one.
#ifndef QZ573SIM_SIMULATOR_H
#define QZ573SIM_SIMULATOR_H

#include <windows.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "sim/board_file.h"
#include "sim/chip.h"
#include "sim/trace.h"

namespace qz573sim {

class Simulator {
public:
    // The board is read on the first call, once per process. The simulator
    // is never destroyed: its thread may run until the process ends.
    static Simulator& Get();

    std::mutex& Mutex() { return mutex_; }
    BoardConfig& Board() { return board_; }
    TraceWriter& Trace() { return trace_; }
    bool OnInterruptThread() const { return GetCurrentThreadId() == interruptThread_; }

    // The functions below expect the lock to be held, and the part locks
    // they name.
    Chip* Present(uint32_t device);
    Chip* Opened(uint32_t device);
    // The present chip whose window holds the absolute `port`, or null.
    Chip* WindowChip(uint32_t port);
    // Absolute port addresses: a port inside a present chip's window reaches
    // that chip; any other reads all ones and drops writes. The registers
    // of the chip reached.
    uint8_t ReadPort(uint32_t port);
    void WritePort(uint32_t port, uint8_t value);
    // The registers and the EEPROM.
    void Open(Chip& chip, uint32_t trigger, uint32_t enableInt, uint32_t polarity);
    // The registers.
    void Close(Chip& chip);
    // False when every listener slot of the chip is a running program's.
    bool SetRoutine(Chip& chip, QZ573_INT_ROUTINE routine);

    // Every library call waits here, at its start, while a test holds the
    // board, and while a test holds the routine's calls (those of the
    // interrupt thread) or those of the other threads.
    void WaitWhileHeld(std::unique_lock<std::mutex>& lock);
    // Every call that has taken a part's lock passes here: the one a test
    // stops (StopMidCall) waits here for good, the part still held.
    void StopHereIfAsked(std::unique_lock<std::mutex>& lock);
    // With routine_under_lock, the library's call lock: a call from any thread
    // but the interrupt thread begins only while no routine runs or waits to,
    // and a routine runs only once the calls under way have ended.
    void BeginCall(std::unique_lock<std::mutex>& lock);
    void EndCall();

    // The test interface; these take the locks themselves.
    bool RaiseInterrupts(uint32_t device, uint32_t count, uint32_t timeoutMs);
    bool WaitIdle(uint32_t timeoutMs);
    void Hold(bool hold);
    void HoldDeliveries(bool hold);
    bool StopMidCall(uint32_t timeoutMs);
    void HoldRoutineCalls(uint32_t goOn);
    void HoldCallsAfter(uint32_t goOn);
    bool WaitHeldCall(uint32_t timeoutMs);

private:
    using Clock = Chip::Clock;

    Simulator();
    // The chip as the board keeps it, powered up when the machine has
    // started since and no running program has the board (or it never was).
    void Attach(Chip& chip, std::vector<std::string>& notes);
    // All of the chip's parts as at power-up; its part locks held.
    void PowerUp(Chip& chip);
    // The registers and the EEPROM.
    void LoadIdentity(Chip& chip);
    void SetGp0(Chip& chip, bool high);
    void LineChanged(Chip& chip);
    // This process's listener slot of the chip, or null; registers held.
    Listener* OwnListener(Chip& chip);
    // Takes, refreshes or frees this process's listener slot, as its open
    // and routine have it; false when it needs a slot and none is free or
    // a dead program's. Registers held.
    bool UpdateListener(Chip& chip);
    void Wake(uint32_t process);
    // The chip whose routine is due now (or -1), and when the next
    // throttled one will be; false when nothing is pending at all. A
    // storm's next call is due from the routine's return: a release of the
    // line meanwhile does not take it back.
    bool Pending(Clock::time_point now, int& due, Clock::time_point& next);
    void Deliver(Chip& chip, std::unique_lock<std::mutex>& lock);
    void InterruptLoop();
    // Waits, the lock released meanwhile, until `done` or the deadline;
    // other processes change a shared board without notice, so on one it
    // looks again every two milliseconds.
    template <typename Done>
    bool WaitFor(std::unique_lock<std::mutex>& lock, Clock::time_point deadline, Done done);
    void LetCallsBegin();
    void StopThreadAtExit();
    void StopThread();

    std::mutex mutex_;
    HANDLE wake_ = nullptr;             // for the interrupt thread; named when other processes share the board
    std::condition_variable changed_;   // GP0 moved or a delivery ended (test interface)
    std::condition_variable released_;  // a test let the held calls go
    BoardConfig board_;
    std::string objectPrefix_;  // of the board's named objects; empty for a board of the process's own
    uint32_t process_ = GetCurrentProcessId();
    TraceWriter trace_;
    std::array<Chip, kMaxChips> chips_;
    std::thread thread_;
    DWORD interruptThread_ = 0;
    bool quit_ = false;
    bool loopEnded_ = false;
    bool delivering_ = false;
    bool deliveryWaiting_ = false;  // a routine due waits for the calls under way
    unsigned callsUnderWay_ = 0;
    std::condition_variable callsMayBegin_;
    std::condition_variable callsEnded_;
    bool held_ = false;
    bool deliveriesHeld_ = false;  // a test keeps raised interrupts from their routines
    bool stopAsked_ = false;  // the next call that takes a part's lock stops there
    bool stopped_ = false;
    std::condition_variable never_;  // what a stopped call waits for
    static constexpr uint32_t kAllGoOn = 0xFFFFFFFFu;  // QZ573SIM_ALL_GO_ON
    uint32_t routineCallsGoOn_ = kAllGoOn;  // the routine's calls that go on before a test's hold
    uint32_t otherCallsGoOn_ = kAllGoOn;    // the same for the calls of every other thread
    unsigned callsWaiting_ = 0;             // of those, how many wait at that hold now
    unsigned nextPick_ = 0;
};

}  // namespace qz573sim

#endif
