// InterruptRoutine: called by the device library once per interrupt, on a
// thread of the library's choosing. It shows nothing, never waits for the
// front end and reaches it only through the notification.
#include "features/interrupt/interrupt_routine.h"

#include "features/interrupt/gp0_register.h"

std::atomic<LONG> g_interruptCount{0};
static std::atomic<LONG> s_releasedCount{0};  // interrupts whose routine has released GP0
static std::atomic<InterruptNotification> s_notification{nullptr};

LONG InterruptCount(void)
{
    return g_interruptCount.load();
}

bool InterruptInService(void)
{
    // Released first: equal then means that, as it was read, every counted
    // interrupt had been released.
    LONG released = s_releasedCount.load();
    return g_interruptCount.load() != released;
}

void SetInterruptNotification(InterruptNotification notification)
{
    s_notification.store(notification);
}

VOID WINAPI InterruptRoutine(VOID)
{
    ++g_interruptCount;
    // GP0 high releases INT#; a level-triggered interrupt would otherwise
    // stay asserted.
    SetGp0Level(true);
    ++s_releasedCount;
    // The front end reads the count when it is told, so a lost or merged
    // notification only delays the display.
    InterruptNotification notification = s_notification.load();
    if (notification)
        notification();
}
