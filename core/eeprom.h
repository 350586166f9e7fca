// The board's 24C02 EEPROM: cells read and written one at a time, the
// 32-byte identity image, and the burn of an image that never leaves the
// chip an image half old, half new.
#ifndef PROBE573_CORE_EEPROM_H
#define PROBE573_CORE_EEPROM_H

#include <windows.h>

#include <string>

#include "core/catalogue.h"
#include "core/chip.h"
#include "core/compare.h"
#include "core/progress.h"

// The board's 24C02 answers at this I2C device address; 256 cells.
#define EEPROM_I2C_ADDRESS 0x50
#define EEPROM_SIZE 256

// The identity image fills EEPROM cells 0x00 to 0x1F, byte n in cell n;
// the chip takes it as its identity when byte 0 holds the mark.
#define IDENTITY_IMAGE_SIZE 32
#define IDENTITY_IMAGE_MARK 0x78
typedef UCHAR IdentityImage[IDENTITY_IMAGE_SIZE];

// After each byte written the part is busy with its write cycle and
// acknowledges nothing. The identity window's burn pauses this long per
// byte.
#define EEPROM_WRITE_DELAY_MS 20
// How long a silent part (busy with a cycle, perhaps another program's)
// is asked again: a polled write's cycle is waited for this long, and
// qz573, whose scripts share a board, asks so before every read and write.
// Only a part still silent then has failed.
#define EEPROM_ANSWER_MS 25
// From now on every read and write asks a silent part again for `ms`
// (0, the start: one call, as each of PROBE573's buttons makes).
void AskSilentEepromAgain(DWORD ms);

// The five identifiers of the chip's bus identity.
struct BusIdentity {
    USHORT vendor;           // VID
    USHORT device;           // DID
    UCHAR revision;          // RID
    USHORT subsystemVendor;  // SVID
    USHORT subsystem;        // SID
};

void BuildIdentityImage(const BusIdentity &identity, IdentityImage image);
// The identifiers where an image keeps them; the constant bytes are not checked.
BusIdentity IdentityFromImage(const IdentityImage image);

// `count` cells from cell `first` on, one read each (asked again as
// AskSilentEepromAgain has it), no pause while the part answers. False at
// the first read that fails (nothing after it is read); `*failedCell`
// names it when not null. A range past the part's end is refused, nothing
// read: its first cell past the end fails.
bool ReadEepromCells(const Chip &chip, ULONG first, UCHAR *cells, ULONG count, ULONG *failedCell);

// How a write's cycle is waited for: not at all (the I2C panel's write:
// the cycle runs on while its box is up), the identity window's fixed pause
// after each byte, long enough for any 24C02, or asking the part (a read
// of the cell, refused until the cycle is over), done as soon as it
// answers and failed when it still refuses a call made after
// EEPROM_ANSWER_MS.
enum EepromWriteWait { EEPROM_NO_WAIT, EEPROM_PAUSE_AFTER_WRITE, EEPROM_POLL_AFTER_WRITE };
// One cell written, then its write cycle waited for; false when the part
// does not take the write or (polled) does not answer again in time, or
// the cell is past the part's end (nothing is written).
bool WriteEepromCell(const Chip &chip, ULONG cell, UCHAR value, EepromWriteWait wait);

enum EepromBurnOutcome {
    EEPROM_BURNED,             // every cell written and read back the same
    EEPROM_BURN_WRITE_FAILED,  // `cell`: the write that failed; the burn stopped there
    EEPROM_BURN_READ_FAILED,   // `cell`: the read-back that failed
    EEPROM_BURN_DIFFERENT,     // `difference`: what the read-back found
    EEPROM_BURN_KEPT_OLD       // the same, every differing cell still holding its old byte: write-protected?
};
struct EepromBurn {
    EepromBurnOutcome outcome;
    ULONG cell;
    ByteDifference difference;
    // The burn from cell 0 stopped after the mark was taken away: the chip
    // now loads no identity until a burn ends.
    bool identityLost;
};
// Writes `count` cells (at least 2) from cell 0 so that the chip never
// finds an image half old, half new: cell 0 loses the mark first, cells 1
// on follow, and cell 0 gets its own byte last, so a burn that stops
// leaves no image the chip would load. Then every cell is read back and
// compared. The cells are read first, so that a read-back that finds the
// old bytes tells a part that took no write (its write-protect pin high).
// `progress` counts the count + 1 writes.
EepromBurn BurnEeprom(const Chip &chip, const UCHAR *cells, ULONG count, EepromWriteWait wait,
                      ProgressRoutine progress);
// `count` cells from cell `first` on, then read back and compared, the
// difference at its cell: a range from cell 0 of 2 cells or more as
// BurnEeprom burns, any other in the order of its cells. A range past the
// part's end writes nothing: EEPROM_BURN_WRITE_FAILED at its first cell
// past the end.
EepromBurn BurnEepromRange(const Chip &chip, ULONG first, const UCHAR *cells, ULONG count, EepromWriteWait wait,
                           ProgressRoutine progress);
// What both programs say of the burn's outcome: the identity window as it
// is, qz573 with the cell a failed write or read-back stopped at.
std::wstring EepromBurnText(const EepromBurn &burn);
std::wstring EepromBurnCellText(const EepromBurn &burn);
// A failed read or write's words (TEXT_EEPROM_READ_FAILED or
// TEXT_EEPROM_WRITE_FAILED) and the cell it failed at.
std::wstring EepromCellFailureText(TextId words, ULONG cell);
// The catalogue entry the outcome's text begins with, whose code a script keys on.
TextId EepromBurnTextId(EepromBurnOutcome outcome);

#endif
