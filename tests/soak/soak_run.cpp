/*
 * Drives the real program with random actions drawn from a seed and compares it, after each one,
 * with a model given the same action. Run prepares a work folder, starts sessions and hands each
 * drawn action to Step, which applies it to a copy of the model, performs it on the windows and
 * lets Check compare windows, library calls, stored memories, files and fields. The copy becomes
 * model_ only when all agree, so during an action model_ is still the state before it. The first
 * difference goes to Fail, which reports it, kills the program and ends the seed.
 */
#include "soak_run.h"

#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <deque>
#include <sstream>

#include "fault_files.h"
#include "file_dialog.h"
#include "folder_tree.h"
#include "soak_model.h"
#include "soak_program.h"
#include "ui/resource_ids.h"
#include "win_text.h"

namespace soak {

using namespace probe_test;

namespace {

const DWORD kWaitMs = 10000;
const char kIdentityCaption[] = u8"在线烧写";
const char kFlashCaption[] = u8"SPI测试";

// A small generator of our own (splitmix64), so that a seed gives the same
// actions on every build.
class Rng {
public:
    explicit Rng(unsigned long long seed) : state_(seed) {}
    // Each draw moves the one state on, so the number and order of draws are part of what a seed
    // means: a draw added or dropped anywhere changes the file contents, faults and actions that
    // come after it.
    unsigned Next()
    {
        unsigned long long z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return (unsigned)((z ^ (z >> 31)) >> 16);
    }
    int Below(int n) { return n <= 0 ? 0 : (int)(Next() % (unsigned)n); }
    bool Percent(int p) { return Below(100) < p; }
    // The list must not be empty: Below(0) returns 0, and there would be no element at that index.
    template <typename T> const T &Pick(const std::vector<T> &items) { return items[(size_t)Below((int)items.size())]; }

private:
    unsigned long long state_;
};

// The folder of the running test program. The exe and library under test are taken from here, and
// the library that lacks functions from a folder beside it.
std::string BinDir()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return Parent(path);
}

std::string Describe(const std::vector<Call> &calls)
{
    std::string out;
    for (const Call &call : calls)
        out += std::string("    ") + (call.irq ? "irq: " : "") + call.name + (call.ok ? " ok\n" : " failed\n");
    return out.empty() ? "    (none)\n" : out;
}

// An empty result means equal. Sizes are compared first, so the loop can index both strings with
// one counter; only the first differing byte is named, which keeps the report short for a whole
// flash image.
std::string FirstDifference(const std::string &actual, const std::string &expected)
{
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " bytes, expected " + std::to_string(expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        if (actual[i] != expected[i])
            return "byte " + std::to_string(i) + " is " + Hex2((unsigned char)actual[i]) + ", expected " +
                   Hex2((unsigned char)expected[i]);
    return "";
}

// The functions the board file can fail, and how many calls a session
// makes of each at most, roughly: the range the faults are drawn from.
const std::vector<std::pair<const char *, int>> kFaultable = {
    {"QZ573mOpenDevice", 6},    {"QZ573mCloseDevice", 6},   {"QZ573GetVersion", 6},
    {"QZ573GetDrvVersion", 6},  {"QZ573mGetIntLine", 6},    {"QZ573mGetIoBaseAddr", 6},
    {"QZ573mSetIntRoutine", 6}, {"QZ573mReadIoByte", 30},   {"QZ573mWriteIoByte", 20},
    {"QZ573mReadIoWord", 6},   {"QZ573mWriteIoWord", 6},  {"QZ573mReadIoDword", 6},
    {"QZ573mWriteIoDword", 6}, {"QZ573mReadConfig", 10},   {"QZ573mWriteConfig", 6},
    {"QZ573mReadI2C", 80},      {"QZ573mWriteI2C", 60},     {"QZ573SetStream", 6},
    {"QZ573StreamSPI", 6},      {"QZ571mReadFlash", 700},  {"QZ571mWriteFlash", 6},
    {"QZ571mLockFlash", 6},     {"QZ571mEarseFlash", 6},
};

const std::vector<int> kRadios = {IDC_IO_OFFSET, IDC_IO_DIRECT, IDC_IO_WRITE,  IDC_IO_READ,      IDC_IO_BYTE,
                                  IDC_IO_WORD,   IDC_IO_DWORD,  IDC_CFG_WRITE, IDC_CFG_READ,     IDC_I2C_READ,
                                  IDC_I2C_WRITE, IDC_SPI_IO3,   IDC_SPI_IO4,   IDC_SPI_CLK_HIGH, IDC_SPI_CLK_LOW};
const std::vector<int> kMainFields = {IDC_IO_ADDR, IDC_IO_DATA, IDC_CFG_ADDR, IDC_CFG_DATA, IDC_I2C_ADDR, IDC_I2C_DATA};
const std::vector<int> kIdentityFields = {IDC_ID_VID, IDC_ID_DID, IDC_ID_RID, IDC_ID_SVID, IDC_ID_SID};
const std::vector<int> kButtons = {IDC_OPEN_DEVICE, IDC_CLOSE_DEVICE, IDC_HELP,    IDC_EXIT,    IDC_IO_GO,   IDC_CFG_GO,
                                   IDC_I2C_GO,      IDC_IDENTITY,     IDC_SPI_SET, IDC_SPI_TEST, IDC_INT_TEST};
// A copy of the exe under this name cannot load the file dialogs.
const char kNoDialogsName[] = "SOAKNOFD.EXE";

// Empty, one byte, just below and at 256, then just below, at and just above 65536, so that images
// fall on both sides of the size limits.
const std::vector<int> kImageSizes = {0, 1, 255, 256, 65535, 65536, 65537};
const int kDumpNames = 4;

// Keeps one program, one model and one trace reader in step for a single seed. The files, the
// board's state folder and model_ live on from session to session, while the process, its faults
// and its windows are new each time. The bool methods return false once a failure has been
// reported, and callers pass that straight up without reporting again.
class Runner {
public:
    Runner(const std::string &folder, unsigned long long seed, Totals &totals)
        : rng_(seed), seed_(seed), totals_(totals), work_(folder), files_(folder + "\\files"),
          trace_(folder + "\\trace.txt")
    {
    }
    ~Runner()
    {
        program_.Kill();
        if (held_ != INVALID_HANDLE_VALUE)
            CloseHandle(held_);
    }
    bool Run(long actions);

private:
    // The values index the names array in Fail, so both must keep the same order.
    enum Failure { kCrash, kHang, kMismatch };

    void Prepare();
    bool StartSession();
    bool StartWithoutLibrary();
    Action Draw();
    Action FieldText(Action::Kind kind, int id);
    Action FlashPathText();
    bool Step(const Action &action);
    bool Perform(const Action &action, const Expect &expect);
    bool PerformWithMainMeanwhile(const Action &action, const Expect &expect);
    // Escape, the close box or the window's own exit button, as `way` says.
    void Leave(HWND dialog, int exitButton, int way);
    // The file dialog answered as the action says, overwrite prompt and all.
    bool AnswerFileDialog(HWND dialog, const Action &action);
    bool AnswerBox(const Box &want, bool exits);
    bool AnswerBoxes(const Expect &expect);
    bool Check(const Action &action, const Expect &expect, const Model &after);
    bool Fail(Failure kind, const std::string &what);
    // A failure of the program to answer or to live, else a mismatch.
    bool Missing(const std::string &what);
    // Posted, not sent: a button's handler may open a modal box, and a sent click would not return
    // until that box was closed, which is this thread's own job.
    void Press(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    bool CheckFile(const std::string &what, const std::string &path, const std::string &expected);

    Rng rng_;
    unsigned long long seed_;
    Totals &totals_;
    std::string work_, files_;
    std::string noLibraryExe_;  // a copy of the exe beside a library that lacks functions
    std::string noDialogsExe_;  // a copy, beside the board, for which Wine disables COMDLG32
    Model model_;
    Program program_;
    TraceReader trace_;
    // The remaining steps of a fixed sequence. Draw hands these out before it draws anything new.
    std::deque<Action> queue_;
    std::vector<std::string> log_;
    // Counts fresh draws only; steps taken from queue_ do not lower it.
    long sessionLeft_ = 0;
    long done_ = 0;  // actions of this seed that passed
    HANDLE held_ = INVALID_HANDLE_VALUE;
};

// Sets up the files on disk and the model's picture of them together. Whatever is created here
// must be entered in model_ as well, since Check later compares the folder's names with the model
// after a flash read.
void Runner::Prepare()
{
    CreateDirectoryA(work_.c_str(), nullptr);
    RemoveTree(work_);
    CreateDirectoryA((work_ + "\\state").c_str(), nullptr);
    CreateDirectoryA(files_.c_str(), nullptr);
    CreateDirectoryA((files_ + "\\dir").c_str(), nullptr);
    CreateDirectoryA((work_ + "\\nolib").c_str(), nullptr);
    noLibraryExe_ = work_ + "\\nolib\\PROBE573.EXE";
    CopyFileA((BinDir() + "\\PROBE573.EXE").c_str(), noLibraryExe_.c_str(), FALSE);
    CopyFileA((Parent(BinDir()) + "\\partial-library\\QZ573DLL.DLL").c_str(),
              (work_ + "\\nolib\\QZ573DLL.DLL").c_str(), FALSE);
    CreateDirectoryA((work_ + "\\nodialogs").c_str(), nullptr);
    noDialogsExe_ = work_ + "\\nodialogs\\" + kNoDialogsName;
    CopyFileA((BinDir() + "\\PROBE573.EXE").c_str(), noDialogsExe_.c_str(), FALSE);
    CopyFileA((BinDir() + "\\QZ573DLL.DLL").c_str(), (work_ + "\\nodialogs\\QZ573DLL.DLL").c_str(), FALSE);
    if (!DisableFileDialogsFor(kNoDialogsName))
        fprintf(stderr, "soak: cannot disable COMDLG32 for %s\n", kNoDialogsName);
    model_.folder = files_ + "\\";
    model_.files["dir"].exists = model_.files["dir"].directory = true;
    // Writes a file and its model entry from the same bytes. The contents come from the seeded
    // generator, so a replay with the same seed gets the same images.
    auto make = [&](const std::string &name, size_t size) {
        std::string bytes(size, '\0');
        for (char &c : bytes)
            c = (char)rng_.Next();
        WriteFileBytes(files_ + "\\" + name, bytes);
        FileModel &file = model_.files[name];
        file.exists = true;
        file.bytes = bytes;
        return &file;
    };
    for (int size : kImageSizes)
        make("s" + std::to_string(size) + ".bin", (size_t)size);
    make("ro.bin", 256)->readOnly = true;
    // Set only after the contents are written, because a read-only file could no longer be opened
    // for writing.
    SetFileAttributesA((files_ + "\\ro.bin").c_str(), FILE_ATTRIBUTE_READONLY);
    make("held.bin", 512)->held = true;
    // Share mode 0 makes every other attempt to open held.bin fail for as long as this handle
    // lives, in the program as well as here; CheckFile therefore reads it through held_. It must
    // come after make has written the file.
    held_ = CreateFileA((files_ + "\\held.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);

    // These values must agree with the [chip0] and [chip1] sections that StartSession writes to
    // board.ini, or the model would expect ports, interrupts and flash that the board does not
    // have.
    ChipModel &chip0 = model_.lib.chips[0];
    chip0.present = true;
    chip0.base = 0xD000;
    chip0.irq = 5;
    ChipModel &chip1 = model_.lib.chips[1];
    chip1.present = true;
    chip1.base = 0xD100;
    chip1.irq = 11;
    chip1.flash = false;
    chip1.wired = false;
    // Erased memory reads as 0xFF. Check relies on this start: a chip without a stored file passes
    // only while its modelled memory is still all 0xFF.
    for (ChipModel &chip : model_.lib.chips) {
        chip.cells.assign(256, 0xFF);
        chip.flashBytes.assign(kFlashSize, 0xFF);
    }
}

bool Runner::StartSession()
{
    // Now and then the program starts where it cannot work in full: beside
    // a library that lacks functions, or unable to load the file dialogs.
    int kind = rng_.Below(100);
    // Of 100 equal draws, 0 and 1 start beside the incomplete library, 2 to 6 run without file
    // dialogs, and 7 to 99 are ordinary sessions.
    if (kind < 2)
        return StartWithoutLibrary();
    // Set at every ordinary start, true or false, because model_ is carried over from the session
    // before.
    model_.noFileDialogs = kind < 7;
    std::map<std::string, std::set<int>> faults;
    if (rng_.Percent(75)) {
        // In three sessions of four, each function has a one in four chance of failing at one to
        // three of its calls. Calls are numbered from 1, and the set drops duplicates: draws of 3,
        // 5 and 3 leave "3, 5".
        for (const auto &function : kFaultable) {
            if (!rng_.Percent(25))
                continue;
            int n = 1 + rng_.Below(3);
            for (int i = 0; i < n; ++i)
                faults[function.first].insert(1 + rng_.Below(function.second));
        }
    }
    // The trace path must be the one trace_ reads, and the state folder the one Check looks in.
    // Since that folder is kept between sessions, what one session burns or writes is still there
    // in the next.
    std::string ini = "[board]\nchips = 0, 1\nstate_dir = " + work_ + "\\state\ntrace = " + work_ +
                      "\\trace.txt\neeprom_write_ms = 0\n[chip0]\nio_base = 0xd000\nirq = 5\n"
                      "[chip1]\nio_base = 0xd100\nirq = 11\nflash = no\nint_wired = no\n[faults]\n";
    std::string described;
    for (const auto &fault : faults) {
        std::string calls;
        for (int n : fault.second)
            calls += (calls.empty() ? "" : ", ") + std::to_string(n);
        ini += fault.first + " = " + calls + "\n";
        described += " " + fault.first + "=" + calls;
    }
    WriteFileBytes(work_ + "\\board.ini", ini);
    // The child inherits this process's environment, so the variable has to be set, and the file
    // written, before the program starts.
    SetEnvironmentVariableA("QZ573SIM_BOARD", (work_ + "\\board.ini").c_str());
    // The model fails the same numbered calls as the board file, which is what lets it predict the
    // error boxes and the traced results.
    model_.lib.faults = faults;
    model_.Start();
    // Between 20 and 199 fresh draws, the last of which Draw turns into an exit.
    sessionLeft_ = 20 + rng_.Below(180);
    ++totals_.sessions;
    log_.push_back("-- session " + std::to_string(totals_.sessions) + (model_.noFileDialogs ? ", without COMDLG32" : "") +
                   ", faults:" + (described.empty() ? " none" : described));
    // Start gives up either because the process ended or because its window did not appear in
    // time. Running tells the two apart: still alive counts as a hang, gone as a crash.
    if (!program_.Start(model_.noFileDialogs ? noDialogsExe_ : BinDir() + "\\PROBE573.EXE", files_))
        return Fail(program_.Running() ? kHang : kCrash, "the program did not come up");
    return true;
}

// One action: the start, its one box answered, the end with 129.
bool Runner::StartWithoutLibrary()
{
    ++totals_.sessions;
    log_.push_back("-- session " + std::to_string(totals_.sessions) + ", beside a library that lacks functions");
    log_.push_back(std::to_string(done_ + 1) + " start");
    // Launch and not Start, because the expected outcome is a box and then the end, with no main
    // window to wait for. The main handle stays null, so the Sync after the box fails;
    // expect.exits lets AnswerBox accept that.
    if (!program_.Launch(noLibraryExe_, files_))
        return Fail(kCrash, "the program did not start");
    Expect expect;
    expect.boxes.push_back({u8"无法加载QZ573的DLL", u8"信息提示", true, "PROBE573"});
    expect.exits = true;
    if (!AnswerBoxes(expect))
        return false;
    long code = program_.WaitForExit(kWaitMs);
    if (code != 129)
        return code == -1 ? Fail(kHang, "the program did not end after its box")
                          : Fail(kCrash, "exit code " + std::to_string(code) + ", expected 129");
    // The process has already ended; this closes its handles and clears them, so that Run sees
    // nothing running and starts another session.
    program_.Kill();
    ++totals_.actions;
    ++done_;
    return true;
}

// ---- drawing the actions ----

const char *const kNotHex[] = {"G1", "1Z", "-1", " 1", "z", "x.", "g", " ", u8"\xd6\xd0" /* 中 */};

// Chooses text for an input field, about a third of it valid by design and the rest meant to probe
// the edges. In percent: 30 typed key by key, 25 hex that fits, 8 empty, 15 not hex, 10 hex that
// is too long, 12 from a list of values that matter for that field.
Action Runner::FieldText(Action::Kind kind, int id)
{
    Action action(kind);
    action.id = id;
    int limit = FieldLimit(id);
    const char digits[] = "0123456789ABCDEFabcdef";
    auto hex = [&](int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += digits[rng_.Below(22)];
        return text;
    };
    int r = rng_.Below(100);
    if (r < 30) {
        action.typed = true;
        // Zero to limit + 2 characters, so up to two more than the field should take. For a limit
        // of 4 that is 0 to 6. The typed characters are all ASCII, which lets Perform post them
        // one byte at a time.
        int n = rng_.Below(limit + 3);
        for (int i = 0; i < n; ++i)
            action.text += rng_.Percent(15) ? "Gz- x"[rng_.Below(5)] : digits[rng_.Below(22)];
    } else if (r < 55) {
        action.text = hex(1 + rng_.Below(limit));
    } else if (r < 63) {
        action.text = "";
    } else if (r < 78) {
        action.text = kNotHex[rng_.Below(9)];
        // Two double-byte characters in GBK, four bytes in all, so only fields with room for four
        // are given them.
        if (limit >= 4 && rng_.Percent(30))
            action.text = "\xd6\xd0\xce\xc4";  // 中文
    } else if (r < 88) {
        // One to six digits more than the limit.
        action.text = hex(limit + 1 + rng_.Below(6));
    } else {
        std::vector<std::string> useful;
        switch (id) {
        case IDC_IO_ADDR: useful = {"F1", "f1", "F0", "FC", "D0F1", "D1F1", "1F1", "D0F0", "10", "2", "E0F1"}; break;
        case IDC_IO_DATA: useful = {"7F", "FF", "00", "80", "0", "1234", "12345678", "7F7F"}; break;
        case IDC_CFG_ADDR: useful = {"0", "2", "3C", "3D", "10", "40", "FF", "8"}; break;
        case IDC_I2C_ADDR: useful = {"0", "4", "8", "1F", "FF"}; break;
        default: useful = {hex(limit)}; break;
        }
        action.text = rng_.Pick(useful);
    }
    return action;
}

// Half the draws name something that exists, the directory "dir" included; 10% name a missing
// file, 10% are too long, 5% have the greatest length, and the remaining 25% leave the path empty.
Action Runner::FlashPathText()
{
    Action action(Action::kFlashPath);
    action.id = IDC_FLASH_PATH;
    int r = rng_.Below(100);
    std::vector<std::string> names;
    for (const auto &file : model_.files)
        if (file.second.exists)
            names.push_back(file.first);
    if (r < 50)
        action.text = model_.folder + rng_.Pick(names);
    else if (r < 60)
        action.text = model_.folder + "missing.bin";
    else if (r < 70)
        action.text = model_.folder + std::string(260 + rng_.Below(40) - model_.folder.size(), 'a');
    else if (r < 75)
        action.text = model_.folder + std::string(259 - model_.folder.size() - 4, 'b') + ".bin";
    return action;
}

Action Runner::Draw()
{
    // Queued steps come first and untouched, so a prepared sequence is not broken by a random
    // action or by the end of the session.
    if (!queue_.empty()) {
        Action next = queue_.front();
        queue_.pop_front();
        return next;
    }
    const ProgramModel &p = model_.program;
    if (--sessionLeft_ <= 0) {
        Action exit(Action::kExit);
        exit.way = rng_.Below(3);
        return exit;
    }
    // These can be done in any state. The others are added only when the model says their button
    // or window is available, and a larger weight makes an action more frequent.
    std::vector<std::pair<int, Action::Kind>> choices = {
        {3, Action::kSelect}, {6, Action::kRadio}, {8, Action::kField}, {1, Action::kExit}};
    auto add = [&](bool when, int weight, Action::Kind kind) {
        if (when)
            choices.push_back({weight, kind});
    };
    add(!p.help, 1, Action::kHelp);
    add(p.help, 2, Action::kHelpClose);
    add(!p.open, 6, Action::kOpen);
    add(p.open, 2, Action::kClose);
    add(p.open, 12, Action::kIoGo);  // a third of them on GP0
    add(p.open, 4, Action::kCfgGo);
    add(p.open, 4, Action::kI2cGo);
    add(p.open && !p.identity, 2, Action::kIdentity);
    add(p.open, 2, Action::kSpiSet);
    add(p.open && !p.flash, 5, Action::kSpiTest);
    add(p.open, 3, Action::kIntTest);
    add(p.identity, 4, Action::kIdField);
    add(p.identity, 2, Action::kIdBurn);
    add(p.identity, 2, Action::kIdExit);
    add(p.flash, 3, Action::kFlashOpen);
    add(p.flash, 3, Action::kFlashPath);
    add(p.flash, 3, Action::kFlashRead);
    add(p.flash, 5, Action::kFlashWrite);
    add(p.flash, 3, Action::kFlashErase);
    add(p.flash, 1, Action::kFlashExit);
    int total = 0;
    for (const auto &choice : choices)
        total += choice.first;
    int r = rng_.Below(total);
    Action::Kind kind = Action::kSelect;
    // Walks the weights until r falls inside one. With the device closed and no other window up
    // the total is 25; r = 9 passes kSelect (9 - 3 = 6) and kRadio (6 - 6 = 0) and stops at
    // kField, since 0 < 8.
    for (const auto &choice : choices) {
        if (r < choice.first) {
            kind = choice.second;
            break;
        }
        r -= choice.first;
    }

    Action action(kind);
    switch (kind) {
    // Repeated entries are weights: device 0 is drawn three times in eight and device 1 twice. The
    // value -1 makes CB_SETCURSEL clear the selection.
    case Action::kSelect: action.id = rng_.Pick(std::vector<int>{0, 0, 0, 1, 1, 2, 15, -1}); break;
    case Action::kRadio: action.id = rng_.Pick(kRadios); break;
    case Action::kField: return FieldText(kind, rng_.Pick(kMainFields));
    case Action::kIdField: return FieldText(kind, rng_.Pick(kIdentityFields));
    case Action::kFlashPath: return FlashPathText();
    case Action::kExit:
    case Action::kHelpClose:
    case Action::kIdExit:
    case Action::kFlashExit: action.way = rng_.Below(3); break;
    case Action::kIoGo:
        if (rng_.Percent(12)) {
            // A double word read at an absolute port, the one read whose
            // failure has its own text.
            Action radio(Action::kRadio);
            // Queues three radio buttons, the address and then the Go itself. The Draw that
            // follows finds the queue filled and returns the first step, so it goes no deeper.
            for (int id : {IDC_IO_DWORD, IDC_IO_READ, IDC_IO_DIRECT}) {
                radio.id = id;
                queue_.push_back(radio);
            }
            Action field(Action::kField);
            field.id = IDC_IO_ADDR;
            field.text = rng_.Pick(std::vector<std::string>{"D000", "D0F0", "D100", "0"});
            queue_.push_back(field);
            queue_.push_back(action);
            return Draw();
        }
        if (rng_.Percent(33)) {
            // A byte written to a GP0 register: INT# follows bit 7.
            Action radio(Action::kRadio);
            // Byte, write and the address mode, then address, data and Go: six steps. The mode is
            // offset in 70% of cases and direct in the rest.
            for (int id : {IDC_IO_BYTE, IDC_IO_WRITE, rng_.Percent(70) ? IDC_IO_OFFSET : IDC_IO_DIRECT}) {
                radio.id = id;
                queue_.push_back(radio);
            }
            // Must be read before the fields are queued, while the last entry is still the address
            // mode. The direct addresses are the two bases plus the offset: 0xD000 + 0xF1 = 0xD0F1
            // for chip 0 and 0xD1F1 for chip 1.
            bool direct = queue_.back().id == IDC_IO_DIRECT;
            Action field(Action::kField);
            field.id = IDC_IO_ADDR;
            field.text = direct ? rng_.Pick(std::vector<std::string>{"D0F1", "D1F1"}) : "F1";
            queue_.push_back(field);
            field.id = IDC_IO_DATA;
            field.text = Hex2((unsigned)rng_.Below(256));
            queue_.push_back(field);
            queue_.push_back(action);
            return Draw();
        }
        break;
    case Action::kFlashOpen:
    case Action::kFlashRead: {
        action.cancel = rng_.Percent(15);
        std::vector<std::string> names;
        if (kind == Action::kFlashOpen) {
            for (const auto &file : model_.files)
                if (file.second.exists && !file.second.directory)
                    names.push_back(file.first);
        } else {
            // A read saves to one of six names. The read-only and the held file make saving
            // difficult, and with just four dump names a later read soon meets an existing file
            // and its overwrite prompt.
            names = {"ro.bin", "held.bin"};
            for (int i = 0; i < kDumpNames; ++i)
                names.push_back("dump" + std::to_string(i) + ".bin");
        }
        action.file = rng_.Pick(names);
        action.replace = rng_.Percent(80);
        break;
    }
    default: break;
    }
    bool waits = kind == Action::kFlashOpen || kind == Action::kFlashRead || kind == Action::kFlashWrite ||
                 kind == Action::kFlashErase || kind == Action::kIdBurn;
    // Only commands that stop in a dialog or box can be interrupted from the main window. In 8% of
    // them Step goes through PerformWithMainMeanwhile, with Exit a quarter of the time and Close
    // otherwise.
    if (waits && rng_.Percent(8)) {
        action.meanwhile = rng_.Percent(25) ? Action::kMainExit : Action::kMainClose;
        if (action.meanwhile == Action::kMainExit)
            action.way = rng_.Below(3);
    }
    return action;
}

// ---- doing them ----

bool Runner::Fail(Failure kind, const std::string &what)
{
    // Returns false in every case, so callers can write "return Fail(...)". The log holds every
    // session and action of the seed, since model_ and the files depend on all that went before.
    // The program is killed only after the report is complete.
    if (kind == kCrash)
        ++totals_.crashes;
    else if (kind == kHang)
        ++totals_.hangs;
    else
        ++totals_.mismatches;
    const char *names[] = {"crash", "hang", "mismatch"};
    std::ostringstream report;
    report << "soak: " << names[kind] << " with seed " << seed_ << " at action " << done_ + 1 << ": " << what
           << "\nreplay: soak_driver.exe FOLDER " << done_ + 1 << " " << seed_ << "\nthe actions up to it:\n";
    for (size_t i = 0; i < log_.size(); ++i)
        report << "  " << log_[i] << "\n";
    totals_.failures.push_back(report.str());
    program_.Kill();
    return false;
}

bool Runner::Missing(const std::string &what)
{
    // The order matters: a program that has ended cannot answer either, so it has to be recognised
    // as a crash before the test for a hang. WaitForExit(0) fetches the exit code without waiting.
    if (!program_.Running())
        return Fail(kCrash, what + " (the program has ended, exit code " + std::to_string(program_.WaitForExit(0)) + ")");
    if (!program_.Answers())
        return Fail(kHang, what + " (the program does not answer)");
    return Fail(kMismatch, what);
}

bool Runner::Perform(const Action &action, const Expect &expect)
{
    (void)expect;
    HWND main = program_.main;
    // Windows are looked up by caption, and only when the model before this action has them open.
    // A missing one is reported before anything is pressed, so no message goes to a null handle.
    HWND identity = model_.program.identity ? program_.Window(kIdentityCaption) : nullptr;
    HWND flash = model_.program.flash ? program_.Window(kFlashCaption) : nullptr;
    HWND help = model_.program.help ? program_.Window("HELP") : nullptr;
    if ((model_.program.identity && !identity) || (model_.program.flash && !flash) || (model_.program.help && !help))
        return Missing("a window the model has open is not on the screen");
    auto close = [&](HWND dialog, int exitButton) { Leave(dialog, exitButton, action.way); };
    switch (action.kind) {
    case Action::kSelect:
        SendMessageTimeoutA(GetDlgItem(main, IDC_DEVICE_NUMBER), CB_SETCURSEL, (WPARAM)action.id, 0, SMTO_NORMAL, kWaitMs,
                            nullptr);
        break;
    case Action::kOpen: Press(main, IDC_OPEN_DEVICE); break;
    case Action::kClose: Press(main, IDC_CLOSE_DEVICE); break;
    case Action::kExit: close(main, IDC_EXIT); break;
    case Action::kHelp: Press(main, IDC_HELP); break;
    case Action::kHelpClose: close(help, 0); break;
    case Action::kRadio: Press(main, action.id); break;
    case Action::kField:
    case Action::kIdField:
    case Action::kFlashPath: {
        HWND dialog = action.kind == Action::kField ? main : action.kind == Action::kIdField ? identity : flash;
        HWND field = GetDlgItem(dialog, action.id);
        std::wstring text = action.typed ? L"" : WideFromGbk(action.text);
        // An edit control's text limit applies to typed characters but not to WM_SETTEXT, so the
        // two ways can leave different text from the same string. Typed text first clears the
        // field, then arrives as posted characters, which are handled before the Sync that
        // follows.
        SendMessageTimeoutW(field, WM_SETTEXT, 0, (LPARAM)text.c_str(), SMTO_NORMAL, kWaitMs, nullptr);
        if (action.typed)
            for (unsigned char c : action.text)
                PostMessageA(field, WM_CHAR, c, 1);
        break;
    }
    case Action::kIoGo: Press(main, IDC_IO_GO); break;
    case Action::kCfgGo: Press(main, IDC_CFG_GO); break;
    case Action::kI2cGo: Press(main, IDC_I2C_GO); break;
    case Action::kIdentity: Press(main, IDC_IDENTITY); break;
    case Action::kSpiSet: Press(main, IDC_SPI_SET); break;
    case Action::kSpiTest: Press(main, IDC_SPI_TEST); break;
    case Action::kIntTest: Press(main, IDC_INT_TEST); break;
    case Action::kIdBurn: Press(identity, IDC_ID_BURN); break;
    case Action::kIdExit: close(identity, IDC_ID_EXIT); break;
    case Action::kFlashWrite: Press(flash, IDC_FLASH_WRITE); break;
    case Action::kFlashErase: Press(flash, IDC_FLASH_ERASE); break;
    case Action::kFlashExit: close(flash, IDC_FLASH_EXIT); break;
    case Action::kFlashOpen:
    case Action::kFlashRead: {
        Press(flash, action.kind == Action::kFlashOpen ? IDC_FLASH_OPEN : IDC_FLASH_READ);
        if (model_.noFileDialogs)
            break;  // the flash window's box instead
        HWND dialog = WaitForFileDialog(program_.threadId, kWaitMs);
        if (!dialog)
            return Missing("no file dialog");
        return AnswerFileDialog(dialog, action);
    }
    }
    return true;
}

void Runner::Leave(HWND dialog, int exitButton, int way)
{
    // Help passes 0 as it has no exit button, so way 0 falls through to IDCANCEL there, the
    // command that Escape sends.
    if (way == 0 && exitButton)
        Press(dialog, exitButton);
    else if (way == 2)
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    else
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

bool Runner::AnswerFileDialog(HWND dialog, const Action &action)
{
    if (action.cancel) {
        CancelFileDialog(dialog);
    } else {
        if (!ChooseFileName(dialog, Utf8FromGbk(model_.folder + action.file)))
            return Missing("the file dialog did not take the name");
        // model_ is still the state before the action, so it tells whether the target existed and
        // a prompt is due. Opening a file never expects one.
        auto before = model_.files.find(action.file);
        if (action.kind == Action::kFlashRead && before != model_.files.end() && before->second.exists) {
            MessageBoxInfo prompt = AnswerFileDialogBox(dialog, action.replace ? IDYES : IDNO, kWaitMs);
            if (prompt.text.empty())
                return Missing("no prompt before replacing " + action.file);
            // Answering No leads back to the file dialog, which has to be cancelled as well. Sync
            // comes first so that the answer has been handled before the cancel arrives.
            if (!action.replace) {
                program_.Sync();
                CancelFileDialog(dialog);
            }
        }
    }
    // A dialog counts as closed once it is hidden, even if its window has not been destroyed yet.
    if (!WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWaitMs))
        return Missing("the file dialog stayed up");
    return true;
}

// The command is started and left waiting in its file dialog or its last
// box; Close or Exit is pressed in the main window; after Close the wait is
// answered as drawn, and nothing more may come of the command.
bool Runner::PerformWithMainMeanwhile(const Action &action, const Expect &expect)
{
    bool inIdentity = action.kind == Action::kIdBurn;
    HWND window = program_.Window(inIdentity ? kIdentityCaption : kFlashCaption);
    if (!window)
        return Missing("a window the model has open is not on the screen");
    int button = action.kind == Action::kFlashOpen    ? IDC_FLASH_OPEN
                 : action.kind == Action::kFlashRead  ? IDC_FLASH_READ
                 : action.kind == Action::kFlashWrite ? IDC_FLASH_WRITE
                 : action.kind == Action::kFlashErase ? IDC_FLASH_ERASE
                                                      : IDC_ID_BURN;
    Press(window, button);
    bool inFileDialog = WaitsInFileDialog(action, model_.noFileDialogs);
    HWND dialog = nullptr;
    if (inFileDialog) {
        if (!(dialog = WaitForFileDialog(program_.threadId, kWaitMs)))
            return Missing("no file dialog");
    } else {
        // Without a file dialog or a box there would be no moment at which the command is known to
        // be waiting, so nothing could be pressed in between.
        if (expect.boxes.empty())
            return Fail(kMismatch, "the model has the command end without a box");
        // All boxes but the last are answered: of three, the first two. The last one is only
        // waited for and stays up while the main window is used.
        for (size_t i = 0; i + 1 < expect.boxes.size(); ++i)
            if (!AnswerBox(expect.boxes[i], false))
                return false;
        if (!WaitUntil([&] { return program_.Box() != nullptr; }, kWaitMs))
            return Missing("no box, expected \"" + expect.boxes.back().text + "\"");
    }

    if (action.meanwhile == Action::kMainExit) {
        Leave(program_.main, IDC_EXIT, action.way);
        return true;  // whatever was up goes with the program
    }
    Press(program_.main, IDC_CLOSE_DEVICE);
    if (!program_.Sync())
        return Missing("after Close");
    // The handler is still inside its modal loop. Answering what it waits for lets it go on, now
    // with the device closed, and the empty Expect that follows makes any further box a mismatch.
    if (inFileDialog ? !AnswerFileDialog(dialog, action) : !AnswerBox(expect.boxes.back(), false))
        return false;
    return AnswerBoxes(Expect());  // and nothing more comes
}

std::string BoxText(const MessageBoxInfo &box)
{
    return "\"" + box.text + "\" (" + box.caption + ", " + (box.icon == MessageBoxInfo::kNone ? "plain" : "error") +
           ", owner \"" + WindowTextUtf8(box.owner) + "\")";
}

// Any message box of the program, shown or about to be.
HWND AnyBox(DWORD threadId)
{
    for (HWND window : ThreadWindows(threadId))
        if (IsMessageBox(window))
            return window;
    return nullptr;
}

bool Runner::AnswerBox(const Box &want, bool exits)
{
    HWND box = nullptr;
    WaitUntil([&] { return (box = program_.Box()) != nullptr; }, kWaitMs);
    std::string wanted = "\"" + want.text + "\" (" + want.caption + ", " + (want.error ? "error" : "plain") +
                         ", owner \"" + want.owner + "\")";
    if (!box)
        return Missing("no box, expected " + wanted);
    MessageBoxInfo seen = ReadMessageBox(box);
    // Counted before the comparison, so texts that turn out to be unexpected appear in the totals
    // as well.
    ++totals_.outcomes[seen.text];
    // Icons are not shared between processes: any icon is the error one.
    bool error = seen.icon != MessageBoxInfo::kNone;
    if (seen.text != want.text || seen.caption != want.caption || error != want.error ||
        WindowTextUtf8(seen.owner) != want.owner)
        return Fail(kMismatch, "box " + BoxText(seen) + ", expected " + wanted);
    PressOk(box);
    // The box must be gone before the next search, or Box could return the same window again and
    // have it taken for the following one.
    if (!WaitUntil([&] { return !IsWindow(box); }, kWaitMs))
        return Missing("the box did not close on OK");
    // Where the model expects the program to end, it may already be gone here, so a failed Sync is
    // accepted and Check judges the exit code instead.
    if (!program_.Sync() && !exits)
        return Missing("after the box");
    return true;
}

bool Runner::AnswerBoxes(const Expect &expect)
{
    for (const Box &want : expect.boxes)
        if (!AnswerBox(want, expect.exits))
            return false;
    // A program that is ending cannot be synced or searched for further boxes.
    if (expect.exits)
        return true;
    if (!program_.Sync())
        return Missing("after the action");
    // After Sync the handler has finished or stands in a modal loop, so a box found now is one the
    // model did not foresee. It may not be visible yet, hence the wait before its text is read for
    // the report.
    if (HWND box = AnyBox(program_.threadId)) {
        WaitUntil([&] { return IsWindowVisible(box) != FALSE; }, kWaitMs);
        MessageBoxInfo seen = ReadMessageBox(box);
        ++totals_.outcomes[seen.text];
        return Fail(kMismatch, "an unexpected box " + BoxText(seen));
    }
    return true;
}

bool Runner::CheckFile(const std::string &what, const std::string &path, const std::string &expected)
{
    std::string bytes;
    if (path == files_ + "\\held.bin") {
        // Shared with nobody, this process included: read through the handle.
        SetFilePointer(held_, 0, nullptr, FILE_BEGIN);
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(held_, buffer, sizeof buffer, &got, nullptr) && got > 0)
            bytes.append(buffer, got);
    } else {
        bytes = ReadFileBytes(path);
    }
    std::string difference = FirstDifference(bytes, expected);
    // Fail returns false, so the result is true only for equal contents, and a difference has been
    // reported by the time the caller sees false.
    return difference.empty() || Fail(kMismatch, what + ": " + difference);
}

bool Runner::Check(const Action &action, const Expect &expect, const Model &after)
{
    if (expect.exits) {
        // An ordinary exit gives code 1, unlike the 129 of a start that could not load its
        // library. WaitForExit returns -1 when time ran out, which counts as a hang.
        long code = program_.WaitForExit(kWaitMs);
        if (code != 1)
            return code == -1 ? Fail(kHang, "the program did not end after Exit")
                              : Fail(kCrash, "exit code " + std::to_string(code) + ", expected 1");
    } else {
        std::vector<std::string> want = after.Windows(), seen;
        // Windows open and close with some delay, so the list is taken anew until it matches or
        // time runs out. Sorting both sides makes the stacking order irrelevant, while two windows
        // with the same caption still count as two.
        bool same = WaitUntil([&] {
            seen.clear();
            for (HWND window : program_.Windows())
                if (!IsMessageBox(window) && !IsFileDialog(window))
                    seen.push_back(WindowTextUtf8(window));
            std::sort(seen.begin(), seen.end());
            std::sort(want.begin(), want.end());
            return seen == want;
        }, kWaitMs);
        if (!same) {
            std::string list;
            for (const std::string &caption : seen)
                list += " \"" + caption + "\"";
            return Missing("the windows shown:" + list);
        }
    }

    // The library calls, on each thread, as the model made them.
    bool arrived = WaitUntil([&] {
        trace_.Poll();
        return trace_.ui.size() >= expect.calls.size() && trace_.irq.size() >= expect.irqCalls.size();
    }, kWaitMs);
    // The wait ends as soon as both lists are long enough; the comparison then demands the same
    // calls in the same order, so a surplus call fails too. The two threads are compared apart
    // because their relative order is not fixed.
    if (!arrived || trace_.ui != expect.calls || trace_.irq != expect.irqCalls) {
        std::string what = "the library calls:\n  made:\n" + Describe(trace_.ui) + Describe(trace_.irq) +
                           "  expected:\n" + Describe(expect.calls) + Describe(expect.irqCalls);
        return arrived ? Fail(kMismatch, what) : Missing(what);
    }
    // Emptied so the next action starts from nothing. A call that arrives later than this shows up
    // as a surplus in the next comparison.
    trace_.ui.clear();
    trace_.irq.clear();

    // The memories the board keeps, as the model has them.
    for (int n = 0; n < kChips; ++n) {
        const ChipModel &chip = after.lib.chips[n];
        std::string prefix = work_ + "\\state\\chip" + std::to_string(n);
        // A missing file is accepted while the model's memory is still all 0xFF, as nothing has
        // needed storing. In every other case the file is compared byte for byte, whether or not
        // this action touched the chip.
        auto stored = [&](const std::string &path, const std::vector<uint8_t> &memory, const char *what) {
            bool exists = FileExists(path);
            std::string expected(memory.begin(), memory.end());
            std::string shipped(memory.size(), '\xff');
            if (!exists && expected == shipped)
                return true;
            return CheckFile("chip " + std::to_string(n) + " " + what, path, expected);
        };
        if (chip.present && chip.eeprom && !stored(prefix + "-eeprom.bin", chip.cells, "EEPROM"))
            return false;
        if (chip.present && chip.flash && !stored(prefix + "-flash.bin", chip.flashBytes, "flash"))
            return false;
    }
    if (action.kind == Action::kFlashRead) {
        std::vector<std::string> want;
        for (const auto &file : after.files)
            if (file.second.exists)
                want.push_back(file.first);
        std::sort(want.begin(), want.end());
        // The full list of names is compared, so a stray file left behind by a failed or cancelled
        // read is found, as is one that was wrongly deleted.
        if (NamesIn(files_) != want)
            return Fail(kMismatch, "the files in the folder are not the ones expected");
        auto target = after.files.find(action.file);
        if (target != after.files.end() && target->second.exists &&
            !CheckFile("the file " + action.file, files_ + "\\" + action.file, target->second.bytes))
            return false;
    }
    if (!expect.dumpTarget.empty() &&
        !CheckFile("the dump", files_ + "\\" + expect.dumpTarget, std::string(after.lib.chips[after.program.deviceIndex].flashBytes.begin(), after.lib.chips[after.program.deviceIndex].flashBytes.end())))
        return false;
    // Everything before this also holds for a program that has ended; what follows reads its
    // windows, which no longer exist.
    if (expect.exits)
        return true;

    // What the windows show.
    const ProgramModel &p = after.program;
    HWND main = program_.main;
    std::string count = p.countShown ? std::to_string(p.count) : "";
    // The count is waited for, and the fields after it are read once. An empty text is expected
    // until the model has a count to show.
    if (!WaitUntil([&] { return ItemTextUtf8(main, IDC_INT_COUNT) == count; }, kWaitMs))
        return Fail(kMismatch, "the count shows \"" + ItemTextUtf8(main, IDC_INT_COUNT) + "\", expected \"" + count + "\"");
    std::vector<std::pair<HWND, std::pair<int, std::string>>> fields = {
        {main, {IDC_STATUS, p.status}},           {main, {IDC_DLL_VERSION, p.dllVersion}},
        {main, {IDC_DRIVER_VERSION, p.drvVersion}}, {main, {IDC_IRQ_LINE, p.irqLine}},
        {main, {IDC_IO_BASE, p.ioBaseText}},
    };
    HWND identity = p.identity ? program_.Window(kIdentityCaption) : nullptr;
    HWND flash = p.flash ? program_.Window(kFlashCaption) : nullptr;
    // The model keeps the texts of all three windows in one map, so the control id decides which
    // window to ask. Texts belonging to a window that is closed are skipped.
    for (const auto &text : p.text) {
        bool inIdentity = std::find(kIdentityFields.begin(), kIdentityFields.end(), text.first) != kIdentityFields.end();
        HWND window = inIdentity ? identity : text.first == IDC_FLASH_PATH ? flash : main;
        if (window)
            fields.push_back({window, {text.first, Utf8FromGbk(text.second)}});
    }
    for (const auto &field : fields) {
        std::string shown = ItemTextUtf8(field.first, field.second.first);
        if (shown != field.second.second)
            return Fail(kMismatch, "field " + std::to_string(field.second.first) + " shows \"" + shown.substr(0, 80) +
                                       "\", expected \"" + field.second.second.substr(0, 80) + "\"");
    }
    // Each button is checked after each action, not just those the action should affect, so a
    // wrong state is caught at the step that caused it.
    for (int id : kButtons) {
        bool enabled = IsWindowEnabled(GetDlgItem(main, id)) != FALSE;
        if (enabled != after.ButtonEnabled(id))
            return Fail(kMismatch, "button " + std::to_string(id) + (enabled ? " is enabled" : " is disabled"));
    }
    return true;
}

bool Runner::Step(const Action &action)
{
    // Actions that would start an interrupt storm are drawn again: the
    // routine works on the program's I/O base, and a chip whose GP0 it
    // cannot reach keeps its level interrupt asserted for good.
    Action chosen = action;
    // Apply changes the copy and returns the boxes, calls and exit to expect. Perform and the file
    // dialog code go on reading model_ as the state before the action.
    Model after = model_;
    Expect expect = after.Apply(chosen);
    for (int tries = 0; expect.storm && tries < 50; ++tries) {
        // The rest of a prepared sequence is dropped with the step that was refused, since it
        // would lead to the same storm. Each new draw is tried on a fresh copy of model_, up to 50
        // times.
        queue_.clear();
        chosen = Draw();
        after = model_;
        expect = after.Apply(chosen);
    }
    if (expect.storm)
        return true;  // nothing safe to do: skip
    // Logged before it is performed, so that a failure report ends with the action that failed.
    log_.push_back(std::to_string(done_ + 1) + " " + chosen.Describe());
    bool performed = chosen.meanwhile != Action::kNothing ? PerformWithMainMeanwhile(chosen, expect)
                                                          : Perform(chosen, expect) && AnswerBoxes(expect);
    if (!performed || !Check(chosen, expect, after))
        return false;
    // Taken over only after every check has passed, together with the counters.
    model_ = std::move(after);
    ++totals_.actions;
    ++done_;
    // Closes the handles of the ended process and clears them, which makes Run start a new session
    // for the next action.
    if (expect.exits)
        program_.Kill();
    return true;
}

bool Runner::Run(long actions)
{
    Prepare();
    // Begins at offset 0 with empty lists, to match the work folder that Prepare has just set up.
    trace_ = TraceReader(work_ + "\\trace.txt");
    for (long i = 0; i < actions; ++i) {
        if (!program_.Running()) {
            // Starting a session and its first action share one turn of the loop.
            // StartWithoutLibrary has already counted itself as an action, so its turn ends there.
            if (!StartSession())
                return false;
            if (!program_.Running())
                continue;  // a start that ended at its box was the action
        }
        if (!Step(Draw()))
            return false;
    }
    // If the last action did not end the session, one more exit is performed and checked, so a
    // seed that passes also shows the program closing properly.
    if (program_.Running()) {
        Action exit(Action::kExit);
        return Step(exit);
    }
    return true;
}

}  // namespace

// Each seed gets its own Runner with a new model and process, while totals gathers the counts and
// reports of all seeds. The Runner's destructor kills the program and releases held.bin, on
// failure too.
bool RunSeed(const std::string &folder, unsigned long long seed, long actions, Totals &totals)
{
    Runner runner(folder, seed, totals);
    return runner.Run(actions);
}

}  // namespace soak
