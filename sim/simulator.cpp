#include "sim/simulator.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/files.h"

namespace qz573sim {

namespace {
// A level interrupt still asserted when its routine returns is delivered
// again, but not more often than this.
constexpr auto kStormInterval = std::chrono::milliseconds(1);
// How often a wait looks at a board other processes may change.
constexpr auto kLookAgain = std::chrono::milliseconds(2);

// The event that wakes a process's interrupt thread.
std::string WakeEventName(const std::string& prefix, uint32_t process) {
    return prefix + ".irq." + std::to_string(process);
}

// Every part of the chip locked, in the board's order; false when one cannot be.
bool TakeAll(HeldLocks& held, const Chip& chip) {
    for (unsigned part = 0; part < kPartCount; ++part)
        if (!held.Take(chip.storage.Lock(static_cast<Part>(part)))) return false;
    return true;
}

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
    if (!board_.stateDir.empty()) {
        CreateDirectoryA(board_.stateDir.c_str(), nullptr);
        objectPrefix_ = BoardObjectPrefix(board_.stateDir, notes);
    }
    wake_ = CreateEventA(nullptr, FALSE, FALSE,
                         objectPrefix_.empty() ? nullptr : WakeEventName(objectPrefix_, process_).c_str());
    for (unsigned n = 0; n < kMaxChips; ++n) {
        chips_[n].number = n;
        chips_[n].config = board_.chips[n];
        if (chips_[n].config.present) Attach(chips_[n], notes);
    }
    for (const std::string& note : notes) trace_.Note(note);
    thread_ = std::thread(&Simulator::InterruptLoop, this);
    StopThreadAtExit();
}

void Simulator::Attach(Chip& chip, std::vector<std::string>& notes) {
    chip.storage.ShipEeprom(chip.config.eepromShipped);
    if (!board_.stateDir.empty())
        chip.storage.UseFolder(board_.stateDir, objectPrefix_, chip.number, chip.config.eeprom, chip.config.flash,
                               notes);
    chip.Bind();
    HeldLocks held;
    if (!TakeAll(held, chip)) {
        notes.push_back(LockFailure(chip.number) + ": its state is left as it is");
        return;
    }
    ChipState& state = chip.State();
    uint64_t started = MachineStart();
    // A board a running program has is never powered up under it, whatever
    // the clock says; the machine has not restarted meanwhile, then.
    bool inUse = chip.storage.MarkInUse(notes);
    if (state.magic != kStateMagic || (!inUse && !SameMachineStart(state.machineStart, started))) {
        state.magic = 0;  // a power-up cut short is done again by the next program
        PowerUp(chip);
        state.magic = kStateMagic;
    }
    // The start as this program finds it, so that the record follows the
    // clock where it drifts from the tick count or is set while in use.
    state.machineStart = started;
}

void Simulator::PowerUp(Chip& chip) {
    ChipState& state = chip.State();
    std::memset(state.io, 0, sizeof state.io);
    state.io[kGp0Port] = kGp0Bit;  // GP0 high
    const ChipConfig& c = chip.config;
    chip.configSpace.PowerUp(c.headerBar0.value_or(c.ioBase | 1),  // an I/O BAR
                             c.headerIntLine.value_or(static_cast<uint8_t>(c.irq)));
    LoadIdentity(chip);
    state.spiMode = 0;
    chip.flash.SetProtected(true);
    chip.eeprom.Idle();
    std::memset(state.listeners, 0, sizeof state.listeners);
}

// The identity from the EEPROM's image, as the chip loads it, into the header.
void Simulator::LoadIdentity(Chip& chip) {
    Identity identity = kDefaultIdentity;
    if (chip.config.eeprom && chip.config.loadsIdentity) IdentityFromImage(chip.eeprom.Cells(), identity);
    if (chip.config.headerVendor) identity.vendor = *chip.config.headerVendor;
    chip.configSpace.LoadIdentity(identity);
}

Chip* Simulator::Present(uint32_t device) {
    return device < kMaxChips && chips_[device].config.present ? &chips_[device] : nullptr;
}

Chip* Simulator::Opened(uint32_t device) {
    Chip* chip = Present(device);
    return chip && chip->open ? chip : nullptr;
}

Chip* Simulator::WindowChip(uint32_t port) {
    for (Chip& chip : chips_)
        if (chip.config.present && chip.WindowHolds(port)) return &chip;
    return nullptr;
}

uint8_t Simulator::ReadPort(uint32_t port) {
    Chip* chip = WindowChip(port);
    return chip ? chip->Io()[port - chip->config.ioBase] : 0xFF;
}

void Simulator::WritePort(uint32_t port, uint8_t value) {
    Chip* chip = WindowChip(port);
    if (!chip) return;
    uint8_t offset = static_cast<uint8_t>(port - chip->config.ioBase);
    bool wasHigh = chip->Gp0High();
    chip->Io()[offset] = value;
    if (offset == kGp0Port && chip->Gp0High() != wasHigh) LineChanged(*chip);
}

void Simulator::SetGp0(Chip& chip, bool high) {
    uint8_t gp0 = chip.Io()[kGp0Port];
    WritePort(chip.config.ioBase + kGp0Port, high ? gp0 | kGp0Bit : gp0 & ~kGp0Bit);
}

// GP0 moved, so with the wiring in place INT# moved with it: every program
// listening is told of an edge or a level that became active, each as it
// opened the chip.
void Simulator::LineChanged(Chip& chip) {
    if (chip.config.intWired) {
        for (Listener& listener : chip.State().listeners) {
            if (listener.process == 0) continue;
            bool activeHigh = listener.polarity == QZ573_INT_ACTIVE_HIGH;
            if (chip.Gp0High() != activeHigh) continue;  // it went inactive
            if (listener.trigger == QZ573_INT_EDGE)
                ++listener.due;
            else
                listener.due = 1;
            Wake(listener.process);
        }
    }
    changed_.notify_all();
}

void Simulator::Wake(uint32_t process) {
    if (process == process_) {
        SetEvent(wake_);
        return;
    }
    if (objectPrefix_.empty()) return;
    // A program that has ended has no event any more, and nothing to wake.
    HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, WakeEventName(objectPrefix_, process).c_str());
    if (!event) return;
    SetEvent(event);
    CloseHandle(event);
}

