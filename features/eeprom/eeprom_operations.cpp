// The 32-byte identity image in EEPROM cells 0x00 to 0x1F. Two-byte
// identifiers are stored low byte first.
//
//   00  78 00 00 00   04 VID   06 DID   08 RID   09 00 00 10
//   0C  SVID          0E SID   10..1F  00
#include "features/eeprom/eeprom_operations.h"

#include <string.h>

#include "device/deadline.h"
#include "device/device_state.h"
#include "device/qz573dll.h"

#define IMAGE_VID 0x04
#define IMAGE_DID 0x06
#define IMAGE_RID 0x08
#define IMAGE_SVID 0x0C
#define IMAGE_SID 0x0E

static void PutWord(IdentityImage image, int offset, USHORT value)
{
    image[offset] = (UCHAR)(value & 0xFF);
    image[offset + 1] = (UCHAR)(value >> 8);
}

static USHORT GetWord(const IdentityImage image, int offset)
{
    return (USHORT)(image[offset] | image[offset + 1] << 8);
}

void BuildIdentityImage(const BusIdentity &identity, IdentityImage image)
{
    memset(image, 0, IDENTITY_IMAGE_SIZE);
    image[0x00] = IDENTITY_IMAGE_MARK;
    PutWord(image, IMAGE_VID, identity.vendor);
    PutWord(image, IMAGE_DID, identity.device);
    image[IMAGE_RID] = identity.revision;
    image[0x0B] = 0x10;
    PutWord(image, IMAGE_SVID, identity.subsystemVendor);
    PutWord(image, IMAGE_SID, identity.subsystem);
}

BusIdentity IdentityFromImage(const IdentityImage image)
{
    BusIdentity identity;
    identity.vendor = GetWord(image, IMAGE_VID);
    identity.device = GetWord(image, IMAGE_DID);
    identity.revision = image[IMAGE_RID];
    identity.subsystemVendor = GetWord(image, IMAGE_SVID);
    identity.subsystem = GetWord(image, IMAGE_SID);
    return identity;
}

bool ReadEepromCells(ULONG first, UCHAR *cells, ULONG count)
{
    for (ULONG i = 0; i < count; ++i)
        if (!QZ573mReadI2C(g_deviceIndex, EEPROM_I2C_ADDRESS, (UCHAR)(first + i), &cells[i]))
            return false;
    return true;
}

// The identity window's burn: a fixed pause after each byte, long enough
// for any 24C02's write cycle.
static bool WriteCellAndPause(ULONG cell, UCHAR value)
{
    if (!QZ573mWriteI2C(g_deviceIndex, EEPROM_I2C_ADDRESS, (UCHAR)cell, value))
        return false;
    PauseFor(EEPROM_WRITE_DELAY_MS);
    return true;
}

static bool WriteCellsWith(bool (*writeCell)(ULONG cell, UCHAR value), ULONG first,
                           const UCHAR *cells, ULONG count, ULONG *failedCell,
                           ProgressRoutine progress)
{
    for (ULONG i = 0; i < count; ++i) {
        if (!writeCell(first + i, cells[i])) {
            *failedCell = first + i;
            return false;
        }
        if (progress)
            progress(i + 1, count);
    }
    return true;
}

bool WriteEepromCells(ULONG first, const UCHAR *cells, ULONG count, ULONG *failedCell,
                      ProgressRoutine progress)
{
    return WriteCellsWith(WriteCellAndPause, first, cells, count, failedCell, progress);
}

// Polls of a busy part are this far apart, about one addressing that is
// not acknowledged on a 100 kHz bus: a library that refuses at once is not
// asked thousands of times per write cycle.
#define EEPROM_POLL_SPACING_US 100

bool WriteEepromCellAndWait(ULONG cell, UCHAR value)
{
    if (!QZ573mWriteI2C(g_deviceIndex, EEPROM_I2C_ADDRESS, (UCHAR)cell, value))
        return false;
    const Deadline limit = DeadlineAfter(EEPROM_WRITE_DELAY_MS);
    for (;;) {
        // A read of the cell is refused until the write cycle is over. The
        // limit is looked at after the read, so a poll that came late (the
        // process not scheduled) still counts when the part answers.
        const Deadline nextPoll = DeadlineAfterUs(EEPROM_POLL_SPACING_US);
        UCHAR readBack = 0;
        if (QZ573mReadI2C(g_deviceIndex, EEPROM_I2C_ADDRESS, (UCHAR)cell, &readBack))
            return true;
        if (DeadlinePassed(limit))
            return false;
        // Far shorter than any sleep: the processor is only offered to others.
        while (!DeadlinePassed(nextPoll))
            Sleep(0);
    }
}

bool WriteEepromCellsPolled(ULONG first, const UCHAR *cells, ULONG count, ULONG *failedCell,
                            ProgressRoutine progress)
{
    return WriteCellsWith(WriteEepromCellAndWait, first, cells, count, failedCell, progress);
}
