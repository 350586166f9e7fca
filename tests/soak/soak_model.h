// The reference model of the soak: the simulated board as the board file
// describes it (each chip's memories, I/O window, configuration space and
// interrupt line, the fault plan) and PROBE573 as a user sees it (the open
// chip, the windows, the fields, the interrupt count, the stored path).
// Each user action is applied to the model first; what it predicts (the
// boxes, the library calls, the state afterwards) is then checked against
// the real program.
#ifndef PROBE573_TESTS_SOAK_MODEL_H
#define PROBE573_TESTS_SOAK_MODEL_H

#include <stdint.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace soak {

const int kChips = 16;
const uint32_t kFlashSize = 0x10000;
const uint32_t kGp0Offset = 0xF1;

// One library call as the trace shows it: the thread, the name, success.
struct Call {
    bool irq;
    std::string name;
    bool ok;
    bool operator==(const Call &other) const
    {
        return irq == other.irq && name == other.name && ok == other.ok;
    }
};

// A message box: its text, caption and kind (UTF-8), and the caption of
// the window that owns it.
struct Box {
    std::string text, caption;
    bool error;
    std::string owner;
};

struct ChipModel {
    // From the board file.
    bool present = false, eeprom = true, flash = true, wired = true;
    uint32_t base = 0, irq = 0;
    // Kept in the state folder across sessions: the board's.
    std::vector<uint8_t> cells, flashBytes;
    std::vector<uint8_t> io, config;
    bool protect = true;
    // The program's open of the chip, in this session's process.
    bool open = false, routine = false;
};

// An image file in the soak's folder, as the model knows it.
struct FileModel {
    bool exists = false;
    bool directory = false;
    bool readOnly = false;
    bool held = false;  // the driver holds it open, sharing with nobody
    std::string bytes;
};

// The library: per-function fault plan and call counters of the current
// process, and the chips it works on.
class Library {
public:
    std::map<std::string, std::set<int>> faults;
    std::map<std::string, int> counts;
    ChipModel chips[kChips];
    std::vector<Call> *calls = nullptr, *irqCalls = nullptr;
    bool inIrq = false;

    void PowerUp();     // the board powered up: I/O windows, configuration, protection
    void NewProcess();  // a new program on it: counters, no chip open
    void LoadIdentity(ChipModel &chip);

    bool OpenDevice(uint32_t device);
    bool CloseDevice(uint32_t device);
    bool GetVersion(uint32_t *value);
    bool GetDrvVersion(uint32_t *value);
    bool GetIntLine(uint32_t device, uint32_t *line);
    bool GetIoBaseAddr(uint32_t device, uint32_t *base);
    bool SetIntRoutine(uint32_t device);
    bool ReadIo(uint32_t device, uint32_t port, int bytes, uint32_t *value);
    bool WriteIo(uint32_t device, uint32_t port, int bytes, uint32_t value);
    bool ReadConfig(uint32_t device, uint32_t offset, uint8_t *value);
    bool WriteConfig(uint32_t device, uint32_t offset, uint8_t value);
    bool ReadI2C(uint32_t device, uint8_t cell, uint8_t *value);
    bool WriteI2C(uint32_t device, uint8_t cell, uint8_t value);
    bool SetStream(uint32_t device, uint32_t mode);
    bool StreamSpi(uint32_t device, uint8_t *answer);
    // The status register's read, one exchange: BP0 and BP1 while protected, FF without a flash.
    bool ReadFlashStatus(uint32_t device, uint8_t *status);
    bool ReadFlash(uint32_t device, uint32_t address, uint32_t length, uint8_t *out);
    bool WriteFlash(uint32_t device, const std::string &data);
    bool LockFlash(uint32_t device, uint32_t lock);
    bool EraseFlash(uint32_t device);

    // The chip whose window holds `port` (lowest number first), or -1.
    int ChipAt(uint32_t port) const;
    bool Gp0Low(int chip) const;

private:
    bool Faulted(const char *name);
    bool Record(const char *name, bool ok);
    bool Opened(uint32_t device) const { return device < kChips && chips[device].present && chips[device].open; }
    uint8_t PortRead(uint32_t port) const;
    void PortWrite(uint32_t port, uint8_t value);
};

