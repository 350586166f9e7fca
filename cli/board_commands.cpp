// info and interrupt: what the open found out with the configuration
// header's ids, and the GP0 pulse counted through the interrupt routine.
#include "cli/cli.h"
#include "device/deadline.h"
#include "device/device_state.h"
#include "device/qz573dll.h"
#include "features/interrupt/gp0_register.h"
#include "features/interrupt/interrupt_routine.h"

// How long a pulse's interrupt may take to arrive (and its routine to
// release GP0), and how long further interrupts are waited for that should
// not come.
#define INTERRUPT_WAIT_MS 1000
#define INTERRUPT_SETTLE_MS 50

// Set by the interrupt routine's notification after each release; auto-reset.
static HANDLE s_countChanged;

static void SignalCountChanged(void)
{
    SetEvent(s_countChanged);
}

void WatchInterrupts(void)
{
    s_countChanged = CreateEventA(NULL, FALSE, FALSE, NULL);
    SetInterruptNotification(SignalCountChanged);
}

static bool ReadConfigWord(UCHAR offset, USHORT *value)
{
    UCHAR low = 0, high = 0;
    if (!QZ573mReadConfig(g_deviceIndex, offset, &low) ||
        !QZ573mReadConfig(g_deviceIndex, offset + 1u, &high))
        return false;
    *value = (USHORT)(low | high << 8);
    return true;
}

bool ReadHeaderIdentity(BusIdentity *identity)
{
    return ReadConfigWord(0x00, &identity->vendor) && ReadConfigWord(0x02, &identity->device) &&
           QZ573mReadConfig(g_deviceIndex, 0x08, &identity->revision) &&
           ReadConfigWord(0x2C, &identity->subsystemVendor) &&
           ReadConfigWord(0x2E, &identity->subsystem);
}

int RunInfo(const Request &request, const ChipOpening &opening)
{
    (void)request;
    LibraryDescription library;
    DescribeLibrary(&library);
    ShowNamed("library", "%s", library.path);
    if (library.version[0])
        ShowNamed("library_version", "%s", library.version);
    PrintResult("simulated_board %s", library.simulated ? "yes" : "no");
    JsonBool("simulated_board", library.simulated);
    // What the open could not find out was said then, and is left out here.
    if (opening.dllVersion != 0)
        ShowNamed("dll_version", "%08lX", opening.dllVersion);
    if (opening.driverVersion != 0)
        ShowNamed("driver_version", "%08lX", opening.driverVersion);
    if (opening.lineKnown)
        ShowNamed("irq_line", "%02lX", opening.line);
    if (opening.baseKnown)
        ShowNamed("io_base", "%04lX", g_ioBase);
    BusIdentity identity;
    if (!ReadHeaderIdentity(&identity)) {
        PrintMessage(TEXT_READ_FAILED);
        return EXIT_FAILED;
    }
    ShowIdentity(identity);
    return EXIT_DONE;
}

bool ParseInterruptCount(Request &request)
{
    request.count = 1;
    return request.positionalCount == 0 ||
           ParseDecimalArgument(request, request.positional[0], "次数", 1, 10000, &request.count);
}

// The count is read before each wait: a notification that came between
// the read and the wait has left the event set.
static bool WaitForCount(LONG count, DWORD ms)
{
    Deadline deadline = DeadlineAfter(ms);
    while (InterruptCount() < count) {
        DWORD left = MsUntil(deadline);
        if (left == 0)
            return false;
        WaitForSingleObject(s_countChanged, left);
    }
    return true;
}

// The last interrupt is over: its routine has released GP0 and the
// register reads back high. A pulse may start only then, or the routine's
// release wipes it out.
static bool WaitForRelease(DWORD ms)
{
    Deadline deadline = DeadlineAfter(ms);
    while (InterruptInService() || !Gp0ReadsHigh()) {
        DWORD left = MsUntil(deadline);
        if (left == 0)
            return false;
        WaitForSingleObject(s_countChanged, left);
    }
    return true;
}

bool PulseAndWait(void)
{
    LONG before = InterruptCount();
    PulseGp0();
    return WaitForCount(before + 1, INTERRUPT_WAIT_MS) && WaitForRelease(INTERRUPT_WAIT_MS);
}

LONG PulseBaseline(void)
{
    WaitForRelease(INTERRUPT_WAIT_MS);  // not met without the wire: the pulse then tells
    return InterruptCount();
}

LONG SettledInterruptCount(void)
{
    PauseFor(INTERRUPT_SETTLE_MS);
    return InterruptCount();
}

int RunInterrupt(const Request &request, const ChipOpening &opening)
{
    if (!RequireIoBase(opening))
        return EXIT_FAILED;
    if (!opening.routineSet)  // said at the open: no pulse is blamed on the wiring
        return EXIT_FAILED;
    // Only what the pulses bring counts, not an interrupt already pending
    // when the routine was set. A pulse that brings nothing ends the test:
    // the wiring is missing.
    LONG before = PulseBaseline();
    for (ULONG pulse = 0; pulse < request.count; ++pulse)
        if (!PulseAndWait())
            break;
    LONG arrived = SettledInterruptCount() - before;
    PrintResult("%ld", arrived);
    JsonNumber("pulses", request.count);
    JsonNumber("interrupts", arrived);
    if (arrived < (LONG)request.count) {
        PrintMessage(TEXT_INT_WIRING);
        return EXIT_FAILED;
    }
    if (arrived > (LONG)request.count) {  // the routine did not release the level
        PrintMessage("%lu次脉冲产生了%ld次中断", request.count, arrived);
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}
