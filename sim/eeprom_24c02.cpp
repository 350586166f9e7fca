/*
 * Serves single-byte reads and writes on cells owned elsewhere, and refuses both until the time
 * stored behind busyUntil_ has passed.
 */
#include "sim/eeprom_24c02.h"

namespace qz573sim {

namespace {
int64_t Nanoseconds(Eeprom24C02::Clock::time_point at) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}
}  // namespace

bool Eeprom24C02::Busy() const {
    return Nanoseconds(Clock::now()) < *busyUntil_;
}

bool Eeprom24C02::Read(uint8_t cell, uint8_t& value) const {
    if (Busy()) return false;
    value = cells_[cell];
    return true;
}

bool Eeprom24C02::Write(uint8_t cell, uint8_t value, Clock::time_point cycleEnd) {
    if (Busy()) return false;
    // True means acknowledged, not stored; the cycle end stays unset, so the next access is not
    // refused.
    if (writeProtect_) return true;
    cells_[cell] = value;
    *busyUntil_ = Nanoseconds(cycleEnd);
    return true;
}

}  // namespace qz573sim
