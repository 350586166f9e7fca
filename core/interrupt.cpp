// InterruptRoutine shows nothing, never waits for the front end or for the
// other thread, and reaches the front end only through the notification.
//
// No lock of the program is ever held across a library call: the library
// may call the routine from inside a lock its own calls take, and a
// routine waiting for a lock the UI thread holds across a library call
// would wait for that call, itself waiting for the library's lock. So the
// read-modify-write running is a flag, not a lock: a caller of
// SetGp0Level waits for the routine's to end, and the routine never waits.
// A routine that finds a read-modify-write running leaves GP0 as it is and
// returns: the chip's interrupt is level-triggered, so while INT# stays low
// the library calls the routine again, and that call releases it.
// When the read-modify-write that ran is the one that drives GP0 high, it
// releases the level itself, and the library may still make the call it
// took for it as the routine returned: that call finds GP0 high and counts
// nothing.
#include "core/interrupt.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "core/deadline.h"
#include "device/qz573dll.h"

#define MAX_CHIPS 16

// What the program knows of one chip's interrupts.
struct ChipInterrupts {
    Chip chip;  // the chip its routine serves, as armed
    // The chip's interrupts counted, for the waits below.
    std::atomic<LONG> count;
    // Working copy of the GP0 control register: every read of the register
    // lands here and every write takes its value from here. Only the one
    // read-modify-write running at a time touches it.
    UCHAR gp0Byte;
    // A read or write of the register failed, on any thread, since the count began.
    std::atomic<bool> registerFailed;
    // Auto-reset; set after each interrupt counted and each release. It
    // wakes one waiter: the one thread of the program that waits on the
    // chip's interrupts (a count, or 测试中断's pulse, runs on one thread and
    // one at a time). Made as the chip is armed, before its routine can run.
    HANDLE changed;

    // The rest changes only under s_lock, and is read under it.
    bool gp0Busy;        // a read-modify-write of the register runs
    unsigned releases;   // how often GP0 has been driven high, to tell whether it was since
    // An interrupt has been counted and GP0 not yet driven high since.
    bool releasePending;
    // The routine returned without its release, a read-modify-write running:
    // the library's next call is the same interrupt, not counted again.
    bool releaseLeft;
    // A pulse is about to drive or has driven GP0 low, and its interrupt
    // has not been counted yet.
    bool pulseAwaited;
    // A read-modify-write released a level the routine had left: the
    // library's next call may be the one it took for that level before the
    // release.
    bool lateCallPossible;
};

// The library's thread may call a routine until the process has all but
// ended, after the program's static objects are destroyed: these never are.
static std::mutex &s_lock = *new std::mutex;  // never held across a library call
static std::condition_variable &s_gp0Free = *new std::condition_variable;
static ChipInterrupts *const s_chips = new ChipInterrupts[MAX_CHIPS]();

static std::atomic<LONG> s_interruptCount{0};
static std::atomic<InterruptNotification> s_notification{nullptr};

LONG InterruptCount(void)
{
    return s_interruptCount.load();
}

void SetInterruptNotification(InterruptNotification notification)
{
    s_notification.store(notification);
}

// The chip's record; null for a device number past the table's (never armed).
static ChipInterrupts *InterruptsOf(const Chip &chip)
{
    return chip.device < MAX_CHIPS ? &s_chips[chip.device] : NULL;
}

static void SignalChange(ChipInterrupts &ints)
{
    if (ints.changed)
        SetEvent(ints.changed);
}

static void ServeInterrupt(ChipInterrupts &ints);

// Each chip's own routine: the library tells a routine nothing of the chip.
template <ULONG N> static VOID WINAPI InterruptRoutineOfChip(VOID)
{
    ServeInterrupt(s_chips[N]);
}

template <ULONG... N> struct RoutineTable {
    QZ573_INT_ROUTINE routines[sizeof...(N)] = {InterruptRoutineOfChip<N>...};
};
static const RoutineTable<0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15> kRoutines;

bool ArmInterrupts(const Chip &chip)
{
    ChipInterrupts *ints = InterruptsOf(chip);
    if (!ints)
        return false;
    if (!ints->changed)
        ints->changed = CreateEventW(NULL, FALSE, FALSE, NULL);
    {
        std::lock_guard<std::mutex> hold(s_lock);
        ints->chip = chip;
        // Nothing of the chip closed before is still to come.
        ints->releasePending = false;
        ints->releaseLeft = false;
        ints->pulseAwaited = false;
        ints->lateCallPossible = false;
    }
    if (!chip.ioBaseKnown)
        return false;  // the routine would release the level at a port that is not the chip's
    return QZ573mSetIntRoutine(chip.device, kRoutines.routines[chip.device]) != FALSE;
}

static ULONG Gp0Port(const Chip &chip)
{
    return chip.ioBase + GP0_CONTROL_OFFSET;
}