Listener* Simulator::OwnListener(Chip& chip) {
    for (Listener& listener : chip.State().listeners)
        if (listener.process == process_) return &listener;
    return nullptr;
}

namespace {
// A slot's program still runs. One that ended without closing the chip
// keeps its slot only until the next registration looks.
bool Alive(const Listener& listener) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, listener.process);
    if (!process) return false;
    DWORD code = 0;
    bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}
}  // namespace

bool Simulator::UpdateListener(Chip& chip) {
    Listener* own = OwnListener(chip);
    if (!chip.Delivers()) {
        if (own) *own = Listener{};
        return true;
    }
    if (!own) {
        // A free slot, else that of a program that has ended; a live
        // listener is never replaced, so the registration fails then.
        Listener* slots = chip.State().listeners;
        Listener* end = slots + kMaxListeners;
        own = std::find_if(slots, end, [](const Listener& l) { return l.process == 0; });
        if (own == end) own = std::find_if(slots, end, [](const Listener& l) { return !Alive(l); });
        if (own == end) return false;
    }
    // A level already asserted is due at once, as the enabled interrupt is taken.
    bool asserted = chip.trigger == QZ573_INT_LEVEL && chip.IntActive(chip.polarity);
    *own = Listener{process_, chip.trigger, chip.polarity, asserted ? 1u : 0u};
    chip.notBefore = Clock::time_point{};
    SetEvent(wake_);
    return true;
}

void Simulator::Open(Chip& chip, uint32_t trigger, uint32_t enableInt, uint32_t polarity) {
    chip.open = true;
    chip.trigger = trigger;
    chip.enableInt = enableInt;
    chip.polarity = polarity;
    LoadIdentity(chip);
    UpdateListener(chip);
}

