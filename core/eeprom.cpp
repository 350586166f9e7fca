// The 32-byte identity image in EEPROM cells 0x00 to 0x1F. Two-byte
// identifiers are stored low byte first.
//
//   00  78 00 00 00   04 VID   06 DID   08 RID   09 00 00 10
//   0C  SVID          0E SID   10..1F  00
#include "core/eeprom.h"

#include <string.h>

#include "core/deadline.h"
#include "core/format.h"
#include "core/part_range.h"
#include "core/texts.h"
#include "core/turns.h"
#include "device/qz573dll.h"

#define IMAGE_VID 0x04
#define IMAGE_DID 0x06
#define IMAGE_RID 0x08
#define IMAGE_SVID 0x0C
#define IMAGE_SID 0x0E

static void PutWord(IdentityImage image, int offset, USHORT value)
{
    image[offset] = (UCHAR)(value & 0xFF);
    image[offset + 1] = (UCHAR)(value >> 8);
}

static USHORT GetWord(const IdentityImage image, int offset)
{
    return (USHORT)(image[offset] | image[offset + 1] << 8);
}

void BuildIdentityImage(const BusIdentity &identity, IdentityImage image)
{
    memset(image, 0, IDENTITY_IMAGE_SIZE);
    image[0x00] = IDENTITY_IMAGE_MARK;
    PutWord(image, IMAGE_VID, identity.vendor);
    PutWord(image, IMAGE_DID, identity.device);
    image[IMAGE_RID] = identity.revision;
    image[0x0B] = 0x10;
    PutWord(image, IMAGE_SVID, identity.subsystemVendor);
    PutWord(image, IMAGE_SID, identity.subsystem);
}

BusIdentity IdentityFromImage(const IdentityImage image)
{
    BusIdentity identity;
    identity.vendor = GetWord(image, IMAGE_VID);
    identity.device = GetWord(image, IMAGE_DID);
    identity.revision = image[IMAGE_RID];
    identity.subsystemVendor = GetWord(image, IMAGE_SVID);
    identity.subsystem = GetWord(image, IMAGE_SID);
    return identity;
}

// One transfer with the part: a read of a cell into `*value`, or a write of
// `value` to it.
struct EepromTransfer {
    const Chip *chip;
    UCHAR cell;
    bool write;
    UCHAR *value;
};

static bool Transfer(const EepromTransfer &transfer)
{
    if (transfer.write)
        return QZ573mWriteI2C(transfer.chip->device, EEPROM_I2C_ADDRESS, transfer.cell, *transfer.value) != FALSE;
    return QZ573mReadI2C(transfer.chip->device, EEPROM_I2C_ADDRESS, transfer.cell, transfer.value) != FALSE;
}

// A part busy with a write cycle, this program's or another's on the same
// board, acknowledges nothing, so in a program that asks so a refused
// transfer is made again until the part answers or the time asked for has
// passed. A part that answers at
// once costs one call. Only a call made after the limit ends the wait when
// it is refused: one that came late (the process not scheduled) still
// counts when the part answers, and one refused before the limit that
// returned after it (the process not scheduled in the call) is followed by
// another. The part is asked again at once, as acknowledge polling does on
// the bus, each ask one call (on the wire an address byte the part leaves
// unacknowledged), the thread giving up the processor between asks: the
// wait then ends within one ask of the cycle's end, where even a sleep of
// a millisecond overshoots a 24C02's cycle of about 5 ms by a fifth.
static DWORD s_answerMs = 0;

void AskSilentEepromAgain(DWORD ms)
{
    s_answerMs = ms;
}

static bool TransferWhenAnswered(const EepromTransfer &transfer, DWORD answerMs)
{
    const Deadline limit = DeadlineAfter(answerMs);
    if (Transfer(transfer))
        return true;
    if (answerMs == 0)
        return false;
    bool answered = false;
    for (;;) {
        SwitchToThread();
        const bool late = DeadlinePassed(limit);
        if ((answered = Transfer(transfer)) || late)
            break;
    }
    return answered;
}

