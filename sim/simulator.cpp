#include "sim/simulator.h"

#include <cstdlib>
#include <vector>

#include "sim/files.h"

namespace qz573sim {

namespace {
// A level interrupt still asserted when its routine returns is delivered
// again, but not more often than this.
constexpr auto kStormInterval = std::chrono::milliseconds(1);
}  // namespace

Simulator& Simulator::Get() {
    static std::once_flag once;
    static Simulator* instance = nullptr;
    std::call_once(once, [] { instance = new Simulator(); });
    return *instance;
}

Simulator::Simulator() {
    std::vector<std::string> notes;
    board_ = LoadBoard(notes);  // cppcheck-suppress useInitializationList ; the notes it gathers are traced below
    trace_.Open(board_.trace);
    for (const std::string& note : notes) trace_.Note(note);
    if (!board_.stateDir.empty()) CreateDirectoryA(board_.stateDir.c_str(), nullptr);
    for (unsigned n = 0; n < kMaxChips; ++n) {
        chips_[n].number = n;
        chips_[n].config = board_.chips[n];
        if (chips_[n].config.present) PowerUp(chips_[n]);
    }
    thread_ = std::thread(&Simulator::InterruptLoop, this);
    StopThreadAtExit();
}

void Simulator::PowerUp(Chip& chip) {
    chip.io.fill(0);
    chip.io[kGp0Port] = kGp0Bit;  // GP0 high
    const ChipConfig& c = chip.config;
    chip.configSpace.PowerUp(c.headerBar0.value_or(c.ioBase | 1),  // an I/O BAR
                             c.headerIntLine.value_or(static_cast<uint8_t>(c.irq)));
    chip.eeprom.SetWriteProtect(c.eepromWp);
    if (board_.stateDir.empty()) return;
    std::string prefix = JoinPath(board_.stateDir, "chip" + std::to_string(chip.number));
    if (chip.config.eeprom)
        LoadMemory(prefix + "-eeprom.bin", chip.eeprom.Cells().data(), chip.eeprom.Cells().size(), chip.eepromFile);
    if (chip.config.flash)
        LoadMemory(prefix + "-flash.bin", chip.flash.Bytes().data(), chip.flash.Bytes().size(), chip.flashFile);
}

// A missing file means a memory as shipped, kept from now on. A file that
// cannot be used is left alone, and so is the memory's file for the rest
// of the process, so that nothing overwrites what someone may want to see.
void Simulator::LoadMemory(const std::string& file, uint8_t* data, size_t size, std::string& keptFile) {
    std::string contents;
    switch (ReadWholeFile(file, contents)) {
    case ReadResult::Missing:
        keptFile = file;
        return;
    case ReadResult::Failed:
        trace_.Note("cannot read " + file + "; the memory starts as shipped and is not kept");
        return;
    case ReadResult::Ok:
        break;
    }
    if (contents.size() != size) {
        trace_.Note(file + " has " + std::to_string(contents.size()) + " bytes, not " + std::to_string(size) +
                    "; refused: the memory starts as shipped and is not kept, the file is left as it is");
        return;
    }
    std::copy(contents.begin(), contents.end(), data);
    keptFile = file;
}

void Simulator::Save(const std::string& file, const uint8_t* data, size_t size) {
    std::string error;
    if (!file.empty() && !ReplaceFile(file, data, size, error)) trace_.Note(error);
}

void Simulator::SaveEeprom(Chip& chip) {
    Save(chip.eepromFile, chip.eeprom.Cells().data(), chip.eeprom.Cells().size());
}

void Simulator::SaveFlash(Chip& chip) {
    Save(chip.flashFile, chip.flash.Bytes().data(), chip.flash.Bytes().size());
}

Chip* Simulator::Present(uint32_t device) {
    return device < kMaxChips && chips_[device].config.present ? &chips_[device] : nullptr;
}

Chip* Simulator::Opened(uint32_t device) {
    Chip* chip = Present(device);
    return chip && chip->open ? chip : nullptr;
}

uint8_t Simulator::ReadPort(uint32_t port) {
    for (const Chip& chip : chips_)
        if (chip.config.present && chip.WindowHolds(port)) return chip.io[port - chip.config.ioBase];
    return 0xFF;
}

void Simulator::WritePort(uint32_t port, uint8_t value) {
    for (Chip& chip : chips_) {
        if (!chip.config.present || !chip.WindowHolds(port)) continue;
        uint8_t offset = static_cast<uint8_t>(port - chip.config.ioBase);
        if (offset == kGp0Port) {
            bool wasHigh = chip.Gp0High();
            chip.io[offset] = value;
            if (chip.Gp0High() != wasHigh) LineChanged(chip);
        } else {
            chip.io[offset] = value;
        }
        return;
    }
}

void Simulator::SetGp0(Chip& chip, bool high) {
    uint8_t value = high ? chip.io[kGp0Port] | kGp0Bit : chip.io[kGp0Port] & ~kGp0Bit;
    WritePort(chip.config.ioBase + kGp0Port, value);
}

// GP0 moved, so with the wiring in place INT# moved with it.
void Simulator::LineChanged(Chip& chip) {
    if (chip.config.intWired) {
        if (!chip.IntActive())
            chip.releasedSinceCall = true;
        else if (chip.trigger == QZ573_INT_EDGE && chip.Delivers())
            ++chip.pendingEdges;
        wake_.notify_one();
    }
    changed_.notify_all();
}

void Simulator::Open(Chip& chip, uint32_t trigger, uint32_t enableInt, uint32_t polarity) {
    chip.open = true;
    chip.trigger = trigger;
    chip.enableInt = enableInt;
    chip.polarity = polarity;
    chip.pendingEdges = 0;
    chip.releasedSinceCall = true;
    Identity identity = kDefaultIdentity;
    if (chip.config.eeprom && chip.config.loadsIdentity) IdentityFromImage(chip.eeprom.Cells().data(), identity);
    if (chip.config.headerVendor) identity.vendor = *chip.config.headerVendor;
    chip.configSpace.LoadIdentity(identity);
    wake_.notify_one();
}

void Simulator::Close(Chip& chip) {
    chip.open = false;
    chip.routine = nullptr;
    chip.pendingEdges = 0;
    changed_.notify_all();
}

void Simulator::SetRoutine(Chip& chip, QZ573_INT_ROUTINE routine) {
    chip.routine = routine;
    chip.pendingEdges = 0;
    wake_.notify_one();
    changed_.notify_all();
}

bool Simulator::Pending(Clock::time_point now, int& due, Clock::time_point& next) {
    bool pending = false;
    due = -1;
    next = Clock::time_point::max();
    for (unsigned i = 0; i < kMaxChips; ++i) {
        unsigned n = (nextPick_ + i) % kMaxChips;  // round robin: no chip starves another
        Chip& chip = chips_[n];
        if (!chip.Delivers()) continue;
        Clock::time_point at;
        if (chip.trigger == QZ573_INT_EDGE) {
            if (chip.pendingEdges == 0) continue;
            at = now;
        } else {
            if (!chip.IntActive()) continue;
            at = chip.releasedSinceCall ? now : chip.lastCall + kStormInterval;
        }
        pending = true;
        if (at <= now && due < 0) due = static_cast<int>(n);
        if (at > now && at < next) next = at;
    }
    return pending;
}

void Simulator::InterruptLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    interruptThread_ = GetCurrentThreadId();
    while (!quit_) {
        int due;
        Clock::time_point next;
        Clock::time_point now = Clock::now();
        if (!Pending(now, due, next)) {
            LetCallsBegin();
            wake_.wait(lock);
            continue;
        }
        if (due < 0) {
            LetCallsBegin();
            wake_.wait_until(lock, next);
            continue;
        }
        if (board_.routineUnderLock && callsUnderWay_ > 0) {
            // No call begins now; the routine runs once those under way end.
            deliveryWaiting_ = true;
            callsEnded_.wait(lock, [this] { return callsUnderWay_ == 0 || quit_; });
            continue;  // what is due may have changed meanwhile
        }
        Chip& chip = chips_[due];
        nextPick_ = static_cast<unsigned>(due) + 1;
        if (chip.trigger == QZ573_INT_EDGE) --chip.pendingEdges;
        chip.releasedSinceCall = false;
        chip.lastCall = now;
        QZ573_INT_ROUTINE routine = chip.routine;
        delivering_ = true;
        lock.unlock();
        routine();
        lock.lock();
        delivering_ = false;
        changed_.notify_all();
        LetCallsBegin();
    }
    loopEnded_ = true;
    changed_.notify_all();
}

