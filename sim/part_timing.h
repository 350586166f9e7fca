// How long the board's parts take, from the typical figures of their
// datasheets, for `timing = datasheet`: each call lasts what its transfers
// on the I2C or SPI wire and the parts' own work take on the real board.
#ifndef QZ573SIM_PART_TIMING_H
#define QZ573SIM_PART_TIMING_H

#include <chrono>
#include <cstdint>

namespace qz573sim {

using Duration = std::chrono::nanoseconds;

// One I/O port or configuration register access over the bus.
constexpr Duration kRegisterAccess = std::chrono::microseconds(1);

// I2C at 100 kHz (standard mode), 9 bit times a byte (8 data bits and the
// acknowledge): a byte write is 3 bytes on the wire (device address, cell,
// data), a random read 4 (device address, cell, device address, data). A
// transaction the EEPROM does not acknowledge ends after its first byte.
constexpr unsigned kI2cWriteBytes = 3;
constexpr unsigned kI2cReadBytes = 4;
constexpr unsigned kI2cRefusedBytes = 1;
Duration I2cTime(unsigned bytes);

// SPI at the clock QZ573SetStream selected (mode bit 0: 31.25 MHz when
// clear, 15.625 MHz when set), 8 bit times a byte, the instruction and
// address bytes included.
Duration SpiTime(uint32_t spiMode, uint64_t bytes);

// The 25VF512's flash functions, as the library drives the part.
Duration FlashReadTime(uint32_t spiMode, uint32_t length);
Duration FlashProgramTime(uint32_t spiMode, uint32_t length);
Duration FlashEraseTime(uint32_t spiMode, uint32_t address, uint32_t length);
Duration FlashProtectTime(uint32_t spiMode);

// Returns at `deadline`, closely: Sleep's granularity (a millisecond and
// more) is far coarser than a transfer of a few bytes.
void WaitUntil(std::chrono::steady_clock::time_point deadline);

}  // namespace qz573sim

#endif
