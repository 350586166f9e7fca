// The I2C master with the 24C02 at 0x50, and the SPI master with the 25VF512.
#include "device/qz573dll.h"
#include "sim/api_call.h"

using namespace qz573sim;

namespace {
// The chip, when its I2C bus has an EEPROM that answers at `address`; the
// call holds the EEPROM then.
Chip* EepromChip(ApiCall& call, ULONG device, UCHAR address) {
    // A wrong address, an unfitted EEPROM and a failed lock all come back as null, which the
    // callers treat as a transaction not acknowledged.
    Chip* chip = call.Opened(device);
    if (!chip || !chip->config.eeprom || address != Eeprom24C02::kI2cAddress) return nullptr;
    return call.Lock(*chip, Part::Eeprom) ? chip : nullptr;
}

// A transaction on the open chip's I2C bus, acknowledged or not, lasts its
// bytes on the wire; one not acknowledged lasts refused_i2c_ms when the
// board sets it.
void TimeI2c(ApiCall& call, ULONG device, bool acknowledged, unsigned bytes) {
    // With no open chip there is no transaction on a bus, so the call is charged no wire time.
    if (!call.Opened(device)) return;
    call.Takes(I2cTime(acknowledged ? bytes : kI2cRefusedBytes));
    if (!acknowledged && call.Sim().Board().refusedI2cMs)
        call.Lasts(std::chrono::milliseconds(call.Sim().Board().refusedI2cMs));
}

constexpr ULONG kSpiModeBits = 0x3;  // bit 0 clock, bit 1 lines
}  // namespace

QZ573API BOOL WINAPI QZ573mReadI2C(ULONG device, UCHAR deviceAddress, UCHAR cell, PUCHAR value) {
    ApiCall call("QZ573mReadI2C");
    // A null `value` fails without looking up the chip, and further down it also skips the bus
    // timing.
    Chip* chip = value ? EepromChip(call, device, deviceAddress) : nullptr;
    uint8_t v = 0;
    // Read refuses during a write cycle, so a busy part looks to the program just like an absent
    // one. The caller's byte is left unchanged in both cases.
    bool ok = chip && chip->eeprom.Read(cell, v);
    if (ok) *value = v;
    if (value) TimeI2c(call, device, ok, kI2cReadBytes);
    call.Finish({Hex(device), Hex(deviceAddress), Hex(cell), ok ? Out(Hex(v)) : kNoOut}, ok);
    return ok;
}

QZ573API BOOL WINAPI QZ573mWriteI2C(ULONG device, UCHAR deviceAddress, UCHAR cell, UCHAR value) {
    ApiCall call("QZ573mWriteI2C");
    Chip* chip = EepromChip(call, device, deviceAddress);
    // Busy is asked separately, ahead of Write, because the bus time depends on the answer and has
    // to be set before Returns() can tell when the cycle starts. The EEPROM lock is held
    // throughout, so no other holder of it can start a cycle in between.
    bool ok = chip && !chip->eeprom.Busy();
    TimeI2c(call, device, ok, kI2cWriteBytes);
    if (ok) {
        // The write cycle starts at the stop condition, as the call returns.
        auto cycle = std::chrono::milliseconds(call.Sim().Board().eepromWriteMs);
        // With eepromWriteMs at 5, the part stays busy until 5 ms after this call returns, not 5
        // ms after this line runs.
        chip->eeprom.Write(cell, value, call.Returns() + cycle);
    }
    call.Finish({Hex(device), Hex(deviceAddress), Hex(cell), Hex(value)}, ok);
    return ok;
}

QZ573API BOOL WINAPI QZ573SetStream(ULONG device, ULONG mode) {
    ApiCall call("QZ573SetStream");
    // Modes 0 to 3 pass. A mode of 4 leaves 4 after the mask and is refused before the chip is
    // looked up.
    Chip* chip = (mode & ~kSpiModeBits) == 0 ? call.Opened(device) : nullptr;
    bool ok = chip && call.Lock(*chip, Part::Spi);
    if (ok) {
        call.Takes(kRegisterAccess);
        chip->SpiMode() = mode;
    }
    call.Finish({Hex(device), Hex(mode)}, ok);
    return ok;
}

