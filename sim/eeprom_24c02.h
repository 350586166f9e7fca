// The board's 24C02 I2C EEPROM: 256 cells, 0xFF as shipped. After each
// write the part is busy for its write cycle and acknowledges nothing.
// With its WP pin tied high the part acknowledges writes as ever but
// leaves its cells as they are (and starts no write cycle).
#ifndef QZ573SIM_EEPROM_24C02_H
#define QZ573SIM_EEPROM_24C02_H

#include <array>
#include <chrono>
#include <cstdint>

namespace qz573sim {

class Eeprom24C02 {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr uint8_t kI2cAddress = 0x50;
    static constexpr size_t kSize = 256;

    Eeprom24C02() { cells_.fill(0xFF); }

    bool Read(uint8_t cell, uint8_t& value) const;
    // The part is busy from the write until `cycleEnd`.
    bool Write(uint8_t cell, uint8_t value, Clock::time_point cycleEnd);
    void SetWriteProtect(bool high) { writeProtect_ = high; }
    bool Busy() const { return Clock::now() < busyUntil_; }

    std::array<uint8_t, kSize>& Cells() { return cells_; }
    const std::array<uint8_t, kSize>& Cells() const { return cells_; }

private:
    std::array<uint8_t, kSize> cells_;
    Clock::time_point busyUntil_{};
    bool writeProtect_ = false;
};

}  // namespace qz573sim

#endif
