#include "core/turns.h"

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
        // A null DACL: the mutex is the machine's, and a program of another
        // user must be able to open and wait on the one the first made.
        SECURITY_DESCRIPTOR descriptor;
        SECURITY_ATTRIBUTES everyone = {sizeof everyone, &descriptor, FALSE};
        bool open = InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                    SetSecurityDescriptorDacl(&descriptor, TRUE, NULL, FALSE);
        turns = CreateMutexW(open ? &everyone : NULL, FALSE, name);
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
