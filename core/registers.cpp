#include "core/registers.h"

#include "core/texts.h"
#include "device/qz573dll.h"

bool ReadIoPort(const Chip &chip, ULONG port, ULONG bytes, ULONG *value)
{
    BOOL ok;
    if (bytes == 1) {
        UCHAR byte = 0;
        ok = QZ573mReadIoByte(chip.device, port, &byte);
        *value = byte;
    } else if (bytes == 2) {
        USHORT word = 0;
        ok = QZ573mReadIoWord(chip.device, port, &word);
        *value = word;
    } else {
        // Widths other than 1 and 2 all land here.
        ULONG dword = 0;
        ok = QZ573mReadIoDword(chip.device, port, &dword);
        *value = dword;
    }
    // *value has been stored even when the call failed, so only this result tells whether it
    // counts.
    return ok != FALSE;
}

bool WriteIoPort(const Chip &chip, ULONG port, ULONG bytes, ULONG value)
{
    if (bytes == 1)
        return QZ573mWriteIoByte(chip.device, port, (UCHAR)value) != FALSE;
    if (bytes == 2)
        return QZ573mWriteIoWord(chip.device, port, (USHORT)value) != FALSE;
    return QZ573mWriteIoDword(chip.device, port, value) != FALSE;
}

const WCHAR *IoReadFailedText(ULONG bytes, bool direct)
{
    return bytes == 4 && direct ? Text(TEXT_DIRECT_DWORD_READ_FAILED) : Text(TEXT_READ_FAILED);
}

bool ReadConfigBytes(const Chip &chip, ULONG address, ULONG bytes, ULONG *value)
{
    *value = 0;
    // Bytes 0x34, then 0x12 give 0x1234; after a failure *value holds just the bytes read before
    // it.
    for (ULONG i = 0; i < bytes; ++i) {
        UCHAR byte = 0;
        if (!QZ573mReadConfig(chip.device, address + i, &byte))
            return false;
        *value |= (ULONG)byte << (8 * i);
    }
    return true;
}

bool WriteConfigBytes(const Chip &chip, ULONG address, ULONG bytes, ULONG value)
{
    // Bytes written before a failure stay written.
    for (ULONG i = 0; i < bytes; ++i)
        if (!QZ573mWriteConfig(chip.device, address + i, (UCHAR)(value >> (8 * i))))
            return false;
    return true;
}
