// The test interface (sim_test_api.h).
#include "sim/sim_test_api.h"
#include "sim/simulator.h"

using namespace qz573sim;

// Goes straight to the Simulator with no ApiCall around it, so this layer takes no part's lock and
// charges no call time.
QZ573SIM_TESTAPI BOOL WINAPI QZ573SimRaiseInterrupts(ULONG device, ULONG count, ULONG timeoutMs) {
    return Simulator::Get().RaiseInterrupts(device, count, timeoutMs);
}

QZ573SIM_TESTAPI BOOL WINAPI QZ573SimWaitIdle(ULONG timeoutMs) {
    return Simulator::Get().WaitIdle(timeoutMs);
}

QZ573SIM_TESTAPI BOOL WINAPI QZ573SimHoldCalls(BOOL hold) {
    // BOOL is an integer, so any nonzero value counts as true.
    Simulator::Get().Hold(hold != FALSE);
    return TRUE;
}

QZ573SIM_TESTAPI BOOL WINAPI QZ573SimHoldRoutineCalls(ULONG goOn) {
    // `goOn` is passed on as a number, not reduced to a flag.
    Simulator::Get().HoldRoutineCalls(goOn);
    return TRUE;
}

QZ573SIM_TESTAPI BOOL WINAPI QZ573SimHoldInterrupts(BOOL hold) {
    Simulator::Get().HoldDeliveries(hold != FALSE);
    return TRUE;
}

QZ573SIM_TESTAPI BOOL WINAPI QZ573SimStopMidCall(ULONG timeoutMs) {
    return Simulator::Get().StopMidCall(timeoutMs);
}
