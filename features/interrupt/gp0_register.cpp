/*
 * Changes and samples the GP0 level bit through library port calls; each change takes the byte's
 * lock twice, for the copy before the read and for the update after it, never during a call.
 */
#include "features/interrupt/gp0_register.h"

#include <mutex>

#include "device/device_state.h"
#include "device/qz573dll.h"

UCHAR g_gp0Byte;
static std::mutex s_gp0ByteLock;  // around g_gp0Byte alone

static ULONG Gp0Port(void)
{
    return g_ioBase + GP0_CONTROL_OFFSET;
}

void SetGp0Level(bool high)
{
    UCHAR value;
    {
        std::lock_guard<std::mutex> hold(s_gp0ByteLock);
        value = g_gp0Byte;
    }
    QZ573mReadIoByte(g_deviceIndex, Gp0Port(), &value);
    {
        std::lock_guard<std::mutex> hold(s_gp0ByteLock);
        g_gp0Byte = high ? (UCHAR)(value | GP0_HIGH) : (UCHAR)(value & ~GP0_HIGH);
        value = g_gp0Byte;
    }
    QZ573mWriteIoByte(g_deviceIndex, Gp0Port(), value);
}

void PulseGp0(void)
{
    SetGp0Level(true);
    SetGp0Level(false);
}

bool Gp0ReadsHigh(void)
{
    UCHAR value = 0;
    // A failed read also answers false, so false alone does not prove the pin low.
    return QZ573mReadIoByte(g_deviceIndex, Gp0Port(), &value) && (value & GP0_HIGH) != 0;
}
