// The board's 24C02 I2C EEPROM: 256 cells, 0xFF as shipped. After each
// write the part is busy for its write cycle and acknowledges nothing.
// The cells and the cycle's end are the board's (ChipStorage), seen here.
// With its WP pin tied high the part acknowledges writes as ever but
// leaves its cells as they are (and starts no write cycle).
#ifndef QZ573SIM_EEPROM_24C02_H
#define QZ573SIM_EEPROM_24C02_H

#include <chrono>
#include <cstdint>

namespace qz573sim {

class Eeprom24C02 {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr uint8_t kI2cAddress = 0x50;
    static constexpr size_t kSize = 256;

    void Bind(uint8_t* cells, int64_t* busyUntil) {
        cells_ = cells;
        busyUntil_ = busyUntil;
    }

    bool Read(uint8_t cell, uint8_t& value) const;
    // The part is busy from the write until `cycleEnd`.
    bool Write(uint8_t cell, uint8_t value, Clock::time_point cycleEnd);
    void SetWriteProtect(bool high) { writeProtect_ = high; }
    bool Busy() const;
    void Idle() { *busyUntil_ = 0; }

    const uint8_t* Cells() const { return cells_; }

private:
    uint8_t* cells_ = nullptr;
    int64_t* busyUntil_ = nullptr;  // steady clock in ns: the same clock in every process
    bool writeProtect_ = false;  // the WP pin, as the board ties it
};

}  // namespace qz573sim

#endif
