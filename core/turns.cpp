#include "core/turns.h"

#include <sddl.h>

// The chip's mutex for the part, made at its first turn and kept for the
// program's life; null when it cannot be had.
static HANDLE TurnsOf(ChipPart part, const Chip &chip)
{
    static HANDLE s_turns[1][16];
    if (chip.device >= sizeof s_turns[0] / sizeof s_turns[0][0])
        return NULL;
    HANDLE &turns = s_turns[part][chip.device];
    if (!turns) {
        WCHAR name[64];
        wsprintfW(name, EEPROM_TURNS_NAME, chip.device);
        // The mutex is the machine's: a program of another logon must be
        // able to wait on the one the first made and release its own turn,
        // and nothing more (no null DACL, which would let any program
        // change who may). The system and administrators have all rights.
        PSECURITY_DESCRIPTOR descriptor = NULL;
        SECURITY_ATTRIBUTES shared = {sizeof shared, NULL, FALSE};
        if (ConvertStringSecurityDescriptorToSecurityDescriptorW(
                L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00100001;;;AU)", SDDL_REVISION_1, &descriptor, NULL))
            shared.lpSecurityDescriptor = descriptor;  // 0x00100001: SYNCHRONIZE | MUTEX_MODIFY_STATE
        turns = CreateMutexW(descriptor ? &shared : NULL, FALSE, name);
        // Another logon's mutex: CreateMutexW asks for every right.
        if (!turns && GetLastError() == ERROR_ACCESS_DENIED)
            turns = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, name);
        if (descriptor)
            LocalFree(descriptor);
    }
    return turns;
}

HANDLE TakeTurn(ChipPart part, const Chip &chip, DWORD ms)
{
    HANDLE turns = TurnsOf(part, chip);
    if (!turns)
        return NULL;
    const DWORD waited = WaitForSingleObject(turns, ms);
    return waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED ? turns : NULL;
}

void EndTurn(HANDLE turn)
{
    if (turn)
        ReleaseMutex(turn);
}
