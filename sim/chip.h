// One QZ573 on the simulated board, with what its board carries, and what
// this process knows of it (its open, its routine).
#ifndef QZ573SIM_CHIP_H
#define QZ573SIM_CHIP_H

#include <chrono>
#include <cstdint>
#include <string>

#include "device/qz573dll.h"
#include "sim/board_file.h"
#include "sim/board_storage.h"
#include "sim/config_space.h"
#include "sim/eeprom_24c02.h"
#include "sim/flash_25vf512.h"

namespace qz573sim {

constexpr uint8_t kGp0Port = 0xF1;  // bit 7: the level of GP0
constexpr uint8_t kGp0Bit = 0x80;

struct Chip {
    using Clock = std::chrono::steady_clock;

    unsigned number = 0;
    ChipConfig config;

    // This process's open: its options.
    bool open = false;
    uint32_t trigger = QZ573_INT_LEVEL;
    uint32_t enableInt = QZ573_INT_DISABLE;
    uint32_t polarity = QZ573_INT_ACTIVE_LOW;

    // The board's part of the chip, and views of it.
    ChipStorage storage;
    ConfigSpace configSpace;
    Eeprom24C02 eeprom;
    Flash25VF512 flash;

    // This process's interrupt delivery.
    QZ573_INT_ROUTINE routine = nullptr;
    Clock::time_point notBefore{};  // level: a storm's next call, at most one a millisecond
    bool stormCall = false;         // level: the call due is a storm's, made only while INT# stays asserted

    void Bind() {
        ChipState& state = storage.State();
        configSpace.Bind(state.config);
        eeprom.Bind(storage.Eeprom(), &state.eepromBusyUntil);
        eeprom.SetWriteProtect(config.eepromWp);
        flash.Bind(storage.Flash(), &state.flashProtected);
    }
    ChipState& State() { return storage.State(); }
    uint8_t* Io() { return storage.State().io; }
    uint32_t& SpiMode() { return storage.State().spiMode; }

    bool WindowHolds(uint32_t port) const { return port - config.ioBase < 256; }
    bool Gp0High() { return (Io()[kGp0Port] & kGp0Bit) != 0; }
    // INT# at the active level of `polarity`.
    bool IntActive(uint32_t polarity) { return config.intWired && Gp0High() == (polarity == QZ573_INT_ACTIVE_HIGH); }
    bool Delivers() const { return open && enableInt == QZ573_INT_ENABLE && routine != nullptr; }
};

}  // namespace qz573sim

#endif
