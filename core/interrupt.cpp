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

#include <condition_variable>
#include <mutex>

#include "core/deadline.h"
#include "device/qz573dll.h"

std::atomic<LONG> g_interruptCount{0};
UCHAR g_gp0Byte;

static std::atomic<InterruptNotification> s_notification{nullptr};
// An interrupt has been counted and GP0 not yet driven high since.
static std::atomic<bool> s_releasePending{false};
// The routine returned without its release, a read-modify-write running:
// the library's next call is the same interrupt, not counted again.
static std::atomic<bool> s_releaseLeft{false};
// A pulse has driven GP0 low and its interrupt has not been counted yet.
static std::atomic<bool> s_pulseAwaited{false};
// A read-modify-write released a level the routine had left: the library's
// next call may be the one it took for that level before the release.
static std::atomic<bool> s_lateCallPossible{false};

// The library's thread may call the routine until the process has all but
// ended, after the program's static objects are destroyed: these two never are.
static std::mutex &s_lock = *new std::mutex;  // guards the four below and the flags' changes, never held across a library call
static std::condition_variable &s_gp0Free = *new std::condition_variable;
static bool s_gp0Busy;    // a read-modify-write of the register runs
static unsigned s_releases;  // how often GP0 has been driven high, to tell whether it was since
static Chip s_armedChip;  // the chip the routine serves

// Auto-reset; set after each interrupt counted and each release, for the
// waits below. Made at the first open, before any routine can run.
static HANDLE s_changed;

LONG InterruptCount(void)
{
    return g_interruptCount.load();
}

void SetInterruptNotification(InterruptNotification notification)
{
    s_notification.store(notification);
}

static void SignalChange(void)
{
    if (s_changed)
        SetEvent(s_changed);
}

bool ArmInterrupts(const Chip &chip)
{
    if (!s_changed)
        s_changed = CreateEventW(NULL, FALSE, FALSE, NULL);
    {
        std::lock_guard<std::mutex> hold(s_lock);
        s_armedChip = chip;
    }
    // Nothing of a chip closed before is still to come.
    s_releasePending = false;
    s_releaseLeft = false;
    s_pulseAwaited = false;
    s_lateCallPossible = false;
    if (!chip.ioBaseKnown)
        return false;  // the routine would release the level at a port that is not the chip's
    return QZ573mSetIntRoutine(chip.device, InterruptRoutine) != FALSE;
}

static ULONG Gp0Port(const Chip &chip)
{
    return chip.ioBase + GP0_CONTROL_OFFSET;
}

// Takes the register for one read-modify-write, waiting while another runs.
static void TakeGp0(void)
{
    std::unique_lock<std::mutex> hold(s_lock);
    s_gp0Free.wait(hold, [] { return !s_gp0Busy; });
    s_gp0Busy = true;
}

// The routine's: never waits. False when one runs, which then owes the
// release (the flag is set here, before that one can give the register back),
// unless a release has come since `releases`, when the routine's call began:
// the level is released already and nothing is left.
static bool TakeGp0OrLeaveRelease(unsigned releases)
{
    std::lock_guard<std::mutex> hold(s_lock);
    if (s_gp0Busy) {
        if (s_releases == releases)
            s_releaseLeft = true;
        return false;
    }
    s_gp0Busy = true;
    return true;
}

// GP0 driven high ends the interrupt that held it low, whoever drove it.
static void GiveGp0Back(bool drivenHigh)
{
    {
        std::lock_guard<std::mutex> hold(s_lock);
        if (drivenHigh) {
            if (s_releaseLeft)
                s_lateCallPossible = true;
            s_releasePending = false;
            s_releaseLeft = false;
            ++s_releases;
        }
        s_gp0Busy = false;
        s_gp0Free.notify_all();
    }
    if (drivenHigh)
        SignalChange();
}

// A read or write of the register failed, on any thread, since the count began.
static std::atomic<bool> s_registerFailed{false};

// The calls themselves, the register taken, and it given back; true when
// both succeeded.
static bool ReadModifyWrite(const Chip &chip, bool high)
{
    BOOL read = QZ573mReadIoByte(chip.device, Gp0Port(chip), &g_gp0Byte);
    g_gp0Byte = high ? (UCHAR)(g_gp0Byte | GP0_HIGH) : (UCHAR)(g_gp0Byte & ~GP0_HIGH);
    BOOL written = QZ573mWriteIoByte(chip.device, Gp0Port(chip), g_gp0Byte);
    GiveGp0Back(high && written);
    if (!read || !written)
        s_registerFailed = true;
    return read && written;
}

bool SetGp0Level(const Chip &chip, bool high)
{
    if (!chip.ioBaseKnown)
        return false;
    TakeGp0();
    return ReadModifyWrite(chip, high);
}

bool Gp0ReadsHigh(const Chip &chip)
{
    UCHAR value = 0;
    if (!chip.ioBaseKnown)
        return false;
    if (!QZ573mReadIoByte(chip.device, Gp0Port(chip), &value)) {
        s_registerFailed = true;
        return false;
    }
    return (value & GP0_HIGH) != 0;
}