// Wine can crash when a process ends while one of its threads still runs,
// and ExitProcess ends threads where they stand. So the thread is stopped
// from the C runtime's exit(), which runs before ExitProcess, and the DLL
// stays loaded until then so that the exit routine cannot dangle.
void Simulator::StopThreadAtExit() {
    HMODULE self;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<LPCSTR>(&Simulator::Get), &self);
    typedef _onexit_t(__cdecl * OnExit)(_onexit_t);
    HMODULE crt = GetModuleHandleA("msvcrt.dll");
    OnExit onExit = crt ? reinterpret_cast<OnExit>(reinterpret_cast<void*>(GetProcAddress(crt, "_onexit"))) : nullptr;
    if (onExit) onExit([]() -> int {
        Get().StopThread();
        return 0;
    });
}

void Simulator::StopThread() {
    std::unique_lock<std::mutex> lock(mutex_);
    quit_ = true;
    wake_.notify_all();
    // A routine that never returns must not hold up the process's end.
    bool ended = changed_.wait_for(lock, std::chrono::seconds(2), [this] { return loopEnded_; });
    lock.unlock();
    if (ended) thread_.join();
}

void Simulator::WaitWhileHeld(std::unique_lock<std::mutex>& lock) {
    released_.wait(lock, [this] { return !held_; });
}

void Simulator::BeginCall(std::unique_lock<std::mutex>& lock) {
    if (!board_.routineUnderLock || OnInterruptThread()) return;  // the routine holds the lock itself
    callsMayBegin_.wait(lock, [this] { return !delivering_ && !deliveryWaiting_; });
    ++callsUnderWay_;
}

void Simulator::EndCall() {
    if (!board_.routineUnderLock || OnInterruptThread()) return;
    if (--callsUnderWay_ == 0) callsEnded_.notify_all();
}

void Simulator::LetCallsBegin() {
    deliveryWaiting_ = false;
    callsMayBegin_.notify_all();
}

void Simulator::Hold(bool hold) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = hold;
    if (!hold) released_.notify_all();
}

bool Simulator::RaiseInterrupts(uint32_t device, uint32_t count, uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    Chip* chip = Present(device);
    if (!chip) return false;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    auto released = [chip] { return chip->Gp0High(); };
    for (uint32_t i = 0; i < count; ++i) {
        if (!changed_.wait_until(lock, deadline, released)) return false;
        SetGp0(*chip, false);
    }
    return changed_.wait_until(lock, deadline, released);
}

bool Simulator::WaitIdle(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    return changed_.wait_until(lock, deadline, [this] {
        int due;
        Clock::time_point next;
        return !delivering_ && !Pending(Clock::now(), due, next);
    });
}

}  // namespace qz573sim
