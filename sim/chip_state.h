// What one chip keeps while the board is powered, beside its memories: its
// registers and the state of its parts. Plain data with a fixed layout: it
// lives in the process, or in the chip's state file, mapped by every
// process that loads the board.
#ifndef QZ573SIM_CHIP_STATE_H
#define QZ573SIM_CHIP_STATE_H

#include <cstddef>
#include <cstdint>

namespace qz573sim {

// What a chip's state is split into for locking: each library call works on
// one part (open and power-up on several), and holds that part's lock for
// the model's work of the call. Locks are always taken in this order, chip
// by chip in ascending numbers.
enum class Part : unsigned {
    Registers,  // the I/O window with GP0, the configuration space, the interrupt listeners
    Eeprom,     // the I2C bus and the 24C02: its cells and its write cycle
    Spi,        // the SPI master's mode and the 25VF512: its bytes and its status
};
constexpr unsigned kPartCount = 3;

// A program that has the chip open with interrupts on and a routine
// registered: every one of them is called for the chip's interrupts.
struct Listener {
    uint32_t process;   // its process id; 0: a free slot
    uint32_t trigger;   // the mode it opened the chip with
    uint32_t polarity;
    uint32_t due;       // edge: active edges not yet delivered; level: 1 while a call is due
};
constexpr unsigned kMaxListeners = 8;

constexpr uint32_t kStateMagic = 0x31533551;  // "Q5S1": the layout below, powered up

struct ChipState {
    uint32_t magic;          // kStateMagic once powered up; 0 in a new file
    uint32_t reserved;
    uint64_t machineStart;   // FILETIME (UTC) at which the machine started, as the last program to load the board found it
    uint8_t io[256];         // I/O window; bit 7 of 0xF1 is GP0
    uint8_t config[256];     // configuration space
    uint32_t spiMode;        // QZ573SetStream's mode
    uint32_t flashProtected; // the flash's block protection (BP0, BP1)
    int64_t eepromBusyUntil; // end of the EEPROM's write cycle, steady clock in ns
    Listener listeners[kMaxListeners];
};
static_assert(sizeof(ChipState) == 672, "the state file's layout is fixed");
static_assert(offsetof(ChipState, machineStart) == 8, "the documented offset of the start time");

}  // namespace qz573sim

#endif
