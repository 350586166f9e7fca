// The chip's I/O ports and configuration space, a byte, word or double
// word at a time.
#ifndef PROBE573_CORE_REGISTERS_H
#define PROBE573_CORE_REGISTERS_H

#include <windows.h>

#include "core/chip.h"

// The chip decodes 256 ports from its I/O base; its configuration space
// has 256 bytes.
#define IO_WINDOW_SIZE 0x100
#define CONFIG_SPACE_SIZE 256

// One library call of the width (`bytes` 1, 2 or 4) at `port`, an
// absolute port address; words and double words little-endian.
bool ReadIoPort(const Chip &chip, ULONG port, ULONG bytes, ULONG *value);
bool WriteIoPort(const Chip &chip, ULONG port, ULONG bytes, ULONG value);
// What a failed read says: a double word at an absolute port says it with
// a full-width mark.
const WCHAR *IoReadFailedText(ULONG bytes, bool direct);

// `bytes` configuration bytes from `address` on, each a call of its own,
// the lowest address least significant; false at the first that fails.
bool ReadConfigBytes(const Chip &chip, ULONG address, ULONG bytes, ULONG *value);
bool WriteConfigBytes(const Chip &chip, ULONG address, ULONG bytes, ULONG value);

#endif
