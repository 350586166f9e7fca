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

bool WriteEepromCells(ULONG first, const UCHAR *cells, ULONG count, ULONG *failedCell,
                      ProgressRoutine progress)
{
    for (ULONG i = 0; i < count; ++i) {
        if (!QZ573mWriteI2C(g_deviceIndex, EEPROM_I2C_ADDRESS, (UCHAR)(first + i), cells[i])) {
            *failedCell = first + i;
            return false;
        }
        // The part acknowledges nothing during its write cycle.
        PauseFor(EEPROM_WRITE_DELAY_MS);
        if (progress)
            progress(i + 1, count);
    }
    return true;
}