// Programs on one machine take turns at a chip's EEPROM: a program in its
// turn makes its transfers while the others wait for theirs, in the order
// they came. Without turns a program waiting for the part to answer would
// compete with every other program's next write, and with several writing
// at once the part might never be free when it asked: the EEPROM_ANSWER_MS
// it allows a silent part would run out while the part worked for the
// others. In a turn the part is silent only for this program's cycle, the
// one the program before left running, or because it does not answer at
// all. A turn is a run of reads, or one write with its wait.
//
// A program waits this long for its turn, the turns of dozens of programs
// on a slow part, and then goes on without it (one that stopped in its
// turn, a debugger's, holds up nobody for good).
#define EEPROM_TURN_WAIT_MS 1000

static bool ReadCell(const Chip &chip, ULONG cell, UCHAR *value)
{
    EepromTransfer read = {&chip, (UCHAR)cell, false, value};
    return TransferWhenAnswered(read, s_answerMs);
}

bool ReadEepromCells(const Chip &chip, ULONG first, UCHAR *cells, ULONG count, ULONG *failedCell)
{
    if (!RangeInside(first, count, EEPROM_SIZE)) {
        if (failedCell)
            *failedCell = FirstOutside(first, EEPROM_SIZE);
        return false;
    }
    HANDLE turn = TakeTurn(TURNS_EEPROM, chip, EEPROM_TURN_WAIT_MS);
    bool read = true;
    for (ULONG i = 0; i < count && read; ++i) {
        read = ReadCell(chip, first + i, &cells[i]);
        if (!read && failedCell)
            *failedCell = first + i;
    }
    EndTurn(turn);
    return read;
}

static bool WriteInTurn(const Chip &chip, ULONG cell, UCHAR value, EepromWriteWait wait)
{
    EepromTransfer write = {&chip, (UCHAR)cell, true, &value};
    if (!TransferWhenAnswered(write, s_answerMs))
        return false;
    if (wait == EEPROM_POLL_AFTER_WRITE) {
        // Refused until the write cycle is over.
        UCHAR readBack = 0;
        EepromTransfer read = {&chip, (UCHAR)cell, false, &readBack};
        return TransferWhenAnswered(read, EEPROM_ANSWER_MS);
    }
    if (wait == EEPROM_PAUSE_AFTER_WRITE)
        PauseFor(EEPROM_WRITE_DELAY_MS);
    return true;
}

bool WriteEepromCell(const Chip &chip, ULONG cell, UCHAR value, EepromWriteWait wait)
{
    if (!RangeInside(cell, 1, EEPROM_SIZE))
        return false;
    HANDLE turn = TakeTurn(TURNS_EEPROM, chip, EEPROM_TURN_WAIT_MS);
    const bool written = WriteInTurn(chip, cell, value, wait);
    EndTurn(turn);
    return written;
}

// The write of cells `first` on, counting writes done into `*written`;
// false at the first that fails, named in `*failedCell`.
static bool WriteRun(const Chip &chip, ULONG first, const UCHAR *cells, ULONG count, EepromWriteWait wait,
                     ULONG *written, ULONG total, ProgressRoutine progress, ULONG *failedCell)
{
    for (ULONG i = 0; i < count; ++i) {
        if (!WriteEepromCell(chip, first + i, cells[i], wait)) {
            *failedCell = first + i;
            return false;
        }
        if (progress)
            progress(++*written, total);
    }
    return true;
}

EepromBurn BurnEeprom(const Chip &chip, const UCHAR *cells, ULONG count, EepromWriteWait wait,
                      ProgressRoutine progress)
{
    return BurnEepromRange(chip, 0, cells, count, wait, progress);
}

