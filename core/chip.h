// The chip an operation works on, passed by value: both programs' commands
// hand it to the operations, which keep no connection state of their own.
#ifndef PROBE573_CORE_CHIP_H
#define PROBE573_CORE_CHIP_H

#include <windows.h>

struct Chip {
    ULONG device;      // the library's device number, 0 to 15
    ULONG ioBase;      // the I/O base the library reported at the open
    bool ioBaseKnown;  // false when that lookup failed: ioBase means nothing then
};

// Opens chip `device` with the program's interrupt options (level-triggered,
// enabled, active low); true when it opened.
bool OpenChip(ULONG device);
// False when the library reports that the close failed.
bool CloseChip(ULONG device);

#endif