QZ573API BOOL WINAPI QZ573StreamSPI(ULONG device, ULONG writeLength, PVOID writeBuffer, PULONG readLength,
                                    PVOID readBuffer) {
    ApiCall call("QZ573StreamSPI");
    // *readLength is both input and output: the count wanted on entry, the count delivered on
    // success. It is copied first so that the log and the transfer use the same number.
    ULONG toRead = readLength ? *readLength : 0;
    // A null buffer is accepted only when its length is zero, while readLength itself is required
    // even for a pure write.
    bool buffersValid = readLength && (writeBuffer || writeLength == 0) && (readBuffer || toRead == 0);
    Chip* chip = buffersValid ? call.Opened(device) : nullptr;
    if (chip && !call.Lock(*chip, Part::Spi)) chip = nullptr;
    if (chip) {
        // Widening before the addition keeps the sum from wrapping: 0xFFFFFFFF + 1 would be 0 in
        // 32 bits and cost no time.
        call.Takes(SpiTime(chip->SpiMode(), uint64_t{writeLength} + toRead));
        uint8_t* in = static_cast<uint8_t*>(readBuffer);
        // The master works without a flash, so the call succeeds either way; without one, each
        // byte read is 0xFF.
        if (chip->config.flash)
            chip->flash.Transfer(static_cast<const uint8_t*>(writeBuffer), writeLength, in, toRead, chip->config.spiId);
        else
            std::fill(in, in + toRead, 0xFF);  // nothing drives the line
        *readLength = toRead;
    }
    call.Finish({Hex(device), Hex(writeLength), writeBuffer ? Bytes(writeBuffer, writeLength) : "null",
                 readLength ? Hex(toRead) : "null", chip ? Out(Bytes(readBuffer, toRead)) : kNoOut},
                chip != nullptr);
    return chip != nullptr;
}

namespace {
// The chip, when a flash is fitted behind its SPI master; the call holds
// the SPI master and the flash then.
Chip* FlashChip(ApiCall& call, ULONG device) {
    // Unlike QZ573StreamSPI, the flash calls built on this fail when no flash is fitted.
    Chip* chip = call.Opened(device);
    if (!chip || !chip->config.flash) return nullptr;
    return call.Lock(*chip, Part::Spi) ? chip : nullptr;
}

std::string BufferArg(const void* buffer, ULONG length) {
    return buffer ? Bytes(buffer, length) : "null";
}
}  // namespace

QZ573API BOOL WINAPI QZ571mReadFlash(ULONG device, ULONG address, PVOID buffer, ULONG length) {
    ApiCall call("QZ571mReadFlash");
    // The range is checked before the chip is looked up or locked, so a bad range costs no flash
    // time. Protection is not consulted, as it does not affect reading.
    Chip* chip = (buffer || length == 0) && Flash25VF512::InRange(address, length) ? FlashChip(call, device) : nullptr;
    if (chip) {
        call.Takes(FlashReadTime(chip->SpiMode(), length));
        chip->flash.Read(address, static_cast<uint8_t*>(buffer), length);
    }
    call.Finish({Hex(device), Hex(address), chip ? BufferArg(buffer, length) : kNoOut, Hex(length)},
                chip != nullptr);
    return chip != nullptr;
}

QZ573API BOOL WINAPI QZ571mWriteFlash(ULONG device, ULONG address, PVOID buffer, ULONG length) {
    ApiCall call("QZ571mWriteFlash");
    Chip* chip = (buffer || length == 0) && Flash25VF512::InRange(address, length) ? FlashChip(call, device) : nullptr;
    bool ok = chip && !chip->flash.Protected();
    if (ok) {
        call.Takes(FlashProgramTime(chip->SpiMode(), length));
        // Byte by byte, as the library programs the part: a byte is in the
        // flash once its own program time has passed.
        const uint8_t* data = static_cast<const uint8_t*>(buffer);
        call.Spreads(*chip, Part::Spi, length, [chip, address, data](uint32_t from, uint32_t to) {
            chip->flash.Program(address + from, data + from, to - from);
        });
    }
    call.Finish({Hex(device), Hex(address), BufferArg(buffer, length), Hex(length)}, ok);
    return ok;
}

QZ573API BOOL WINAPI QZ571mLockFlash(ULONG device, ULONG lock) {
    ApiCall call("QZ571mLockFlash");
    Chip* chip = FlashChip(call, device);
    if (chip) {
        call.Takes(FlashProtectTime(chip->SpiMode()));
        // Any nonzero `lock` protects. The setting lives in the chip's ChipState, so it is seen by
        // every process that maps the same state file.
        chip->flash.SetProtected(lock != 0);
    }
    call.Finish({Hex(device), Hex(lock)}, chip != nullptr);
    return chip != nullptr;
}

QZ573API BOOL WINAPI QZ571mEarseFlash(ULONG device, ULONG address, ULONG length) {
    ApiCall call("QZ571mEarseFlash");
    Chip* chip = Flash25VF512::InRange(address, length) ? FlashChip(call, device) : nullptr;
    // The same test as for writing: a protected flash keeps its bytes and the call fails.
    bool ok = chip && !chip->flash.Protected();
    if (ok) {
        call.Takes(FlashEraseTime(chip->SpiMode(), address, length));
        chip->flash.Erase(address, length);
    }
    call.Finish({Hex(device), Hex(address), Hex(length)}, ok);
    return ok;
}
