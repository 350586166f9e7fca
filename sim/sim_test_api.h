// The simulator's test interface: exported by the simulator's QZ573DLL.DLL
// only, not part of the device library. Tests reach it by GetProcAddress on
// the loaded QZ573DLL.DLL (see LoadSimTestApi), so a program linked against
// the device library's import library needs nothing more.
#ifndef QZ573SIM_SIM_TEST_API_H
#define QZ573SIM_SIM_TEST_API_H

#include <windows.h>

#ifdef QZ573_BUILDING_DLL
#define QZ573SIM_TESTAPI extern "C" __declspec(dllexport)
#else
#define QZ573SIM_TESTAPI extern "C"
#endif

// Pulls GP0 of chip `device` low `count` times, as a wired-back pulse
// would: each time it first waits until GP0 is high again (the interrupt
// routine released it), then drives it low. Returns TRUE when the last one
// has been released too, FALSE when one of them was not released within
// `timeoutMs` or the chip is not on the board. The time is each
// interrupt's, not the whole burst's: a routine that stopped releasing is
// told from a burst that a loaded machine only made slow.
QZ573SIM_TESTAPI BOOL WINAPI QZ573SimRaiseInterrupts(ULONG device, ULONG count, ULONG timeoutMs);
typedef BOOL(WINAPI* QZ573SIM_RAISE_INTERRUPTS)(ULONG device, ULONG count, ULONG timeoutMs);

// Waits until the interrupt thread is idle: no routine running and none
// due, on any chip. FALSE when `timeoutMs` ran out first (for instance
// while a level interrupt that nobody releases keeps firing).
QZ573SIM_TESTAPI BOOL WINAPI QZ573SimWaitIdle(ULONG timeoutMs);
typedef BOOL(WINAPI* QZ573SIM_WAIT_IDLE)(ULONG timeoutMs);

// With `hold` TRUE, every library call from then on waits at its start,
// before it does anything, until a call with FALSE lets it go on: a test
// looks at the program in the middle of a command. Do not call the library
// from the holding thread meanwhile.
QZ573SIM_TESTAPI BOOL WINAPI QZ573SimHoldCalls(BOOL hold);
typedef BOOL(WINAPI* QZ573SIM_HOLD_CALLS)(BOOL hold);

// With `hold` TRUE, the interrupt thread calls no routine until a call with
// FALSE: an interrupt raised meanwhile waits, as one the chip has raised and
// the library not yet reported. Library calls go on as usual. TRUE returns
// once no routine runs (one already called returns first), so do not hold
// a running routine's calls meanwhile.
QZ573SIM_TESTAPI BOOL WINAPI QZ573SimHoldInterrupts(BOOL hold);
typedef BOOL(WINAPI* QZ573SIM_HOLD_INTERRUPTS)(BOOL hold);

// Makes the next library call that holds a part of the board (made on
// another thread) stop there, the part's lock held, for good: the test
// kills the program then, in the middle of that call. Returns TRUE once
// such a call has stopped, FALSE when `timeoutMs` ran out first.
QZ573SIM_TESTAPI BOOL WINAPI QZ573SimStopMidCall(ULONG timeoutMs);
typedef BOOL(WINAPI* QZ573SIM_STOP_MID_CALL)(ULONG timeoutMs);
// The routine's library calls (those made on the interrupt thread): the
// next `goOn` of them go on, and each one after waits at its start until
// the next call of this function; QZ573SIM_ALL_GO_ON (as at the start) lets
// them all go on. Other threads' calls go on as usual: a test holds the
// routine's release of GP0 after its read, say.
#define QZ573SIM_ALL_GO_ON 0xFFFFFFFFu
QZ573SIM_TESTAPI BOOL WINAPI QZ573SimHoldRoutineCalls(ULONG goOn);
typedef BOOL(WINAPI* QZ573SIM_HOLD_ROUTINE_CALLS)(ULONG goOn);
// The same for the library calls of every other thread: the next `goOn`
// of them go on, each one after waits at its start until the next call of
// this function, QZ573SIM_ALL_GO_ON lets them all go on. The routine's
// calls go on: a test stops a command between two of its calls, say
// between the two halves of a pulse.
QZ573SIM_TESTAPI BOOL WINAPI QZ573SimHoldCallsAfter(ULONG goOn);
typedef BOOL(WINAPI* QZ573SIM_HOLD_CALLS_AFTER)(ULONG goOn);
// Waits until a call of those waits at that hold: the command has done
// everything it does before that call. FALSE when `timeoutMs` ran out first.
QZ573SIM_TESTAPI BOOL WINAPI QZ573SimWaitHeldCall(ULONG timeoutMs);
typedef BOOL(WINAPI* QZ573SIM_WAIT_HELD_CALL)(ULONG timeoutMs);

struct SimTestApi {
    QZ573SIM_RAISE_INTERRUPTS raiseInterrupts;
    QZ573SIM_WAIT_IDLE waitIdle;
    QZ573SIM_HOLD_CALLS holdCalls;
    QZ573SIM_HOLD_INTERRUPTS holdInterrupts;
    QZ573SIM_STOP_MID_CALL stopMidCall;
    QZ573SIM_HOLD_ROUTINE_CALLS holdRoutineCalls;
    QZ573SIM_HOLD_CALLS_AFTER holdCallsAfter;
    QZ573SIM_WAIT_HELD_CALL waitHeldCall;
};

// The pointers are null when the QZ573DLL.DLL loaded is not the simulator.
inline SimTestApi LoadSimTestApi() {
    SimTestApi api = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    HMODULE dll = GetModuleHandleA("QZ573DLL.DLL");
    if (!dll) dll = LoadLibraryA("QZ573DLL.DLL");
    if (dll) {
        api.raiseInterrupts =
            reinterpret_cast<QZ573SIM_RAISE_INTERRUPTS>(reinterpret_cast<void*>(GetProcAddress(dll, "QZ573SimRaiseInterrupts")));
        api.waitIdle = reinterpret_cast<QZ573SIM_WAIT_IDLE>(reinterpret_cast<void*>(GetProcAddress(dll, "QZ573SimWaitIdle")));
        api.holdCalls = reinterpret_cast<QZ573SIM_HOLD_CALLS>(reinterpret_cast<void*>(GetProcAddress(dll, "QZ573SimHoldCalls")));
        api.holdInterrupts = reinterpret_cast<QZ573SIM_HOLD_INTERRUPTS>(
            reinterpret_cast<void*>(GetProcAddress(dll, "QZ573SimHoldInterrupts")));
        api.stopMidCall =
            reinterpret_cast<QZ573SIM_STOP_MID_CALL>(reinterpret_cast<void*>(GetProcAddress(dll, "QZ573SimStopMidCall")));
        api.holdRoutineCalls = reinterpret_cast<QZ573SIM_HOLD_ROUTINE_CALLS>(
            reinterpret_cast<void*>(GetProcAddress(dll, "QZ573SimHoldRoutineCalls")));
        api.holdCallsAfter = reinterpret_cast<QZ573SIM_HOLD_CALLS_AFTER>(
            reinterpret_cast<void*>(GetProcAddress(dll, "QZ573SimHoldCallsAfter")));
        api.waitHeldCall = reinterpret_cast<QZ573SIM_WAIT_HELD_CALL>(
            reinterpret_cast<void*>(GetProcAddress(dll, "QZ573SimWaitHeldCall")));
    }
    return api;
}

#endif