EepromBurn BurnEepromRange(const Chip &chip, ULONG first, const UCHAR *cells, ULONG count, EepromWriteWait wait,
                           ProgressRoutine progress)
{
    static const UCHAR kNoMark = 0xFF;  // an erased cell
    EepromBurn burn = {};
    if (!RangeInside(first, count, EEPROM_SIZE)) {
        // Nothing is written: the first cell the part has not fails.
        burn.outcome = EEPROM_BURN_WRITE_FAILED;
        burn.cell = FirstOutside(first, EEPROM_SIZE);
        return burn;
    }
    // What the cells held, for a read-back that differs (unknown when unread).
    UCHAR before[EEPROM_SIZE];
    const bool beforeKnown = ReadEepromCells(chip, first, before, count, NULL);
    const bool markLast = first == 0 && count >= 2;
    const ULONG total = markLast ? count + 1 : count;
    ULONG written = 0;
    const bool allWritten =
        markLast ? WriteRun(chip, 0, &kNoMark, 1, wait, &written, total, progress, &burn.cell) &&
                       WriteRun(chip, 1, cells + 1, count - 1, wait, &written, total, progress, &burn.cell) &&
                       WriteRun(chip, 0, cells, 1, wait, &written, total, progress, &burn.cell)
                 : WriteRun(chip, first, cells, count, wait, &written, total, progress, &burn.cell);
    if (!allWritten) {
        burn.outcome = EEPROM_BURN_WRITE_FAILED;
        burn.identityLost = markLast && written > 0;
        return burn;
    }
    UCHAR readBack[EEPROM_SIZE];
    if (!ReadEepromCells(chip, first, readBack, count, &burn.cell)) {
        burn.outcome = EEPROM_BURN_READ_FAILED;
        return burn;
    }
    burn.difference = CompareBytes(cells, readBack, count);
    burn.difference.first += first;
    burn.outcome = burn.difference.differing ? EEPROM_BURN_DIFFERENT : EEPROM_BURNED;
    bool keptOld = beforeKnown && burn.difference.differing;
    for (ULONG i = 0; i < count && keptOld; ++i)
        keptOld = readBack[i] == cells[i] || readBack[i] == before[i];
    if (keptOld)
        burn.outcome = EEPROM_BURN_KEPT_OLD;
    return burn;
}

std::wstring EepromBurnText(const EepromBurn &burn)
{
    switch (burn.outcome) {
    case EEPROM_BURNED:
        break;
    case EEPROM_BURN_WRITE_FAILED:
        return Text(TEXT_EEPROM_WRITE_FAILED);
    case EEPROM_BURN_READ_FAILED:
        return Text(TEXT_EEPROM_READ_FAILED);
    case EEPROM_BURN_DIFFERENT:
        return DifferenceText(Text(TEXT_EEPROM_DIFFERENT), burn.difference);
    case EEPROM_BURN_KEPT_OLD:
        return DifferenceText(Text(TEXT_EEPROM_DIFFERENT), burn.difference) + Text(TEXT_EEPROM_MAY_BE_PROTECTED);
    }
    return Text(TEXT_EEPROM_WRITTEN);
}

TextId EepromBurnTextId(EepromBurnOutcome outcome)
{
    static const TextId kTexts[] = {
        TEXT_EEPROM_WRITTEN,            // EEPROM_BURNED
        TEXT_EEPROM_WRITE_FAILED,       // EEPROM_BURN_WRITE_FAILED
        TEXT_EEPROM_READ_FAILED,        // EEPROM_BURN_READ_FAILED
        TEXT_EEPROM_DIFFERENT,          // EEPROM_BURN_DIFFERENT
        TEXT_EEPROM_MAY_BE_PROTECTED,   // EEPROM_BURN_KEPT_OLD
    };
    static_assert(sizeof kTexts / sizeof kTexts[0] == EEPROM_BURN_KEPT_OLD + 1, "one text per outcome");
    return kTexts[outcome];
}

std::wstring EepromCellFailureText(TextId words, ULONG cell)
{
    return Text(words) + Format(Text(TEXT_AT_CELL), (unsigned long)cell);
}

std::wstring EepromBurnCellText(const EepromBurn &burn)
{
    if (burn.outcome == EEPROM_BURN_WRITE_FAILED || burn.outcome == EEPROM_BURN_READ_FAILED)
        return EepromCellFailureText(EepromBurnTextId(burn.outcome), burn.cell);
    return EepromBurnText(burn);
}