// What the library's call of the routine is: a new interrupt, the same one
// again (its release was left), or possibly the late call for a level a
// read-modify-write has released since.
enum RoutineCall { NEW_INTERRUPT, SAME_INTERRUPT, LATE_CALL };

// Decides under the lock, so that no release comes between the look and
// the flags set; from here on an interrupt is pending release, but for a
// late call, which GP0's level decides first. `releases` gets the count of
// releases so far.
static RoutineCall TakeRoutineCall(bool lateAllowed, unsigned &releases)
{
    std::lock_guard<std::mutex> hold(s_lock);
    releases = s_releases;
    RoutineCall call = NEW_INTERRUPT;
    if (s_releaseLeft)
        call = SAME_INTERRUPT;
    else if (s_lateCallPossible && lateAllowed)
        call = LATE_CALL;
    if (call != NEW_INTERRUPT)
        s_lateCallPossible = false;  // this call is the one that may have been late
    if (call == LATE_CALL)
        return call;
    s_releaseLeft = false;
    s_pulseAwaited = false;
    s_releasePending = true;
    return call;
}

VOID WINAPI InterruptRoutine(VOID)
{
    Chip chip;
    {
        std::lock_guard<std::mutex> hold(s_lock);
        chip = s_armedChip;
    }
    if (!chip.ioBaseKnown)
        return;  // never registered so; nothing it could release
    unsigned releases;
    RoutineCall call = TakeRoutineCall(true, releases);
    // The late call for a level released already finds GP0 high: no
    // interrupt. Low, another has come since, and this call is for it.
    if (call == LATE_CALL) {
        if (Gp0ReadsHigh(chip))
            return;
        call = TakeRoutineCall(false, releases);
    }
    if (call == NEW_INTERRUPT)
        ++g_interruptCount;
    // GP0 high releases INT#; a level-triggered interrupt would otherwise
    // stay asserted. With a read-modify-write running the level stays, and
    // the library's next call releases it.
    if (TakeGp0OrLeaveRelease(releases))
        ReadModifyWrite(chip, true);
    SignalChange();
    // The front end reads the count when it is told, so a lost or merged
    // notification only delays the display.
    InterruptNotification notification = s_notification.load();
    if (notification)
        notification();
}

// Waits for the routine's next signal, at most until `deadline`; false
// once the deadline has passed.
static bool WaitForChange(Deadline deadline)
{
    DWORD left = MsUntil(deadline);
    if (left == 0)
        return false;
    // Without the event (the system could not make one) a short pause stands in.
    if (!s_changed || WaitForSingleObject(s_changed, left) == WAIT_FAILED)
        PauseFor(1);
    return true;
}

bool WaitUntilInterruptOver(DWORD ms)
{
    Deadline deadline = DeadlineAfter(ms);
    while (s_releasePending.load() || s_pulseAwaited.load()) {
        if (!WaitForChange(deadline)) {
            s_pulseAwaited = false;  // that pulse brought nothing: no wire to INT#
            return false;
        }
    }
    return true;
}

bool WaitForInterruptCount(LONG count, DWORD ms)
{
    Deadline deadline = DeadlineAfter(ms);
    while (InterruptCount() < count)
        if (!WaitForChange(deadline))
            return false;
    return true;
}

bool PulseAfterLastInterrupt(const Chip &chip)
{
    if (!chip.ioBaseKnown)
        return false;
    // A pulse before the last release would be cut short by it.
    WaitUntilInterruptOver(INTERRUPT_WAIT_MS);
    // Both halves whatever the first's result, as the register's byte stands.
    bool high = SetGp0Level(chip, true);
    s_pulseAwaited = true;  // before the low level: its interrupt may come at once
    bool low = SetGp0Level(chip, false);
    if (!low)
        s_pulseAwaited = false;
    return high && low;
}

// How long further interrupts are waited for that should not come.
#define INTERRUPT_SETTLE_MS 50

LONG CountPulseInterrupts(const Chip &chip, ULONG pulses, bool *registerFailed)
{
    s_registerFailed = false;
    // An interrupt pending at the start (GP0 left low by another program)
    // is served before the count begins; not met without the wire, and the
    // first pulse then tells. A register that cannot be read is not waited on.
    Deadline deadline = DeadlineAfter(INTERRUPT_WAIT_MS);
    while ((s_releasePending.load() || !Gp0ReadsHigh(chip)) && !s_registerFailed.load() && WaitForChange(deadline))
        ;
    LONG before = InterruptCount();
    bool answered = !s_registerFailed.load();
    for (ULONG pulse = 0; answered && pulse < pulses; ++pulse) {
        LONG expected = InterruptCount() + 1;
        answered = PulseAfterLastInterrupt(chip) && WaitForInterruptCount(expected, INTERRUPT_WAIT_MS);
    }
    if (answered)
        WaitUntilInterruptOver(INTERRUPT_WAIT_MS);  // the last one's release
    PauseFor(INTERRUPT_SETTLE_MS);
    *registerFailed = s_registerFailed.load();
    return InterruptCount() - before;
}
