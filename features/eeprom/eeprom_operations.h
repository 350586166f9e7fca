// The EEPROM's operations of more than one library call: cells read and
// written one at a time, and the 32-byte identity image. The main window's
// handlers and the console companion's commands both use them, each saying
// the outcome in its own words.
#ifndef PROBE573_FEATURES_EEPROM_OPERATIONS_H
#define PROBE573_FEATURES_EEPROM_OPERATIONS_H

#include <windows.h>

#include "device/progress.h"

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
// byte; a write that polls the part takes this as its limit.
#define EEPROM_WRITE_DELAY_MS 20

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

// `count` cells of chip g_deviceIndex from cell `first` on, one read each,
// no pause. False at the first read that fails; nothing after it is read.
bool ReadEepromCells(ULONG first, UCHAR *cells, ULONG count);
// `count` cells written one by one, each followed by the write-cycle pause.
// False at the first write that fails (the cells before it hold the new
// bytes, nothing is undone, no pause follows); `*failedCell` names it.
bool WriteEepromCells(ULONG first, const UCHAR *cells, ULONG count, ULONG *failedCell,
                      ProgressRoutine progress);

// One cell written, then its write cycle waited for by polling the part (a
// read of the cell, refused until the cycle is over) rather than by a fixed
// pause: it returns as soon as the part answers again. False when the write
// is refused or the part has not answered within EEPROM_WRITE_DELAY_MS.
bool WriteEepromCellAndWait(ULONG cell, UCHAR value);
// `count` cells written one by one through WriteEepromCellAndWait. False at
// the first that fails (the cells before it hold the new bytes, nothing is
// undone); `*failedCell` names it.
bool WriteEepromCellsPolled(ULONG first, const UCHAR *cells, ULONG count, ULONG *failedCell,
                            ProgressRoutine progress);

// What both programs say of the identity image and the cells written.
#define TEXT_EEPROM_READ_FAILED "读EEPROM失败,可能EEPROM损坏或没有连接"
#define TEXT_EEPROM_WRITE_FAILED "写EEPROM失败,可能EEPROM损坏或没有连接"
#define TEXT_EEPROM_WRITTEN "写EEPROM完成"

#endif
