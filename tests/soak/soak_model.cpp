/*
 * Predicts, for one action at a time, which library calls the tested program makes, which boxes it
 * shows and what it leaves in its fields, on the board and in its files. Library holds the chips
 * and answers calls, Model holds the program's windows, fields and files, and its handlers reach
 * the chips almost wholly through Library. Apply aims the call lists and expect_ at a fresh
 * Expect, runs one handler, then has Settle raise the interrupts still due. Chip contents outlast
 * Model::Start, while open handles, routines and call counts do not. Library::PowerUp must fill a
 * chip's registers before anything uses them.
 */
#include "soak_model.h"

#include <stdio.h>

#include "ui/resource_ids.h"

namespace soak {

namespace {

// The two box captions: boxes of the identity and flash windows use kInfo, and the main window's
// use either, chosen by ShowMain's `info` flag.
const char kInfo[] = u8"信息提示";
const char kNote[] = u8"提示";
const char kMainCaption[] = "PROBE573";
const char kIdentityCaption[] = u8"在线烧写";
const char kFlashCaption[] = u8"SPI测试";
const char kHelpCaption[] = "HELP";

const uint8_t kEepromAddress = 0x50;

// The configuration header bytes that ignore writes.
bool ConfigReadOnly(uint32_t offset)
{
    // By the PCI header layout these are the IDs, revision and class, header type, first base
    // address, subsystem IDs and interrupt pin. Keeping the base address fixed matters here,
    // because ChipAt decodes ports from chip.base and not from these bytes.
    return offset < 0x04 || (offset >= 0x08 && offset < 0x0C) || offset == 0x0E ||
           (offset >= 0x10 && offset < 0x14) || (offset >= 0x2C && offset < 0x30) || offset == 0x3D;
}

// Low byte first, as PCI headers store words: 0x5730 at offset 0 becomes 30 57.
void Put16(std::vector<uint8_t> &bytes, int at, unsigned value)
{
    bytes[at] = (uint8_t)value;
    bytes[at + 1] = (uint8_t)(value >> 8);
}

// Letters past F go on counting, so 'G' is 16 and 'Z' is 35, and any other character is 0xFF.
// HexValue shifts and ORs these without rejecting them, so pasted text that is not hex still
// yields a definite number.
uint8_t DigitValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return (uint8_t)(c - '0');
    if (c >= 'A' && c <= 'Z')
        return (uint8_t)(c - 'A' + 10);
    if (c >= 'a' && c <= 'z')
        return (uint8_t)(c - 'a' + 10);
    return 0xFF;
}

// The characters a typed field accepts. Pasted text does not go through this test, see SetField.
bool IsHexKey(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The format must consume exactly one unsigned value. Output past 63 characters would be cut.
std::string Format(const char *format, unsigned value)
{
    char text[64];
    snprintf(text, sizeof text, format, value);
    return text;
}

// Choosing one button clears the rest of its row in Apply. Model::Start checks one button of each
// row, so a new row needs a default there too.
const std::vector<std::vector<int>> kRadioGroups = {
    {IDC_IO_OFFSET, IDC_IO_DIRECT}, {IDC_IO_WRITE, IDC_IO_READ},    {IDC_IO_BYTE, IDC_IO_WORD, IDC_IO_DWORD},
    {IDC_CFG_WRITE, IDC_CFG_READ},  {IDC_I2C_READ, IDC_I2C_WRITE}, {IDC_SPI_IO3, IDC_SPI_IO4},
    {IDC_SPI_CLK_HIGH, IDC_SPI_CLK_LOW},
};

}  // namespace

// The mask lets callers pass a shifted wider value: 0x1234 gives "34".
std::string Hex2(unsigned value) { return Format("%02X", value & 0xFF); }

// "PREFIX<first address>: 应为XX,读出YY,共N个字节不同", the address of
// `digits` digits; empty when the bytes agree.
std::string Difference(const std::string &prefix, const uint8_t *expected, const uint8_t *found, uint32_t count,
                       int digits)
{
    // The counter is stepped only for a byte that differs, so `first` is set once. Expected 10 20
    // 30 against found 10 21 31 gives first = 1 and differing = 2, reported as address 01,
    // expected 20, read 21.
    uint32_t first = 0, differing = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (expected[i] != found[i] && differing++ == 0)
            first = i;
    if (differing == 0)
        return "";
    return prefix + Format(digits == 2 ? "%02X" : "%04X", first) + u8": 应为" + Hex2(expected[first]) + u8",读出" +
           Hex2(found[first]) + u8",共" + std::to_string(differing) + u8"个字节不同";
}

// The mode decides which digits survive. kHexByte takes the first two characters ("123" is 0x12),
// kHexWord the last four ("12345" is 0x2345) and the remaining mode the last eight. Digits above
// 15 spill into the next place: "G1" is 0x01 as a byte but 0x101 as a word.
uint32_t HexValue(const std::string &text, HexMode mode)
{
    if (text.empty())
        return 0;
    const uint8_t *bytes = (const uint8_t *)text.data();
    // Taken before the mode is looked at, so a lone digit is its own value ("7" is 7, not 0x70)
    // and a lone invalid character is 0xFF.
    if (text.size() == 1)
        return DigitValue(bytes[0]);
    if (mode == kHexByte)
        return ((uint32_t)DigitValue(bytes[0]) << 4 | DigitValue(bytes[1])) & 0xFF;
    uint32_t value = 0;
    for (size_t i = 0; i < text.size(); ++i)
        value = (value << 4) | DigitValue(bytes[i]);
    return mode == kHexWord ? (value & 0xFFFF) : value;
}

// The most characters typing can put in a field, with 0 for no limit. Pasted text may be longer
// and is cut only where Field reads it.
int FieldLimit(int id)
{
    switch (id) {
    case IDC_IO_ADDR: return 4;
    case IDC_IO_DATA: return 8;
    case IDC_ID_VID:
    case IDC_ID_DID:
    case IDC_ID_SVID:
    case IDC_ID_SID: return 4;
    case IDC_FLASH_PATH: return 0;
    default: return 2;
    }
}

// ---- the library ----

void Library::NewProcess()
{
    // Fault plans count calls per process, so the numbering restarts here while the plan itself
    // stays. Handles and interrupt routines end with the process, but registers, EEPROM cells and
    // flash keep their contents.
    counts.clear();
    inIrq = false;
    for (ChipModel &chip : chips)
        chip.open = chip.routine = false;
}

void Library::PowerUp()
{
    for (ChipModel &chip : chips) {
        // An absent chip gets no register contents, so code that indexes them has to test
        // `present` or `open` first.
        if (!chip.present)
            continue;
        chip.io.assign(256, 0);
        chip.io[kGp0Offset] = 0x80;  // GP0 high
        chip.config.assign(256, 0);
        chip.config[0x04] = 0x01;
        chip.config[0x0A] = 0x80;
        chip.config[0x0B] = 0x06;
        // Bit 0 marks an I/O range in a PCI base address, and the bytes go low first: base 0xD000
        // becomes 01 D0 00 00.
        for (int i = 0; i < 4; ++i)
            chip.config[0x10 + i] = (uint8_t)((chip.base | 1) >> (8 * i));
        // Only a copy: GetIntLine answers from chip.irq, so a later write to this byte does not
        // change the line reported.
        chip.config[0x3C] = (uint8_t)chip.irq;
        chip.config[0x3D] = 0x01;
        // The flash starts protected, and WriteFlash and EraseFlash refuse until LockFlash is
        // called with 0.
        chip.protect = true;
        // Has to follow the assign above, which would wipe the IDs. It reads the EEPROM cells, so
        // those must be filled before power-up.
        LoadIdentity(chip);
    }
}

void Library::LoadIdentity(ChipModel &chip)
{
    // The header's IDs come from the EEPROM when cell 0 holds the mark 0x78, otherwise from fixed
    // defaults. Cells 04 and 05 holding 34 12 give the word 0x1234. Cells are looked at only if
    // the chip has an EEPROM, so a chip without one may leave them empty. Since this runs at each
    // successful open, changed cells reach the header at the next one.
    const std::vector<uint8_t> &c = chip.cells;
    bool image = chip.eeprom && c[0] == 0x78;
    Put16(chip.config, 0x00, image ? (unsigned)(c[4] | c[5] << 8) : 0x5730);
    Put16(chip.config, 0x02, image ? (unsigned)(c[6] | c[7] << 8) : 0x0573);
    chip.config[0x08] = image ? c[8] : 0x01;
    Put16(chip.config, 0x2C, image ? (unsigned)(c[12] | c[13] << 8) : 0x5730);
    Put16(chip.config, 0x2E, image ? (unsigned)(c[14] | c[15] << 8) : 0x0001);
}

bool Library::Faulted(const char *name)
{
    // Calls are numbered from 1 per name, and a call counts even if it would fail anyway. That is
    // why callers test Faulted first in their conditions: behind another failing test it would be
    // skipped and later faults would hit the wrong call. A plan of 3 for QZ573mReadI2C fails the
    // third read since the process began.
    int n = ++counts[name];
    auto plan = faults.find(name);
    return plan != faults.end() && plan->second.count(n);
}

bool Library::Record(const char *name, bool ok)
{
    // Calls of the interrupt routine go in a list of their own, since it runs on another thread.
    // Outside Apply the lists are null and nothing is recorded.
    std::vector<Call> *list = inIrq ? irqCalls : calls;
    if (list)
        list->push_back({inIrq, name, ok});
    return ok;
}

// Each present chip answers 256 ports from its base, and the lowest-numbered chip wins if ranges
// overlap. The result is -1 when no chip decodes the port.
int Library::ChipAt(uint32_t port) const
{
    for (int n = 0; n < kChips; ++n)
        if (chips[n].present && port >= chips[n].base && port < chips[n].base + 256)
            return n;
    return -1;
}

// A port no chip decodes reads as 0xFF, and PortWrite drops a write to it. Neither makes the
// library call fail.
uint8_t Library::PortRead(uint32_t port) const
{
    int n = ChipAt(port);
    return n < 0 ? 0xFF : chips[n].io[port - chips[n].base];
}

void Library::PortWrite(uint32_t port, uint8_t value)
{
    int n = ChipAt(port);
    if (n >= 0)
        chips[n].io[port - chips[n].base] = value;
}

// Bit 7 of the register is GP0, and low means the interrupt is asserted.
bool Library::Gp0Low(int n) const { return !(chips[n].io[kGp0Offset] & 0x80); }

bool Library::OpenDevice(uint32_t device)
{
    // The range test must come before chips[device], since the program may pass 255 when nothing
    // is selected. A chip that is already open opens again successfully.
    bool ok = !Faulted("QZ573mOpenDevice") && device < kChips && chips[device].present;
    if (ok) {
        chips[device].open = true;
        LoadIdentity(chips[device]);
    }
    return Record("QZ573mOpenDevice", ok);
}

bool Library::CloseDevice(uint32_t device)
{
    // Needs the chip to be present but not open, so closing twice succeeds. When the close fails
    // the routine stays installed, and Settle can still raise interrupts for it.
    bool ok = !Faulted("QZ573mCloseDevice") && device < kChips && chips[device].present;
    if (ok)
        chips[device].open = chips[device].routine = false;
    return Record("QZ573mCloseDevice", ok);
}

// A failure is told by the value 0 and not by a separate result, so Model::Open shows "0" in place
// of "1a" and no box.
bool Library::GetVersion(uint32_t *value)
{
    *value = Faulted("QZ573GetVersion") ? 0 : 0x1a;
    return Record("QZ573GetVersion", *value != 0);
}

bool Library::GetDrvVersion(uint32_t *value)
{
    *value = Faulted("QZ573GetDrvVersion") ? 0 : 0x20;
    return Record("QZ573GetDrvVersion", *value != 0);
}

bool Library::GetIntLine(uint32_t device, uint32_t *line)
{
    bool ok = !Faulted("QZ573mGetIntLine") && Opened(device);
    // On failure *line is left as it was, so the caller must go by the result.
    if (ok)
        *line = chips[device].irq;
    return Record("QZ573mGetIntLine", ok);
}

bool Library::GetIoBaseAddr(uint32_t device, uint32_t *base)
{
    bool ok = !Faulted("QZ573mGetIoBaseAddr") && Opened(device);
    if (ok)
        *base = chips[device].base;
    return Record("QZ573mGetIoBaseAddr", ok);
}

bool Library::SetIntRoutine(uint32_t device)
{
    bool ok = !Faulted("QZ573mSetIntRoutine") && Opened(device);
    if (ok)
        chips[device].routine = true;
    return Record("QZ573mSetIntRoutine", ok);
}

// The name is the key of both the fault plan and the recorded call, so byte, word and double word
// accesses are counted apart. Any size other than 1 or 2 is treated as a double word.
static const char *IoName(bool write, int bytes)
{
    if (bytes == 1)
        return write ? "QZ573mWriteIoByte" : "QZ573mReadIoByte";
    if (bytes == 2)
        return write ? "QZ573mWriteIoWord" : "QZ573mReadIoWord";
    return write ? "QZ573mWriteIoDword" : "QZ573mReadIoDword";
}

bool Library::ReadIo(uint32_t device, uint32_t port, int bytes, uint32_t *value)
{
    const char *name = IoName(false, bytes);
    bool ok = !Faulted(name) && Opened(device);
    if (ok) {
        *value = 0;
        // Low byte at the lowest port: 78 56 34 12 reads as 0x12345678. Each byte is decoded by
        // itself, so an access running past a chip's last port gets 0xFF there, or another chip's
        // byte. The device number only has to be open, and the port alone decides which chip
        // answers.
        for (int i = 0; i < bytes; ++i)
            *value |= (uint32_t)PortRead(port + i) << (8 * i);
    }
    return Record(name, ok);
}

bool Library::WriteIo(uint32_t device, uint32_t port, int bytes, uint32_t value)
{
    const char *name = IoName(true, bytes);
    bool ok = !Faulted(name) && Opened(device);
    // Splits the value in the same order as ReadIo, and drops just the bytes whose ports no chip
    // decodes.
    if (ok)
        for (int i = 0; i < bytes; ++i)
            PortWrite(port + i, (uint8_t)(value >> (8 * i)));
    return Record(name, ok);
}

bool Library::ReadConfig(uint32_t device, uint32_t offset, uint8_t *value)
{
    // The limit is reachable: CfgGo passes up to four pasted digits, so "0140" asks for offset
    // 0x140 and fails.
    bool ok = !Faulted("QZ573mReadConfig") && Opened(device) && offset < 256;
    if (ok)
        *value = chips[device].config[offset];
    return Record("QZ573mReadConfig", ok);
}

bool Library::WriteConfig(uint32_t device, uint32_t offset, uint8_t value)
{
    bool ok = !Faulted("QZ573mWriteConfig") && Opened(device) && offset < 256;
    // A write to a read-only byte changes nothing but is still reported as a success.
    if (ok && !ConfigReadOnly(offset))
        chips[device].config[offset] = value;
    return Record("QZ573mWriteConfig", ok);
}

bool Library::ReadI2C(uint32_t device, uint8_t cell, uint8_t *value)
{
    // Fails without an EEPROM. The cell number is not checked further, so `cells` must hold all
    // 256 cells.
    bool ok = !Faulted("QZ573mReadI2C") && Opened(device) && chips[device].eeprom;
    if (ok)
        *value = chips[device].cells[cell];
    return Record("QZ573mReadI2C", ok);
}

bool Library::WriteI2C(uint32_t device, uint8_t cell, uint8_t value)
{
    bool ok = !Faulted("QZ573mWriteI2C") && Opened(device) && chips[device].eeprom;
    if (ok)
        chips[device].cells[cell] = value;
    return Record("QZ573mWriteI2C", ok);
}

bool Library::SetStream(uint32_t device, uint32_t mode)
{
    // The mode is checked but not stored, because no later result in the model depends on it.
    bool ok = !Faulted("QZ573SetStream") && Opened(device) && mode <= 3;
    return Record("QZ573SetStream", ok);
}

bool Library::StreamSpi(uint32_t device, uint8_t *answer)
{
    // Succeeds even with no flash fitted, answering FF FF FF FF, so the caller has to judge the
    // bytes. If the call fails, `answer` is left untouched.
    bool ok = !Faulted("QZ573StreamSPI") && Opened(device);
    if (ok) {
        const uint8_t id[4] = {0xBF, 0x48, 0xBF, 0x48};
        for (int i = 0; i < 4; ++i)
            answer[i] = chips[device].flash ? id[i] : 0xFF;
    }
    return Record("QZ573StreamSPI", ok);
}

// Goes through the same library function as StreamSpi, so the two share one fault counter and one
// name in the call list. It gives 0x0C for a protected part, 0x00 for an open one and 0xFF for
// none.
bool Library::ReadFlashStatus(uint32_t device, uint8_t *status)
{
    bool ok = !Faulted("QZ573StreamSPI") && Opened(device);
    if (ok)
        *status = !chips[device].flash ? 0xFF : chips[device].protect ? 0x0C : 0x00;
    return Record("QZ573StreamSPI", ok);
}

bool Library::ReadFlash(uint32_t device, uint32_t address, uint32_t length, uint8_t *out)
{
    // A range that ends past the flash is refused whole, and nothing is copied.
    bool ok = !Faulted("QZ571mReadFlash") && Opened(device) && chips[device].flash &&
              address + length <= kFlashSize;
    if (ok)
        for (uint32_t i = 0; i < length; ++i)
            out[i] = chips[device].flashBytes[address + i];
    return Record("QZ571mReadFlash", ok);
}

bool Library::WriteFlash(uint32_t device, const std::string &data)
{
    bool ok = !Faulted("QZ571mWriteFlash") && Opened(device) && chips[device].flash &&
              data.size() <= kFlashSize && !chips[device].protect;
    // Programming can only clear bits, hence the AND: a cell holding F0 written with 3C ends as
    // 30. Data goes in from address 0, and empty data succeeds without changing anything.
    if (ok)
        for (size_t i = 0; i < data.size(); ++i)
            chips[device].flashBytes[i] &= (uint8_t)data[i];
    return Record("QZ571mWriteFlash", ok);
}

bool Library::LockFlash(uint32_t device, uint32_t lock)
{
    bool ok = !Faulted("QZ571mLockFlash") && Opened(device) && chips[device].flash;
    if (ok)
        chips[device].protect = lock != 0;
    return Record("QZ571mLockFlash", ok);
}

bool Library::EraseFlash(uint32_t device)
{
    bool ok = !Faulted("QZ571mEarseFlash") && Opened(device) && chips[device].flash &&
              !chips[device].protect;
    // Sets the whole flash to FF. Protection stays off afterwards, so a write can follow without
    // another unlock.
    if (ok)
        chips[device].flashBytes.assign(kFlashSize, 0xFF);
    return Record("QZ571mEarseFlash", ok);
}

// ---- the program ----

void Model::Start()
{
    lib.NewProcess();  // the board stays powered from one session to the next
    // Fields, open windows, selection and the last flash path are all forgotten. The default radio
    // buttons must be checked after this, or the reset would lose them.
    program = ProgramModel();
    program.status = u8"设备关闭,请先打开指定设备";
    for (int id : {IDC_IO_OFFSET, IDC_IO_BYTE, IDC_IO_READ, IDC_CFG_READ, IDC_I2C_READ, IDC_SPI_CLK_HIGH,
                   IDC_SPI_IO3})
        program.checked.insert(id);
}

// Identity and flash test are also off while their own window is up, and Open while a device is
// open.
bool Model::ButtonEnabled(int id) const
{
    const ProgramModel &p = program;
    switch (id) {
    case IDC_OPEN_DEVICE: return !p.open;
    case IDC_HELP: return !p.help;
    case IDC_EXIT: return true;
    case IDC_IDENTITY: return p.open && !p.identity;
    case IDC_SPI_TEST: return p.open && !p.flash;
    default: return p.open;  // the other device-dependent buttons
    }
}

// The order is fixed, with the main window first.
std::vector<std::string> Model::Windows() const
{
    std::vector<std::string> windows = {kMainCaption};
    if (program.help)
        windows.push_back(kHelpCaption);
    if (program.identity)
        windows.push_back(kIdentityCaption);
    if (program.flash)
        windows.push_back(kFlashCaption);
    return windows;
}

void Model::Show(const std::string &text, const std::string &caption, bool error, const std::string &owner)
{
    // expect_ is set only while Apply runs, so no handler may show a box outside it.
    expect_->boxes.push_back({text, caption, error, owner});
}

void Model::ShowMain(const std::string &text, bool error, bool info)
{
    Show(text, info ? kInfo : kNote, error, kMainCaption);
}

void Model::ShowFlash(const std::string &text, bool error) { Show(text, kInfo, error, kFlashCaption); }

// The size counts the terminating null, so 5 returns at most four characters. A field never set
// reads as empty.
std::string Model::Field(int id, int bufferSize) const
{
    auto found = program.text.find(id);
    std::string text = found == program.text.end() ? "" : found->second;
    return text.substr(0, (size_t)bufferSize - 1);
}

// Typing drops what is not a hex digit, and a dropped character uses up no room: "1g2h345" in a
// four-digit field leaves "1234". Pasting stores the text whole.
void Model::SetField(int id, const std::string &text, bool typed)
{
    if (!typed) {
        program.text[id] = text;
        return;
    }
    std::string kept;
    for (char c : text)
        if (IsHexKey(c) && (FieldLimit(id) == 0 || (int)kept.size() < FieldLimit(id)))
            kept += c;
    program.text[id] = kept;
}

// With file dialogs unavailable these commands show an error box at once, and they then wait in
// that box as the others do.
bool WaitsInFileDialog(const Action &action, bool noFileDialogs)
{
    return (action.kind == Action::kFlashOpen || action.kind == Action::kFlashRead) && !noFileDialogs;
}

// The command up to where it waits, then Close or Exit; the command, when
// it goes on, finds its chip gone and does nothing more.
Expect Model::ApplyWithMainMeanwhile(const Action &action)
{
    // Stays empty when the command waits in a file dialog, as it has made no calls by then.
    Expect expect;
    if (!WaitsInFileDialog(action, noFileDialogs)) {
        Action command = action;
        // Without this, Apply would come straight back here and recurse without end.
        command.meanwhile = Action::kNothing;
        expect = Apply(command);  // all of it: its last box is where it waits
    }
    Action main(action.meanwhile == Action::kMainExit ? Action::kExit : Action::kClose);
    main.way = action.way;
    Expect then = Apply(main);
    // The command's calls and boxes go before those of Close or Exit, the order in which they
    // happen.
    expect.calls.insert(expect.calls.end(), then.calls.begin(), then.calls.end());
    expect.irqCalls.insert(expect.irqCalls.end(), then.irqCalls.begin(), then.irqCalls.end());
    expect.boxes.insert(expect.boxes.end(), then.boxes.begin(), then.boxes.end());
    expect.exits = then.exits;
    expect.storm = expect.storm || then.storm;
    return expect;
}

// An action that has the main window used meanwhile is split in two by ApplyWithMainMeanwhile, and
// each half comes back through here on its own.
Expect Model::Apply(const Action &action)
{
    if (action.meanwhile != Action::kNothing)
        return ApplyWithMainMeanwhile(action);
    Expect expect;
    expect_ = &expect;
    lib.calls = &expect.calls;
    lib.irqCalls = &expect.irqCalls;
    ProgramModel &p = program;
    switch (action.kind) {
    case Action::kSelect: p.selection = action.id; break;
    case Action::kOpen: Open(); break;
    case Action::kClose: Close(); break;
    case Action::kExit:
        // Closes the last device number tried, whether or not it was ever opened.
        lib.CloseDevice(p.deviceIndex);
        expect.exits = true;
        break;
    case Action::kHelp: p.help = true; break;
    case Action::kHelpClose: p.help = false; break;
    case Action::kRadio:
        // The loop clears the whole row, the chosen button included, so the insert has to come
        // after it.
        for (const std::vector<int> &group : kRadioGroups)
            for (int id : group)
                if (id == action.id)
                    for (int other : group)
                        p.checked.erase(other);
        p.checked.insert(action.id);
        break;
    case Action::kField:
    case Action::kIdField:
    case Action::kFlashPath: SetField(action.id, action.text, action.typed); break;
    case Action::kIoGo: IoGo(); break;
    case Action::kCfgGo: CfgGo(); break;
    case Action::kI2cGo: I2cGo(); break;
    case Action::kIdentity: IdentityOpen(); break;
    case Action::kSpiSet: SpiSet(); break;
    case Action::kSpiTest: SpiTest(); break;
    case Action::kIntTest: InterruptTest(); break;
    case Action::kIdBurn: IdentityBurn(); break;
    case Action::kIdExit: p.identity = false; break;
    case Action::kFlashOpen:
        if (noFileDialogs)
            ShowFlash(u8"无法加载COMDLG32.DLL", true);
        else if (!action.cancel) {
            // Names in `files` are relative to `folder`, and FlashWrite strips the same prefix to
            // find the file again.
            p.flashPath = folder + action.file;
            p.text[IDC_FLASH_PATH] = p.flashPath;
        }
        break;
    case Action::kFlashRead: FlashRead(action); break;
    case Action::kFlashWrite: FlashWrite(); break;
    case Action::kFlashErase: FlashErase(); break;
    case Action::kFlashExit: p.flash = false; break;
    case Action::kSecondProgram: SecondProgram(action); break;
    }
    // After Exit there is no process to run the routine. The test matters when the close failed,
    // because the chip is then still open with its routine set.
    if (!expect.exits)
        Settle();
    // Both lists and expect_ belong to this one result, so they are cleared before it is handed
    // out.
    lib.calls = lib.irqCalls = nullptr;
    expect_ = nullptr;
    return expect;
}

void Model::Open()
{
    ProgramModel &p = program;
    p.deviceIndex = (uint8_t)p.selection;  // no selection (-1) gives 255
    std::string number = std::to_string(p.deviceIndex);
    // After a refusal deviceIndex already holds the new number, so a later Exit closes that one.
    if (!lib.OpenDevice(p.deviceIndex)) {
        ShowMain(u8"无法打开设备" + number + u8",请确保设备已经插入", true, true);
        return;
    }
    p.open = true;
    uint32_t value = 0;
    lib.GetVersion(&value);
    p.dllVersion = Format("%x", value);
    lib.GetDrvVersion(&value);
    p.drvVersion = Format("%x", value);
    if (lib.GetIntLine(p.deviceIndex, &value)) {
        p.irqLine = Format("%02X", value);
    } else {
        ShowMain(u8"获得中断号失败!", true);
        p.irqLine = "";
    }
    // Without a base no routine is installed, since the routine reaches GP0 through p.ioBase. The
    // earlier ioBase value stays, and IoGo still adds it in offset mode.
    p.ioBaseKnown = lib.GetIoBaseAddr(p.deviceIndex, &value);
    if (p.ioBaseKnown) {
        p.ioBase = value;
        p.ioBaseText = Format("%04X", value);
    } else {
        ShowMain(u8"获得I/O基址失败!", true);
        p.ioBaseText = "";
    }
    // A failure here shows no box; interrupts simply do not come.
    if (p.ioBaseKnown)
        lib.SetIntRoutine(p.deviceIndex);
    p.status = u8"设备" + number + u8"已经打开";
}

void Model::Close()
{
    // The result of the close is ignored: the program reports the device closed even if the
    // library refused. The identity and flash windows close too, while Help stays open.
    ProgramModel &p = program;
    p.open = false;
    lib.CloseDevice(p.deviceIndex);
    p.status = u8"设备" + std::to_string(p.deviceIndex) + u8"已经关闭";
    p.identity = p.flash = false;
}

// The interrupts the board raises once the action is over: while a wired
// chip that is open with a routine has GP0 low, the routine runs on the
// interrupt thread; it works on the program's device number and I/O base.
void Model::Settle()
{
    ProgramModel &p = program;
    for (int n = 0; n < kChips; ++n) {
        ChipModel &chip = lib.chips[n];
        int calls = 0;
        // Ends once the routine's write gets GP0 high on this chip. If that write fails by plan,
        // the line stays low and the routine runs again, so one interrupt can add 2 to the count.
        while (chip.present && chip.open && chip.routine && chip.wired && lib.Gp0Low(n)) {
            // The routine works on the program's device, which may not be chip n, and then the
            // line is never released. After 32 runs this is reported as a storm instead of looping
            // on.
            if (++calls > 32) {
                expect_->storm = true;
                return;
            }
            ++p.count;
            p.countShown = true;
            lib.inIrq = true;
            uint32_t value = 0;
            if (lib.ReadIo(p.deviceIndex, p.ioBase + kGp0Offset, 1, &value))
                p.gp0Byte = (uint8_t)value;
            // If the read failed, this works on the byte kept from an earlier access.
            p.gp0Byte |= 0x80;
            lib.WriteIo(p.deviceIndex, p.ioBase + kGp0Offset, 1, p.gp0Byte);
            lib.inIrq = false;
        }
    }
}

void Model::IoGo()
{
    ProgramModel &p = program;
    std::string address = Field(IDC_IO_ADDR, 5);
    uint32_t a = HexValue(address, kHexWord) & 0xFFFF;
    int bytes = p.checked.count(IDC_IO_BYTE) ? 1 : p.checked.count(IDC_IO_WORD) ? 2 : p.checked.count(IDC_IO_DWORD) ? 4 : 0;
    if (!bytes) {
        ShowMain(u8"请选择写入字节,字还是双字!", false);
        return;
    }
    // Alignment is tested before a missing address. An empty field counts as 0 and passes, so it
    // is caught further down with its own message. What is tested is the number entered, not the
    // port after the base is added.
    if (bytes == 2 && a % 2) {
        ShowMain(u8"请输入能存储字的起始地址", true);
        return;
    }
    if (bytes == 4 && a % 4) {
        ShowMain(u8"请输入能存储双字的起始地址!", true);
        return;
    }
    bool read = p.checked.count(IDC_IO_READ) != 0;
    if (!read && !p.checked.count(IDC_IO_WRITE))
        return;
    uint32_t data = 0;
    if (read) {
        if (address.empty()) {
            ShowMain(bytes == 1 ? u8"请输入地址!" : u8"请输入端口地址!", false);
            return;
        }
    } else {
        // A double word may have eight digits, the other sizes four. With "1234" in the field a
        // byte write sends 0x12 and a word write 0x1234.
        std::string text = Field(IDC_IO_DATA, bytes == 4 ? 9 : 5);
        data = HexValue(text, bytes == 1 ? kHexByte : bytes == 2 ? kHexWord : kHexDword);
        if (address.empty() || text.empty()) {
            ShowMain(bytes == 4 ? u8"请输入数据!" : u8"请输入地址和数据!", false);
            return;
        }
    }
    bool direct = !p.checked.count(IDC_IO_OFFSET);
    if (direct && !p.checked.count(IDC_IO_DIRECT))
        return;
    // In offset mode a base of 0xD000 and an address of 10 give port 0xD010.
    uint32_t port = direct ? a : p.ioBase + a;
    if (!read) {
        bool ok = lib.WriteIo(p.deviceIndex, port, bytes, data);
        ShowMain(ok ? u8"写数据成功!" : u8"写数据失败!", !ok);
        return;
    }
    uint32_t value = 0;
    if (!lib.ReadIo(p.deviceIndex, port, bytes, &value)) {
        // The full-width exclamation mark is a text of its own, which the soak's outcome list
        // counts apart from the other.
        ShowMain(bytes == 4 && direct ? u8"读数据失败！" : u8"读数据失败!", true);
        return;
    }
    std::string shown;
    // Bytes are shown lowest port first, while IoGo parses them highest first: after writing
    // 12345678, a read shows 78563412.
    for (int i = 0; i < bytes; ++i)
        shown += Hex2(value >> (8 * i));
    p.text[IDC_IO_DATA] = shown;
}

void Model::CfgGo()
{
    ProgramModel &p = program;
    // Typing stops at two digits, but up to four pasted ones are used, so offsets past 0xFF do
    // reach the library.
    std::string address = Field(IDC_CFG_ADDR, 5);
    uint32_t offset = HexValue(address, kHexWord) & 0xFFFF;
    if (p.checked.count(IDC_CFG_READ)) {
        if (address.empty()) {
            ShowMain(u8"请输入地址!", false);
            return;
        }
        uint8_t value = 0;
        if (lib.ReadConfig(p.deviceIndex, offset, &value))
            p.text[IDC_CFG_DATA] = Hex2(value);
        else
            ShowMain(u8"读数据失败!", true);
    } else if (p.checked.count(IDC_CFG_WRITE)) {
        std::string data = Field(IDC_CFG_DATA, 3);
        if (address.empty() || data.empty()) {
            ShowMain(u8"请输入地址和数据!", false);
            return;
        }
        bool ok = lib.WriteConfig(p.deviceIndex, offset, (uint8_t)HexValue(data, kHexByte));
        ShowMain(ok ? u8"写数据成功!" : u8"写数据失败!", !ok);
    }
}

void Model::I2cGo()
{
    ProgramModel &p = program;
    std::string address = Field(IDC_I2C_ADDR, 3);
    uint8_t cell = (uint8_t)HexValue(address, kHexByte);
    if (p.checked.count(IDC_I2C_READ)) {
        if (address.empty()) {
            ShowMain(u8"请输入地址!", false);
            return;
        }
        uint8_t value = 0;
        if (lib.ReadI2C(p.deviceIndex, cell, &value))
            p.text[IDC_I2C_DATA] = Hex2(value);
        else
            ShowMain(u8"读数据失败!", true);
    } else if (p.checked.count(IDC_I2C_WRITE)) {
        std::string data = Field(IDC_I2C_DATA, 3);
        if (address.empty() || data.empty()) {
            ShowMain(u8"请输入地址和数据!", false);
            return;
        }
        // At most two characters come through Field, so parsing as a word and cutting to a byte
        // gives the same as kHexByte.
        bool ok = lib.WriteI2C(p.deviceIndex, cell, (uint8_t)HexValue(data, kHexWord));
        ShowMain(ok ? u8"写数据成功!" : u8"写数据失败!", !ok);
    }
}

// The two arrays go together by index: each field's low byte sits at its offset and the high byte
// just after, where LoadIdentity looks for them.
const int kIdentityWords[] = {IDC_ID_VID, IDC_ID_DID, IDC_ID_SVID, IDC_ID_SID};
const int kIdentityOffsets[] = {0x04, 0x06, 0x0C, 0x0E};

void Model::IdentityOpen()
{
    ProgramModel &p = program;
    p.identity = true;
    // Cleared before the read, so a failing cell leaves the window open with empty fields.
    for (int id : {IDC_ID_VID, IDC_ID_DID, IDC_ID_RID, IDC_ID_SVID, IDC_ID_SID})
        p.text[id] = "";
    uint8_t image[32];
    for (int cell = 0; cell < 32; ++cell) {
        // The first failure ends the loop, and no later cell appears among the expected calls.
        if (!lib.ReadI2C(p.deviceIndex, (uint8_t)cell, &image[cell])) {
            Show(u8"读EEPROM失败,可能EEPROM损坏或没有连接", kInfo, false, kIdentityCaption);
            return;
        }
    }
    // High byte first, so cells 04 and 05 holding 34 12 show as "1234".
    for (int i = 0; i < 4; ++i)
        p.text[kIdentityWords[i]] = Hex2(image[kIdentityOffsets[i] + 1]) + Hex2(image[kIdentityOffsets[i]]);
    p.text[IDC_ID_RID] = Hex2(image[8]);
}

void Model::IdentityBurn()
{
    ProgramModel &p = program;
    // Cell 0 gets the mark and the rest start at 0. A blank field parses as 0 and is burnt as
    // such.
    uint8_t image[32] = {0x78};
    for (int i = 0; i < 4; ++i) {
        uint32_t value = HexValue(Field(kIdentityWords[i], 5), kHexWord);
        image[kIdentityOffsets[i]] = (uint8_t)value;
        image[kIdentityOffsets[i] + 1] = (uint8_t)(value >> 8);
    }
    image[0x08] = (uint8_t)HexValue(Field(IDC_ID_RID, 3), kHexByte);
    image[0x0B] = 0x10;
    // The cells read as they were (up to a read that fails); the mark first
    // made invalid, cells 01 on, the mark last; then all read back.
    uint8_t before[32];
    // Once a read fails, the rest of `before` is never filled, so it may be used only while this
    // is true. The failure itself shows no box, and the burn goes on.
    bool beforeKnown = true;
    for (int cell = 0; cell < 32 && beforeKnown; ++cell)
        beforeKnown = lib.ReadI2C(p.deviceIndex, (uint8_t)cell, &before[cell]);
    // Makes 33 writes: FF to cell 0, then cells 1 to 31, then 0x78 to cell 0. If one fails midway,
    // cell 0 holds no valid mark, and LoadIdentity falls back to the defaults instead of taking a
    // half-written image.
    std::vector<std::pair<int, uint8_t>> order = {{0, 0xFF}};
    for (int cell = 1; cell < 32; ++cell)
        order.push_back({cell, image[cell]});
    order.push_back({0, image[0]});
    for (const auto &write : order) {
        if (!lib.WriteI2C(p.deviceIndex, (uint8_t)write.first, write.second)) {
            Show(u8"写EEPROM失败,可能EEPROM损坏或没有连接", kInfo, false, kIdentityCaption);
            return;
        }
    }
    uint8_t found[32];
    for (int cell = 0; cell < 32; ++cell) {
        if (!lib.ReadI2C(p.deviceIndex, (uint8_t)cell, &found[cell])) {
            Show(u8"读EEPROM失败,可能EEPROM损坏或没有连接", kInfo, true, kIdentityCaption);
            return;
        }
    }
    std::string difference = Difference(u8"校验EEPROM失败,地址", image, found, 32, 2);
    if (!difference.empty()) {
        bool keptOld = beforeKnown;
        // Write protection is suggested only if every cell holds either its new or its old value.
        // One cell with some third value rules it out.
        for (int cell = 0; cell < 32 && keptOld; ++cell)
            keptOld = found[cell] == image[cell] || found[cell] == before[cell];
        Show(difference + (keptOld ? u8",可能EEPROM写保护" : ""), kInfo, true, kIdentityCaption);
        return;
    }
    Show(u8"写EEPROM完成", kInfo, false, kIdentityCaption);
}

void Model::SpiSet()
{
    ProgramModel &p = program;
    // Bit 0 is set unless the high clock is checked, and bit 1 unless IO3 is. The defaults give 0;
    // low clock with IO4 gives 3.
    uint32_t mode = (p.checked.count(IDC_SPI_CLK_HIGH) ? 0 : 1) | (p.checked.count(IDC_SPI_IO3) ? 0 : 2);
    bool ok = lib.SetStream(p.deviceIndex, mode);
    ShowMain(ok ? u8"设置SPI成功" : u8"设置SPI失败", !ok, true);
}

void Model::SpiTest()
{
    ProgramModel &p = program;
    // Zeroed because a failed StreamSpi writes nothing: the zeros then miss the expected ID and
    // lead to the same message as a missing flash.
    uint8_t answer[4] = {0, 0, 0, 0};
    lib.StreamSpi(p.deviceIndex, answer);
    if (answer[0] != 0xBF || answer[1] != 0x48 || answer[2] != 0xBF || answer[3] != answer[1]) {
        ShowMain(u8"FLASH已经损坏,或者没有连接", false, true);
        return;
    }
    p.flash = true;
    p.text[IDC_FLASH_PATH] = "";
}

void Model::InterruptTest()
{
    ProgramModel &p = program;
    if (!p.ioBaseKnown) {
        ShowMain(u8"获得I/O基址失败!", true, true);
        return;
    }
    ShowMain(u8"请确保INT#与A15连接,否则将不会产生中断", false, true);
    // Drives GP0 high and then low. A register holding 85 is written as 85 and then 05, and the
    // routine run by Settle puts it back to 85. When a read fails, the byte kept from before is
    // used.
    uint32_t port = p.ioBase + kGp0Offset, value = 0;
    if (lib.ReadIo(p.deviceIndex, port, 1, &value))
        p.gp0Byte = (uint8_t)value;
    p.gp0Byte |= 0x80;
    lib.WriteIo(p.deviceIndex, port, 1, p.gp0Byte);
    if (lib.ReadIo(p.deviceIndex, port, 1, &value))
        p.gp0Byte = (uint8_t)value;
    p.gp0Byte &= 0x7F;
    lib.WriteIo(p.deviceIndex, port, 1, p.gp0Byte);
}

void Model::FlashRead(const Action &action)
{
    if (noFileDialogs) {
        ShowFlash(u8"无法加载COMDLG32.DLL", true);
        return;
    }
    if (action.cancel)
        return;
    // Indexing adds an entry for a name not yet known, so a new file is modelled from its first
    // use as a target.
    FileModel &target = files[action.file];
    if (target.exists && !action.replace)
        return;  // the prompt answered no; the dialog is then cancelled
    ProgramModel &p = program;
    std::string image(kFlashSize, '\0');
    for (uint32_t address = 0; address < kFlashSize; address += 256) {
        if (!lib.ReadFlash(p.deviceIndex, address, 256, (uint8_t *)&image[address])) {
            ShowFlash(u8"读FLASH失败", true);
            return;
        }
    }
    // Tested only after the whole flash has been read, so a file that cannot be written still
    // costs every read call. A failed read, in turn, leaves the file as it was.
    if (target.readOnly || target.held) {
        ShowFlash(u8"写文件失败", true);
        return;
    }
    target.exists = true;
    target.bytes = image;
    expect_->dumpTarget = action.file;
    ShowFlash(u8"读FLASH成功", false);
}

void Model::FlashWrite()
{
    ProgramModel &p = program;
    std::string path = p.text[IDC_FLASH_PATH];
    // 260 is MAX_PATH with its terminating null, so 259 characters is the longest path accepted.
    if (path.size() >= 260) {
        ShowFlash(u8"文件路径太长", true);
        return;
    }
    // An emptied path field falls back to the file last picked in the open dialog.
    if (path.empty())
        path = p.flashPath;
    if (path.empty()) {
        ShowFlash(u8"请打开文件", true);
        return;
    }
    const FileModel *file = nullptr;
    // Only files under `folder` are modelled. Any other path counts as one that cannot be opened.
    if (path.compare(0, folder.size(), folder) == 0) {
        auto found = files.find(path.substr(folder.size()));
        if (found != files.end())
            file = &found->second;
    }
    if (!file || !file->exists || file->directory || file->held) {
        ShowFlash(u8"创建/打开文件出错", true);
        return;
    }
    // A file of exactly kFlashSize bytes passes.
    if (file->bytes.size() > kFlashSize) {
        ShowFlash(u8"只能打开小于64K的文件", true);
        return;
    }
    const std::string &data = file->bytes;
    if (!lib.WriteFlash(p.deviceIndex, data)) {
        // The status register tells a part still protected from another refusal.
        uint8_t status = 0xFF;
        // This extra call is recorded and uses up a QZ573StreamSPI count. 0xFF must be excluded
        // first, because a missing part's answer has the 0x0C bits set as well.
        bool protectedPart = lib.ReadFlashStatus(p.deviceIndex, &status) && status != 0xFF && (status & 0x0C);
        ShowFlash(protectedPart ? u8"写FLASH失败: FLASH写保护,擦除后才能写" : u8"写FLASH失败", true);
        return;
    }
    // Every chunk read back, then compared.
    std::string found(data.size(), '\0');
    for (uint32_t address = 0; address < data.size(); address += 256) {
        // The last chunk is the remainder: 600 bytes are read as 256, 256 and 88.
        uint32_t length = (uint32_t)data.size() - address < 256 ? (uint32_t)data.size() - address : 256;
        if (!lib.ReadFlash(p.deviceIndex, address, length, (uint8_t *)&found[address])) {
            ShowFlash(u8"读FLASH失败", true);
            return;
        }
    }
    std::string difference = Difference(u8"校验FLASH失败,地址", (const uint8_t *)data.data(),
                                        (const uint8_t *)found.data(), (uint32_t)data.size(), 4);
    if (!difference.empty()) {
        // Old AND new: no byte read has a bit the file's byte lacks.
        bool oldAndNew = true;
        // With F0 in an unerased cell and 3C in the file, the cell reads 30, and 30 & ~3C is 0,
        // which fits a missing erase. Reading 31 would leave bit 0 over and drop the hint.
        for (size_t i = 0; i < data.size(); ++i)
            oldAndNew = oldAndNew && ((uint8_t)found[i] & (uint8_t)~data[i]) == 0;
        ShowFlash(oldAndNew ? difference + u8",写之前FLASH没有擦除" : difference, true);
        return;
    }
    ShowFlash(u8"写FLASH完成", false);
}

void Model::FlashErase()
{
    ProgramModel &p = program;
    // The result is not looked at. If unlocking fails on a protected part, the erase below is
    // refused and its box tells the user.
    lib.LockFlash(p.deviceIndex, 0);
    bool ok = lib.EraseFlash(p.deviceIndex);
    ShowFlash(ok ? u8"擦除FLASH成功" : u8"擦除FLASH失败", !ok);
}

// Another program's command on the board, which the program's later reads
// see: it goes past this program's fault plan, counters and trace. Its open
// loads the chip's identity into the header, as every open does; it is drawn
// only where no interrupt is asserted that its own routine might release.
void Model::SecondProgram(const Action &action)
{
    // Works on the chip directly, so nothing is counted or recorded. The identity is loaded before
    // the change, so an EEPROM cell written here shows in the header only at the next open.
    ChipModel &chip = lib.chips[action.id];
    lib.LoadIdentity(chip);
    switch (action.way) {
    case 0: chip.io[action.at] = (uint8_t)action.value; break;
    // Goes past ConfigReadOnly, so `at` has to be an offset that takes writes on the board.
    case 1: chip.config[action.at] = (uint8_t)action.value; break;
    case 2: chip.cells[action.at] = (uint8_t)action.value; break;
    default:
        chip.protect = false;
        chip.flashBytes.assign(kFlashSize, 0xFF);
        break;
    }
}

// Indexed by Action::kind, so the order must match that enum, and a new kind needs its name at the
// same place.
static const char *const kKindNames[] = {
    "Select", "Open", "Close", "Exit", "Help", "HelpClose", "Radio", "Field",
    "IoGo", "CfgGo", "I2cGo", "Identity", "SpiSet", "SpiTest", "IntTest",
    "IdField", "IdBurn", "IdExit",
    "FlashOpen", "FlashPath", "FlashRead", "FlashWrite", "FlashErase", "FlashExit",
    "SecondProgram",
};

// Its cases must match those of SecondProgram, or the real command and the model would change
// different things. Chip 1, way 0, at 0x10 with value 0x5A gives "-d 1 io write 10 5A".
std::string Action::CommandLine() const
{
    std::string chip = "-d " + std::to_string(id) + " ";
    switch (way) {
    case 0: return chip + "io write " + Hex2(at) + " " + Hex2(value);
    case 1: return chip + "config write " + Hex2(at) + " " + Hex2(value);
    case 2: return chip + "eeprom write " + Hex2(at) + " " + Hex2(value);
    default: return chip + "flash erase";
    }
}

std::string Action::Describe() const
{
    std::string out = kKindNames[kind];
    if (kind == kSelect || kind == kRadio || kind == kField || kind == kIdField)
        out += " " + std::to_string(id);
    if (kind == kField || kind == kIdField || kind == kFlashPath) {
        std::string shown;
        // Shows the first 40 bytes, with each one outside printable ASCII as \x and two digits, so
        // a log line stays on one line. Longer text gets its full size added.
        for (unsigned char c : text.substr(0, 40))
            shown += c >= 0x20 && c < 0x7F ? std::string(1, (char)c) : Format("\\x%02x", c);
        out += std::string(typed ? " typed \"" : " pasted \"") + shown + (text.size() > 40 ? "...\"" : "\"");
        if (text.size() > 40)
            out += " (" + std::to_string(text.size()) + " bytes)";
    }
    // Returns early because `way` here picks the command, which CommandLine already spells out.
    if (kind == kSecondProgram)
        return out + ": qz573 " + CommandLine();
    if (way)
        out += " way " + std::to_string(way);
    if (!file.empty())
        out += " " + file;
    if (cancel)
        out += " cancelled";
    if (kind == kFlashRead && !replace)
        out += " not replaced";
    if (meanwhile != kNothing)
        out += meanwhile == kMainClose ? ", Close meanwhile" : ", Exit meanwhile";
    return out;
}

}  // namespace soak
