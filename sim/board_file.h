// The simulated board as the board file describes it: which chips are
// present, what each has fitted, the versions, where memories persist,
// where the trace goes, and which calls fail.
#ifndef QZ573SIM_BOARD_FILE_H
#define QZ573SIM_BOARD_FILE_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/faults.h"

namespace qz573sim {

constexpr unsigned kMaxChips = 16;

// What read-id answers by default: the 25VF512's maker code, then its device code.
inline const std::vector<uint8_t>& DefaultSpiId() {
    static const std::vector<uint8_t> id{0xBF, 0x48};
    return id;
}

struct ChipConfig {
    bool present = false;
    uint32_t ioBase = 0;
    uint32_t irq = 0;
    bool eeprom = true;
    bool eepromWp = false;  // the 24C02's WP pin high: writes acknowledged, cells kept
    bool flash = true;
    bool intWired = true;
    bool loadsIdentity = true;  // false: the chip keeps its default identity whatever the EEPROM holds
    std::vector<uint8_t> spiId = DefaultSpiId();
    // A header that disagrees with the chip: the vendor id it shows whatever
    // the identity, what BAR0 reads instead of the I/O base, and the
    // interrupt line it starts with instead of `irq`. Unset: it agrees.
    std::optional<uint16_t> headerVendor;
    std::optional<uint32_t> headerBar0;
    std::optional<uint8_t> headerIntLine;
};

// How long a call takes: at once, or as long as the real parts take.
enum class Timing { Instant, Datasheet };

struct BoardConfig {
    std::string source;  // the board file read, empty for the built-in board
    uint32_t dllVersion = 0x1a;
    uint32_t driverVersion = 0x20;
    std::string stateDir;  // empty: memories live in the process only
    std::string trace;     // empty: no trace
    uint32_t eepromWriteMs = 5;
    Timing timing = Timing::Instant;
    // Test interface: the routine is called under the lock every call takes.
    bool routineUnderLock = false;
    // Test interface: an I2C call the EEPROM does not acknowledge returns
    // this long after it began, its outcome that of its start (0: at once).
    uint32_t refusedI2cMs = 0;
    std::array<ChipConfig, kMaxChips> chips;
    FaultPlan faults;
};

// The built-in board: chip 0 present, chip N at I/O base 0xd000 + N * 0x100
// with interrupt line 5 + N, everything fitted and wired.
BoardConfig BuiltInBoard();

// Interprets a board file's text. Relative paths are taken from `baseDir`.
// Unknown keys and bad values are reported in `notes` and ignored.
BoardConfig ParseBoard(const std::string& text, const std::string& baseDir,
                       std::vector<std::string>& notes);

// Finds and reads the board: the file named by QZ573SIM_BOARD, else
// QZ573SIM.INI beside the DLL, else the built-in board.
BoardConfig LoadBoard(std::vector<std::string>& notes);

}  // namespace qz573sim

#endif
