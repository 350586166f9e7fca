/*
 * Opens and closes a chip by its device number; the handle only tells whether opening succeeded.
 */
#include "core/chip.h"

#include "device/qz573dll.h"

bool OpenChip(ULONG device)
{
    HANDLE chip = QZ573mOpenDevice(device, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    return chip != INVALID_HANDLE_VALUE;
}

bool CloseChip(ULONG device)
{
    return QZ573mCloseDevice(device) != FALSE;
}