// Takes the register for one read-modify-write, waiting while another runs.
static void TakeGp0(ChipInterrupts &ints)
{
    std::unique_lock<std::mutex> hold(s_lock);
    s_gp0Free.wait(hold, [&ints] { return !ints.gp0Busy; });
    ints.gp0Busy = true;
}

// The routine's: never waits. False when one runs, which then owes the
// release (the flag is set here, before that one can give the register back),
// unless a release has come since `releases`, when the routine's call began:
// the level is released already and nothing is left.
static bool TakeGp0OrLeaveRelease(ChipInterrupts &ints, unsigned releases)
{
    std::lock_guard<std::mutex> hold(s_lock);
    if (ints.gp0Busy) {
        if (ints.releases == releases)
            ints.releaseLeft = true;
        return false;
    }
    ints.gp0Busy = true;
    return true;
}

// GP0 driven high ends the interrupt that held it low, whoever drove it.
static void GiveGp0Back(ChipInterrupts &ints, bool drivenHigh)
{
    {
        std::lock_guard<std::mutex> hold(s_lock);
        if (drivenHigh) {
            if (ints.releaseLeft)
                ints.lateCallPossible = true;
            ints.releasePending = false;
            ints.releaseLeft = false;
            ++ints.releases;
        }
        ints.gp0Busy = false;
        s_gp0Free.notify_all();
    }
    if (drivenHigh)
        SignalChange(ints);
}

// The calls themselves, the register taken, and it given back; true when
// both succeeded.
static bool ReadModifyWrite(ChipInterrupts &ints, const Chip &chip, bool high)
{
    BOOL read = QZ573mReadIoByte(chip.device, Gp0Port(chip), &ints.gp0Byte);
    ints.gp0Byte = high ? (UCHAR)(ints.gp0Byte | GP0_HIGH) : (UCHAR)(ints.gp0Byte & ~GP0_HIGH);
    BOOL written = QZ573mWriteIoByte(chip.device, Gp0Port(chip), ints.gp0Byte);
    GiveGp0Back(ints, high && written);
    if (!read || !written)
        ints.registerFailed = true;
    return read && written;
}

bool SetGp0Level(const Chip &chip, bool high)
{
    ChipInterrupts *ints = InterruptsOf(chip);
    if (!chip.ioBaseKnown || !ints)
        return false;
    TakeGp0(*ints);
    return ReadModifyWrite(*ints, chip, high);
}

static bool ReadsHigh(ChipInterrupts &ints, const Chip &chip)
{
    UCHAR value = 0;
    if (!QZ573mReadIoByte(chip.device, Gp0Port(chip), &value)) {
        ints.registerFailed = true;
        return false;
    }
    return (value & GP0_HIGH) != 0;
}

bool Gp0ReadsHigh(const Chip &chip)
{
    ChipInterrupts *ints = InterruptsOf(chip);
    return chip.ioBaseKnown && ints && ReadsHigh(*ints, chip);
}

// What the library's call of the routine is: a new interrupt, the same one
// again (its release was left), or possibly the late call for a level a
// read-modify-write has released since.
enum RoutineCall { NEW_INTERRUPT, SAME_INTERRUPT, LATE_CALL };

// Decides under the lock, so that no release comes between the look and
// the flags set; from here on an interrupt is pending release, but for a
// late call, which GP0's level decides first. `releases` gets the count of
// releases so far.
static RoutineCall TakeRoutineCall(ChipInterrupts &ints, bool lateAllowed, unsigned &releases)
{
    std::lock_guard<std::mutex> hold(s_lock);
    releases = ints.releases;
    RoutineCall call = NEW_INTERRUPT;
    if (ints.releaseLeft)
        call = SAME_INTERRUPT;
    else if (ints.lateCallPossible && lateAllowed)
        call = LATE_CALL;
    if (call != NEW_INTERRUPT)
        ints.lateCallPossible = false;  // this call is the one that may have been late
    if (call == LATE_CALL)
        return call;
    ints.releaseLeft = false;
    ints.pulseAwaited = false;
    ints.releasePending = true;
    return call;
}

static void ServeInterrupt(ChipInterrupts &ints)
{
    Chip chip;
    {
        std::lock_guard<std::mutex> hold(s_lock);
        chip = ints.chip;
    }
    if (!chip.ioBaseKnown)
        return;  // never registered so; nothing it could release
    unsigned releases;
    RoutineCall call = TakeRoutineCall(ints, true, releases);
    // The late call for a level released already finds GP0 high: no
    // interrupt. Low, another has come since, and this call is for it.
    if (call == LATE_CALL) {
        if (ReadsHigh(ints, chip))
            return;
        call = TakeRoutineCall(ints, false, releases);
    }
    if (call == NEW_INTERRUPT) {
        ++ints.count;
        ++s_interruptCount;
    }
    // GP0 high releases INT#; a level-triggered interrupt would otherwise
    // stay asserted. With a read-modify-write running the level stays, and
    // the library's next call releases it.
    if (TakeGp0OrLeaveRelease(ints, releases))
        ReadModifyWrite(ints, chip, true);
    SignalChange(ints);
    // The front end reads the count when it is told, so a lost or merged
    // notification only delays the display.
    InterruptNotification notification = s_notification.load();
    if (notification)
        notification();
}