// What an action is expected to do.
struct Expect {
    std::vector<Box> boxes;
    std::vector<Call> calls, irqCalls;
    bool exits = false;       // the program ends, with exit code 1
    bool storm = false;       // it would start an interrupt that never ends
    std::string dumpTarget;   // a file that must now hold the open chip's flash
};

// What the driver does; the model and the driver read the same record.
struct Action {
    enum Kind {
        kSelect, kOpen, kClose, kExit, kHelp, kHelpClose, kRadio, kField,
        kIoGo, kCfgGo, kI2cGo, kIdentity, kSpiSet, kSpiTest, kIntTest,
        kIdField, kIdBurn, kIdExit,
        kFlashOpen, kFlashPath, kFlashRead, kFlashWrite, kFlashErase, kFlashExit,
        kSecondProgram,
    } kind;
    explicit Action(Kind k = kSelect) : kind(k) {}
    int id = 0;            // a control id, or the device index for kSelect
    std::string text;      // field text (code page 936 bytes)
    bool typed = false;    // typed (WM_CHAR, filtered) rather than pasted
    int way = 0;           // which of the ways to do it (button, Escape, close box)
    std::string file;      // a file name in the soak's folder
    bool cancel = false;   // the file dialog is cancelled
    bool replace = true;   // the overwrite prompt is answered yes
    // kSecondProgram: a qz573 command on the same board while the program
    // runs, on chip `id`: `way` 0 an I/O byte write, 1 a configuration
    // write, 2 an EEPROM write, 3 the flash erased; at `at`, of `value`.
    uint32_t at = 0, value = 0;
    std::string CommandLine() const;
    // Close or Exit pressed in the main window while the flash or identity
    // window's command waits: in its file dialog (打开文件, 读FLASH) or in
    // its last box (the other commands of those windows). Exit takes `way`.
    enum Meanwhile { kNothing, kMainClose, kMainExit } meanwhile = kNothing;
    std::string Describe() const;
};
// True when the action's command waits in a file dialog, not a box.
bool WaitsInFileDialog(const Action &action, bool noFileDialogs);

// The program's state as a user sees it.
struct ProgramModel {
    int selection = 0;
    uint32_t deviceIndex = 0, ioBase = 0;
    bool ioBaseKnown = false;  // the last open found it: the routine is registered only then
    bool open = false;
    uint8_t gp0Byte = 0;
    int count = 0;
    bool countShown = false;
    std::string status;  // UTF-8
    std::string dllVersion, drvVersion, irqLine, ioBaseText;
    bool help = false, identity = false, flash = false;
    std::string flashPath;           // the stored path, code page 936
    std::map<int, std::string> text;  // every edit field, code page 936
    std::set<int> checked;            // the radio buttons checked
};

class Model {
public:
    Library lib;
    ProgramModel program;
    std::map<std::string, FileModel> files;  // by name in the soak's folder
    std::string folder;                      // that folder, code page 936, with a trailing backslash
    bool noFileDialogs = false;              // this session's program cannot load COMDLG32

    // A new session: the program starts with its globals as at launch.
    void Start();
    // Applies `action`; returns what the program must show and call.
    Expect Apply(const Action &action);

    bool ButtonEnabled(int id) const;
    // The visible windows of the program by caption.
    std::vector<std::string> Windows() const;

private:
    Expect *expect_ = nullptr;
    Expect ApplyWithMainMeanwhile(const Action &action);
    void Show(const std::string &text, const std::string &caption, bool error, const std::string &owner);
    void ShowMain(const std::string &text, bool error, bool info = false);
    void ShowFlash(const std::string &text, bool error);

    void Open();
    void Close();
    void Settle();
    void IoGo();
    void CfgGo();
    void I2cGo();
    void IdentityOpen();
    void IdentityBurn();
    void SpiSet();
    void SpiTest();
    void InterruptTest();
    void FlashRead(const Action &action);
    void FlashWrite();
    void FlashErase();
    void SecondProgram(const Action &action);
    void SetField(int id, const std::string &text, bool typed);
    std::string Field(int id, int bufferSize) const;
};

// Field limits in characters (0: none).
int FieldLimit(int id);
// The program's conversions of a field's text.
enum HexMode { kHexWord, kHexDword, kHexByte };
uint32_t HexValue(const std::string &text, HexMode mode);
std::string Hex2(unsigned value);

}  // namespace soak

#endif
