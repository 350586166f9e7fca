// Where a chip's memories and state live. Without a state folder they are
// the process's own: a board per process. With one they are the folder's
// files, mapped into every process that loads the same folder, so that all
// of them work one board; a named mutex per chip and part (derived from the
// folder) makes each library call one step on its part across processes.
#ifndef QZ573SIM_BOARD_STORAGE_H
#define QZ573SIM_BOARD_STORAGE_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/chip_state.h"

namespace qz573sim {

// The prefix of the named objects (mutexes, events) of the board kept in
// the folder `stateDir`: named after the folder itself (its volume and its
// number there), so the same for every process that names the folder,
// whatever the spelling of its path (a short name, another case, the
// \\?\ form). A folder that cannot be opened is named after its full
// path, with a note.
std::string BoardObjectPrefix(const std::string& stateDir, std::vector<std::string>& notes);
// The same prefix for the file or folder `file` is open on; empty when
// the system does not say which it is.
std::string FileObjectPrefix(HANDLE file);

// When the machine started (FILETIME, UTC), and whether a recorded start is
// the same one: the clock and the tick count drift apart a little.
uint64_t MachineStart();
bool SameMachineStart(uint64_t recorded, uint64_t now);

class ChipStorage {
public:
    static constexpr size_t kEepromSize = 256;
    static constexpr size_t kFlashSize = 0x10000;

    // Everything in the process, as shipped.
    ChipStorage();
    ChipStorage(const ChipStorage&) = delete;
    ChipStorage& operator=(const ChipStorage&) = delete;

    // The EEPROM as shipped: `cells` first, the others 0xFF. Before
    // UseFolder, which makes a missing EEPROM file so.
    void ShipEeprom(const std::vector<uint8_t>& cells);

    // The chip's files in `dir` (chipN-eeprom.bin, chipN-flash.bin,
    // chipN-state.bin), made as shipped when missing, and its locks. A file
    // that cannot be used is left as it is, with a note: that memory or
    // state stays the process's own.
    void UseFolder(const std::string& dir, const std::string& objectPrefix, unsigned chip, bool eeprom, bool flash,
                   std::vector<std::string>& notes);

    ChipState& State() { return *state_; }
    uint8_t* Eeprom() { return eeprom_; }
    uint8_t* Flash() { return flash_; }
    // The part's mutex; null when the part is the process's own.
    HANDLE Lock(Part part) const { return locks_[static_cast<unsigned>(part)]; }
    // Marks the chip's state as in use by this process, for as long as the
    // process runs (the mark is a named object: the system drops it with
    // the process's handles, however the process ends). True when a running
    // program had marked it already; also when that cannot be known (with
    // a note). Call with all of the chip's locks held.
    bool MarkInUse(std::vector<std::string>& notes);

private:
    ChipState* state_;
    uint8_t* eeprom_;
    uint8_t* flash_;
    HANDLE locks_[kPartCount] = {};
    std::string inUseName_;  // of the mark; empty while the state is the process's own
    ChipState localState_{};
    std::vector<uint8_t> localEeprom_;  // as shipped until the process writes it
    std::vector<uint8_t> localFlash_;
};

// Part locks held together, released together (at the latest when it goes).
// Taking a null lock does nothing. A lock whose holder died is taken over
// (and let go again like any other): that program's last call left every
// byte as before or as written. A lock that cannot be waited for is not
// held: Take says so, GetLastError why, and the caller does not go on.
class HeldLocks {
public:
    HeldLocks() = default;
    HeldLocks(const HeldLocks&) = delete;
    HeldLocks& operator=(const HeldLocks&) = delete;
    ~HeldLocks() { Release(); }

    [[nodiscard]] bool Take(HANDLE lock);
    void Release();

private:
    HANDLE held_[2 * kPartCount] = {};
    unsigned count_ = 0;
};

// The note for a lock of chip `chip` that HeldLocks::Take could not take.
std::string LockFailure(unsigned chip);

}  // namespace qz573sim

#endif