// Waits for the routine's next signal, at most until `deadline`; false
// once the deadline has passed.
static bool WaitForChange(ChipInterrupts &ints, Deadline deadline)
{
    DWORD left = MsUntil(deadline);
    if (left == 0)
        return false;
    // Without the event (the system could not make one) a short pause stands in.
    if (!ints.changed || WaitForSingleObject(ints.changed, left) == WAIT_FAILED)
        PauseFor(1);
    return true;
}

// The chip's interrupt is not over: one waits for GP0 to be driven high,
// or the last pulse's has not come.
static bool InterruptUnderWay(const ChipInterrupts &ints)
{
    std::lock_guard<std::mutex> hold(s_lock);
    return ints.releasePending || ints.pulseAwaited;
}

static void SetPulseAwaited(ChipInterrupts &ints, bool awaited)
{
    std::lock_guard<std::mutex> hold(s_lock);
    ints.pulseAwaited = awaited;
}

static bool ReleasePending(const ChipInterrupts &ints)
{
    std::lock_guard<std::mutex> hold(s_lock);
    return ints.releasePending;
}

// The last interrupt is over: none waits for GP0 to be driven high, and
// the last pulse's has come (a pulse without the wire to INT# brings none:
// the wait then runs out). Waits on the routine's signal, at most `ms`.
static bool WaitUntilInterruptOver(ChipInterrupts &ints, DWORD ms)
{
    Deadline deadline = DeadlineAfter(ms);
    while (InterruptUnderWay(ints)) {
        if (!WaitForChange(ints, deadline)) {
            SetPulseAwaited(ints, false);  // that pulse brought nothing: no wire to INT#
            return false;
        }
    }
    return true;
}

// The chip's count has reached `count`, waited for on the routine's
// signal; false when it had not within `ms`.
static bool WaitForInterruptCount(ChipInterrupts &ints, LONG count, DWORD ms)
{
    Deadline deadline = DeadlineAfter(ms);
    while (ints.count.load() < count)
        if (!WaitForChange(ints, deadline))
            return false;
    return true;
}

// Once the last interrupt is over (or INTERRUPT_WAIT_MS have passed), GP0
// high, then low. A pulse before the last release would be cut short by it.
static bool Pulse(ChipInterrupts &ints, const Chip &chip)
{
    WaitUntilInterruptOver(ints, INTERRUPT_WAIT_MS);
    // Both halves whatever the first's result, as the register's byte stands.
    bool high = SetGp0Level(chip, true);
    SetPulseAwaited(ints, true);  // before the low level: its interrupt may come at once
    bool low = SetGp0Level(chip, false);
    if (!low)
        SetPulseAwaited(ints, false);
    return high && low;
}

// How long further interrupts are waited for that should not come.
#define INTERRUPT_SETTLE_MS 50

bool PulseAfterLastInterrupt(const Chip &chip)
{
    ChipInterrupts *ints = InterruptsOf(chip);
    return chip.ioBaseKnown && ints && Pulse(*ints, chip);
}

PulseCount CountPulseInterrupts(const Chip &chip, ULONG pulses)
{
    PulseCount result = {0, 0, false, false};
    ChipInterrupts *ints = InterruptsOf(chip);
    if (!ints)
        return result;
    ints->registerFailed = false;
    // An interrupt pending at the start (GP0 left low by another program)
    // is served before the count begins; not met without the wire, and the
    // first pulse then tells. A register that cannot be read is not waited
    // on.
    Deadline deadline = DeadlineAfter(INTERRUPT_WAIT_MS);
    while ((ReleasePending(*ints) || !ReadsHigh(*ints, chip)) && !ints->registerFailed.load() &&
           WaitForChange(*ints, deadline))
        ;
    LONG before = ints->count.load();
    bool answered = !ints->registerFailed.load();
    while (answered && result.pulsed < pulses) {
        LONG expected = ints->count.load() + 1;
        ++result.pulsed;
        answered = Pulse(*ints, chip) && WaitForInterruptCount(*ints, expected, INTERRUPT_WAIT_MS);
    }
    if (answered)
        WaitUntilInterruptOver(*ints, INTERRUPT_WAIT_MS);  // the last one's release
    PauseFor(INTERRUPT_SETTLE_MS);
    result.registerFailed = ints->registerFailed.load();
    result.arrived = ints->count.load() - before;
    // The pulses before the last each brought theirs, so the wire is there.
    result.lastLate = !answered && !result.registerFailed && result.pulsed > 1 &&
                      result.arrived == (LONG)result.pulsed - 1;
    return result;
}
