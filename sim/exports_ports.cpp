// I/O ports in three widths (little-endian) and configuration-space bytes.
#include "device/qz573dll.h"
#include "sim/api_call.h"

using namespace qz573sim;

namespace {

template <typename T>
BOOL ReadPorts(const char* name, ULONG device, ULONG port, T* value) {
    // T sets the width: sizeof(T) consecutive ports are locked together, so a word or dword is not
    // mixed with another lock holder's write.
    ApiCall call(name);
    Chip* chip = value ? call.Opened(device) : nullptr;
    // The device only has to be open. The port number is passed on without the chip, so nothing
    // here ties it to that chip's own window.
    bool ok = chip && call.LockPorts(port, sizeof(T));
    if (ok) {
        call.Takes(kRegisterAccess);
        // The lowest port supplies the lowest byte: 0x34 at `port` and 0x12 at `port` + 1 give
        // 0x1234. Each byte is cast to T before the shift, so the top byte of a dword is not
        // shifted into the sign bit of an int.
        T v = 0;
        for (unsigned i = 0; i < sizeof(T); ++i)
            v = static_cast<T>(v | static_cast<T>(call.Sim().ReadPort(port + i)) << (8 * i));
        *value = v;
    }
    call.Finish({Hex(device), Hex(port), ok ? Out(Hex(*value)) : kNoOut}, ok);
    return ok;
}

template <typename T>
BOOL WritePorts(const char* name, ULONG device, ULONG port, T value) {
    ApiCall call(name);
    Chip* chip = call.Opened(device);
    bool ok = chip && call.LockPorts(port, sizeof(T));
    if (ok) {
        call.Takes(kRegisterAccess);
        // Ports are written in ascending order: the dword 0x12345678 puts 0x78 at `port` and 0x12
        // at `port` + 3.
        for (unsigned i = 0; i < sizeof(T); ++i)
            call.Sim().WritePort(port + i, static_cast<uint8_t>(value >> (8 * i)));
    }
    call.Finish({Hex(device), Hex(port), Hex(value)}, ok);
    return ok;
}

}  // namespace

// The pointer type picks the width, here one byte, so changing a parameter type also changes how
// many ports are touched.
QZ573API BOOL WINAPI QZ573mReadIoByte(ULONG device, ULONG port, PUCHAR value) {
    return ReadPorts("QZ573mReadIoByte", device, port, value);
}
QZ573API BOOL WINAPI QZ573mReadIoWord(ULONG device, ULONG port, PUSHORT value) {
    return ReadPorts("QZ573mReadIoWord", device, port, value);
}
QZ573API BOOL WINAPI QZ573mReadIoDword(ULONG device, ULONG port, PULONG value) {
    return ReadPorts("QZ573mReadIoDword", device, port, value);
}
QZ573API BOOL WINAPI QZ573mWriteIoByte(ULONG device, ULONG port, UCHAR value) {
    return WritePorts("QZ573mWriteIoByte", device, port, value);
}
QZ573API BOOL WINAPI QZ573mWriteIoWord(ULONG device, ULONG port, USHORT value) {
    return WritePorts("QZ573mWriteIoWord", device, port, value);
}
QZ573API BOOL WINAPI QZ573mWriteIoDword(ULONG device, ULONG port, ULONG value) {
    return WritePorts("QZ573mWriteIoDword", device, port, value);
}

QZ573API BOOL WINAPI QZ573mReadConfig(ULONG device, ULONG offset, PUCHAR value) {
    ApiCall call("QZ573mReadConfig");
    // Larger offsets are refused, not truncated; the cast below would otherwise turn 0x100 into
    // 0x00.
    Chip* chip = value && offset <= 0xFF ? call.Opened(device) : nullptr;
    bool ok = chip && call.Lock(*chip, Part::Registers);
    if (ok) {
        call.Takes(kRegisterAccess);
        *value = chip->configSpace.Read(static_cast<uint8_t>(offset));
    }
    call.Finish({Hex(device), Hex(offset), ok ? Out(Hex(*value)) : kNoOut}, ok);
    return ok;
}

QZ573API BOOL WINAPI QZ573mWriteConfig(ULONG device, ULONG offset, UCHAR value) {
    ApiCall call("QZ573mWriteConfig");
    Chip* chip = offset <= 0xFF ? call.Opened(device) : nullptr;
    bool ok = chip && call.Lock(*chip, Part::Registers);
    if (ok) {
        call.Takes(kRegisterAccess);
        // A read-only offset is ignored by Write, so the call still returns TRUE although the byte
        // has not changed.
        chip->configSpace.Write(static_cast<uint8_t>(offset), value);
    }
    call.Finish({Hex(device), Hex(offset), Hex(value)}, ok);
    return ok;
}
