#include "features/interrupt/gp0_register.h"

#include "app/device_state.h"
#include "device/qz573dll.h"
#include "features/interrupt/interrupt.h"

UCHAR g_gp0Byte;
std::recursive_mutex g_gp0Lock;

static ULONG Gp0Port(void)
{
    return g_ioBase + GP0_CONTROL_OFFSET;
}

void ReadGp0Register(void)
{
    QZ573mReadIoByte(g_deviceIndex, Gp0Port(), &g_gp0Byte);
}

void WriteGp0Register(void)
{
    QZ573mWriteIoByte(g_deviceIndex, Gp0Port(), g_gp0Byte);
}

void PulseGp0(void)
{
    std::lock_guard<std::recursive_mutex> hold(g_gp0Lock);
    ReadGp0Register();
    g_gp0Byte |= GP0_HIGH;
    WriteGp0Register();
    ReadGp0Register();
    g_gp0Byte &= (UCHAR)~GP0_HIGH;
    WriteGp0Register();
}
