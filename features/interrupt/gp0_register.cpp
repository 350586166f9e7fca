#include "features/interrupt/gp0_register.h"

#include "device/device_state.h"
#include "device/qz573dll.h"

UCHAR g_gp0Byte;
std::recursive_mutex g_gp0Lock;

void SetGp0Level(bool high)
{
    std::lock_guard<std::recursive_mutex> hold(g_gp0Lock);
    ULONG port = g_ioBase + GP0_CONTROL_OFFSET;
    QZ573mReadIoByte(g_deviceIndex, port, &g_gp0Byte);
    if (high)
        g_gp0Byte |= GP0_HIGH;
    else
        g_gp0Byte &= (UCHAR)~GP0_HIGH;
    QZ573mWriteIoByte(g_deviceIndex, port, g_gp0Byte);
}

void PulseGp0(void)
{
    std::lock_guard<std::recursive_mutex> hold(g_gp0Lock);
    SetGp0Level(true);
    SetGp0Level(false);
}
