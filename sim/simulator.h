// The simulated board as a whole: the chips, the trace, the fault plan and
// the interrupt thread. One lock guards all of it; the library functions
// hold it for the whole call (trace line included), the interrupt thread
// never holds it while a routine runs.
#ifndef QZ573SIM_SIMULATOR_H
#define QZ573SIM_SIMULATOR_H

#include <windows.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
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

    // The functions below expect the lock to be held.
    Chip* Present(uint32_t device);
    Chip* Opened(uint32_t device);
    // Absolute port addresses: a port inside a present chip's window reaches
    // that chip; any other reads all ones and drops writes.
    uint8_t ReadPort(uint32_t port);
    void WritePort(uint32_t port, uint8_t value);
    void Open(Chip& chip, uint32_t trigger, uint32_t enableInt, uint32_t polarity);
    void Close(Chip& chip);
    void SetRoutine(Chip& chip, QZ573_INT_ROUTINE routine);
    void SaveEeprom(Chip& chip);
    void SaveFlash(Chip& chip);

    // Every library call waits here, at its start, while a test holds the board.
    void WaitWhileHeld(std::unique_lock<std::mutex>& lock);
    // With routine_under_lock, the library's call lock: a call from any thread
    // but the interrupt thread begins only while no routine runs or waits to,
    // and a routine runs only once the calls under way have ended.
    void BeginCall(std::unique_lock<std::mutex>& lock);
    void EndCall();

    // The test interface; these take the lock themselves.
    bool RaiseInterrupts(uint32_t device, uint32_t count, uint32_t timeoutMs);
    bool WaitIdle(uint32_t timeoutMs);
    void Hold(bool hold);

private:
    using Clock = Chip::Clock;

    Simulator();
    void PowerUp(Chip& chip);
    void LoadMemory(const std::string& file, uint8_t* data, size_t size, std::string& keptFile);
    void Save(const std::string& file, const uint8_t* data, size_t size);
    void SetGp0(Chip& chip, bool high);
    void LineChanged(Chip& chip);
    // The chip whose routine is due now (or -1), and when the next
    // throttled one will be; false when nothing is pending at all.
    bool Pending(Clock::time_point now, int& due, Clock::time_point& next);
    void InterruptLoop();
    void LetCallsBegin();
    void StopThreadAtExit();
    void StopThread();

    std::mutex mutex_;
    std::condition_variable wake_;     // for the interrupt thread
    std::condition_variable changed_;  // GP0 moved or a delivery ended (test interface)
    std::condition_variable released_;  // a test let the held calls go
    BoardConfig board_;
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
    unsigned nextPick_ = 0;
};

}  // namespace qz573sim

#endif
