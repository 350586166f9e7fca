// Programs on one machine take turns at a part of a chip (its EEPROM): a
// named mutex for each chip and part, whose owner is in its turn. The
// others wait for theirs in the order they came.
#ifndef PROBE573_CORE_TURNS_H
#define PROBE573_CORE_TURNS_H

#include <windows.h>

#include "core/chip.h"

// The mutexes' names, for chip N (a device number). In the machine's
// namespace (Global\), so that programs of every logon session on the
// machine, a service's among them, take turns at the one board.
#define EEPROM_TURNS_NAME L"Global\\PROBE573 EEPROM turns, chip %lu"

enum ChipPart { TURNS_EEPROM };

// Waits at most `ms` for the program's turn at the chip's part; the mutex
// to give to EndTurn when the turn ends, or null when the program goes on
// without one (the wait ran out, or the mutex cannot be had). A program
// that ended in its turn gave it up (WAIT_ABANDONED): the turn is this
// program's then, as any other.
HANDLE TakeTurn(ChipPart part, const Chip &chip, DWORD ms);
void EndTurn(HANDLE turn);

#endif
