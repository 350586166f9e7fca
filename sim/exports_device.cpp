// Opening and closing chips, the versions, and what the open chip reports.
#include "device/qz573dll.h"
#include "sim/api_call.h"

using namespace qz573sim;

// The handle is the device number itself, so opening device 0 returns a null handle and still
// succeeds. INVALID_HANDLE_VALUE alone means failure.
QZ573API HANDLE WINAPI QZ573mOpenDevice(ULONG device, ULONG triggerMode, ULONG enableInt, ULONG polarity) {
    ApiCall call("QZ573mOpenDevice");
    HANDLE result = INVALID_HANDLE_VALUE;
    bool optionsValid = triggerMode <= QZ573_INT_EDGE && enableInt <= QZ573_INT_ENABLE &&
                        polarity <= QZ573_INT_ACTIVE_HIGH;
    // Present, not Opened, because the chip need not be open yet. A faulted call skips the lookup
    // but still reaches Finish with the failure result.
    Chip* chip = call.Faulted() ? nullptr : call.Sim().Present(device);
    // The identity comes from the EEPROM.
    if (chip && optionsValid && call.Lock(*chip, Part::Registers) && call.Lock(*chip, Part::Eeprom)) {
        // Both locks are held from here on, taken in the order of Part: Registers before Eeprom.
        // Reversing them could deadlock against a call that follows that order.
        call.Takes(kRegisterAccess);
        call.Sim().Open(*chip, triggerMode, enableInt, polarity);
        result = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(device));
    }
    call.Finish({Hex(device), Hex(triggerMode), Hex(enableInt), Hex(polarity)},
                static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(result)));
    return result;
}

QZ573API BOOL WINAPI QZ573mCloseDevice(ULONG device) {
    ApiCall call("QZ573mCloseDevice");
    // The lookup does not ask whether the chip is open, so closing one that is not open is not
    // refused at this point.
    Chip* chip = call.Faulted() ? nullptr : call.Sim().Present(device);
    bool ok = chip && call.Lock(*chip, Part::Registers);
    if (ok) {
        call.Takes(kRegisterAccess);
        call.Sim().Close(*chip);
    }
    call.Finish({Hex(device)}, ok);
    return ok;
}

QZ573API ULONG WINAPI QZ573GetVersion(VOID) {
    ApiCall call("QZ573GetVersion");
    // A faulted call reports version 0 and takes no register time.
    ULONG version = call.Faulted() ? 0 : call.Sim().Board().dllVersion;
    if (!call.Faulted()) call.Takes(kRegisterAccess);
    call.Finish({}, version);
    return version;
}

QZ573API ULONG WINAPI QZ573GetDrvVersion(VOID) {
    ApiCall call("QZ573GetDrvVersion");
    ULONG version = call.Faulted() ? 0 : call.Sim().Board().driverVersion;
    if (!call.Faulted()) call.Takes(kRegisterAccess);
    call.Finish({}, version);
    return version;
}

namespace {
// The shape of the two getters: device number, out value.
BOOL GetChipValue(const char* name, ULONG device, PULONG out, uint32_t ChipConfig::*field) {
    // `field` selects which ChipConfig member to report. No part is locked, because the value
    // comes from the chip's configuration and not from its ChipState.
    ApiCall call(name);
    Chip* chip = out ? call.Opened(device) : nullptr;
    if (chip) {
        call.Takes(kRegisterAccess);
        *out = chip->config.*field;
    }
    // *out may be read only when chip is set, since a null `out` leaves chip null.
    call.Finish({Hex(device), chip ? Out(Hex(*out)) : kNoOut}, chip != nullptr);
    return chip != nullptr;
}
}  // namespace

QZ573API BOOL WINAPI QZ573mGetIntLine(ULONG device, PULONG line) {
    return GetChipValue("QZ573mGetIntLine", device, line, &ChipConfig::irq);
}

QZ573API BOOL WINAPI QZ573mGetIoBaseAddr(ULONG device, PULONG ioBase) {
    return GetChipValue("QZ573mGetIoBaseAddr", device, ioBase, &ChipConfig::ioBase);
}

QZ573API BOOL WINAPI QZ573mSetIntRoutine(ULONG device, QZ573_INT_ROUTINE routine) {
    ApiCall call("QZ573mSetIntRoutine");
    Chip* chip = call.Opened(device);
    bool ok = chip && call.Lock(*chip, Part::Registers);
    if (ok) {
        call.Takes(kRegisterAccess);
        // SetRoutine has the last word on success. A null routine is passed on to it like any
        // other.
        ok = call.Sim().SetRoutine(*chip, routine);
    }
    call.Finish({Hex(device), routine ? "routine" : "null"}, ok);
    return ok;
}