void Simulator::Close(Chip& chip) {
    chip.open = false;
    chip.routine = nullptr;
    UpdateListener(chip);
    changed_.notify_all();
}

bool Simulator::SetRoutine(Chip& chip, QZ573_INT_ROUTINE routine) {
    chip.routine = routine;
    bool listening = UpdateListener(chip);
    if (!listening) chip.routine = nullptr;  // no slot: the chip has no routine to call
    changed_.notify_all();
    return listening;
}

bool Simulator::Pending(Clock::time_point now, int& due, Clock::time_point& next) {
    bool pending = false;
    due = -1;
    next = Clock::time_point::max();
    for (unsigned i = 0; i < kMaxChips; ++i) {
        unsigned n = (nextPick_ + i) % kMaxChips;  // round robin: no chip starves another
        Chip& chip = chips_[n];
        if (!chip.Delivers()) continue;
        HeldLocks held;
        if (!held.Take(chip.storage.Lock(Part::Registers))) continue;
        Listener* own = OwnListener(chip);
        if (!own || own->due == 0) continue;
        Clock::time_point at = chip.trigger == QZ573_INT_EDGE ? now : std::max(now, chip.notBefore);
        pending = true;
        if (at <= now && due < 0) due = static_cast<int>(n);
        if (at > now && at < next) next = at;
    }
    return pending;
}

// One call of the chip's routine, the locks released while it runs.
void Simulator::Deliver(Chip& chip, std::unique_lock<std::mutex>& lock) {
    {
        HeldLocks held;
        if (!held.Take(chip.storage.Lock(Part::Registers))) return;
        if (Listener* own = OwnListener(chip)) own->due = chip.trigger == QZ573_INT_EDGE ? own->due - 1 : 0;
    }
    Clock::time_point called = Clock::now();
    QZ573_INT_ROUTINE routine = chip.routine;
    delivering_ = true;
    lock.unlock();
    routine();
    lock.lock();
    delivering_ = false;
    HeldLocks held;
    if (chip.trigger == QZ573_INT_LEVEL && chip.Delivers() && held.Take(chip.storage.Lock(Part::Registers))) {
        // Still asserted as it returns: called again, a storm. The call is
        // due from now on, as a driver takes the level again as it re-enables
        // the interrupt: a release before the call is made does not take it back.
        Listener* own = OwnListener(chip);
        if (own && chip.IntActive(chip.polarity)) {
            own->due = 1;
            chip.notBefore = called + kStormInterval;
        }
    }
    changed_.notify_all();
}

void Simulator::InterruptLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    interruptThread_ = GetCurrentThreadId();
    while (!quit_) {
        int due;
        Clock::time_point next;
        Clock::time_point now = Clock::now();
        bool pending = Pending(now, due, next);
        if (due >= 0 && board_.routineUnderLock && callsUnderWay_ > 0) {
            // No call begins now; the routine runs once those under way end.
            deliveryWaiting_ = true;
            callsEnded_.wait(lock, [this] { return callsUnderWay_ == 0 || quit_; });
            continue;  // what is due may have changed meanwhile
        }
        if (due >= 0 && deliveriesHeld_) {
            LetCallsBegin();  // a held routine keeps no call waiting
            released_.wait(lock, [this] { return !deliveriesHeld_ || quit_; });
            continue;
        }
        if (due >= 0) {
            nextPick_ = static_cast<unsigned>(due) + 1;
            Deliver(chips_[due], lock);
            LetCallsBegin();
            continue;
        }
        LetCallsBegin();
        DWORD waitMs = INFINITE;
        if (pending) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
            waitMs = static_cast<DWORD>(std::max<long long>(1, left));
        }
        lock.unlock();
        WaitForSingleObject(wake_, waitMs);
        lock.lock();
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
    released_.notify_all();  // a delivery a test holds
    // A program that ends listens no more, as when it closes its chips.
    for (Chip& chip : chips_) {
        if (!chip.config.present) continue;
        HeldLocks held;
        if (!held.Take(chip.storage.Lock(Part::Registers))) continue;
        if (Listener* own = OwnListener(chip)) *own = Listener{};
    }
    SetEvent(wake_);
    callsEnded_.notify_all();  // a routine waiting for the calls under way
    // A routine that never returns must not hold up the process's end.
    bool ended = changed_.wait_for(lock, std::chrono::seconds(2), [this] { return loopEnded_; });
    lock.unlock();
    if (ended) thread_.join();
}

