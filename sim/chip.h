// One QZ573 on the simulated board, with what its board carries.
#ifndef QZ573SIM_CHIP_H
#define QZ573SIM_CHIP_H

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "device/qz573dll.h"
#include "sim/board_file.h"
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

    // Open options of the last open.
    bool open = false;
    uint32_t trigger = QZ573_INT_LEVEL;
    uint32_t enableInt = QZ573_INT_DISABLE;
    uint32_t polarity = QZ573_INT_ACTIVE_LOW;

    std::array<uint8_t, 256> io{};
    ConfigSpace configSpace;
    Eeprom24C02 eeprom;
    Flash25VF512 flash;
    uint32_t spiMode = 0;

    // Interrupt delivery.
    QZ573_INT_ROUTINE routine = nullptr;
    unsigned pendingEdges = 0;     // edge mode: active edges not yet delivered
    bool releasedSinceCall = true;  // level mode: the line went inactive after the last call
    Clock::time_point lastCall{};

    // Write-through of the memories; empty when they live in the process only.
    std::string eepromFile;
    std::string flashFile;

    bool WindowHolds(uint32_t port) const { return port - config.ioBase < io.size(); }
    bool Gp0High() const { return (io[kGp0Port] & kGp0Bit) != 0; }
    // INT# at its active level, as the open options define it.
    bool IntActive() const { return config.intWired && Gp0High() == (polarity == QZ573_INT_ACTIVE_HIGH); }
    bool Delivers() const { return open && enableInt == QZ573_INT_ENABLE && routine != nullptr; }
};

}  // namespace qz573sim

#endif