void Simulator::WaitWhileHeld(std::unique_lock<std::mutex>& lock) {
    released_.wait(lock, [this] { return !held_; });
    bool routine = OnInterruptThread();
    uint32_t& goOn = routine ? routineCallsGoOn_ : otherCallsGoOn_;
    if (goOn == 0) {
        if (!routine) ++callsWaiting_;
        changed_.notify_all();
        released_.wait(lock, [this, &goOn] { return goOn != 0 || quit_; });
        if (!routine) --callsWaiting_;
    }
    if (goOn != kAllGoOn && goOn != 0) --goOn;
}

bool Simulator::WaitHeldCall(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    return WaitFor(lock, deadline, [this] { return callsWaiting_ > 0; });
}

void Simulator::StopHereIfAsked(std::unique_lock<std::mutex>& lock) {
    if (!stopAsked_) return;
    stopAsked_ = false;
    stopped_ = true;
    changed_.notify_all();
    for (;;) never_.wait(lock);  // until the process is killed
}

bool Simulator::StopMidCall(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    stopAsked_ = true;
    stopped_ = false;
    bool stopped = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return stopped_; });
    stopAsked_ = false;
    return stopped;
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

void Simulator::HoldRoutineCalls(uint32_t goOn) {
    std::lock_guard<std::mutex> lock(mutex_);
    routineCallsGoOn_ = goOn;
    released_.notify_all();
}

void Simulator::HoldCallsAfter(uint32_t goOn) {
    std::lock_guard<std::mutex> lock(mutex_);
    otherCallsGoOn_ = goOn;
    released_.notify_all();
}

void Simulator::HoldDeliveries(bool hold) {
    std::unique_lock<std::mutex> lock(mutex_);
    deliveriesHeld_ = hold;
    if (!hold) {
        released_.notify_all();
        return;
    }
    // A routine already called finishes first: none runs once this returns.
    if (!OnInterruptThread()) changed_.wait(lock, [this] { return !delivering_; });
}

template <typename Done>
bool Simulator::WaitFor(std::unique_lock<std::mutex>& lock, Clock::time_point deadline, Done done) {
    if (objectPrefix_.empty()) return changed_.wait_until(lock, deadline, done);  // a board of its own: told of every change
    while (!done()) {
        Clock::time_point now = Clock::now();
        if (now >= deadline) return false;
        changed_.wait_until(lock, std::min(deadline, now + kLookAgain));
    }
    return true;
}

bool Simulator::RaiseInterrupts(uint32_t device, uint32_t count, uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    Chip* chip = Present(device);
    if (!chip) return false;
    auto released = [chip] {
        HeldLocks held;
        return held.Take(chip->storage.Lock(Part::Registers)) && chip->Gp0High();
    };
    auto releasedInTime = [&] {
        return WaitFor(lock, Clock::now() + std::chrono::milliseconds(timeoutMs), released);
    };
    for (uint32_t i = 0; i < count; ++i) {
        if (!releasedInTime()) return false;
        HeldLocks held;
        if (!held.Take(chip->storage.Lock(Part::Registers))) return false;
        SetGp0(*chip, false);
    }
    return releasedInTime();
}

bool Simulator::WaitIdle(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    return WaitFor(lock, deadline, [this] {
        int due;
        Clock::time_point next;
        return !delivering_ && !Pending(Clock::now(), due, next);
    });
}

}  // namespace qz573sim
