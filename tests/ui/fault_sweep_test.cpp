// The fault sweep: every library call the program makes, failed through
// the board file's [faults] at each place a command makes it (in the loops
// at the first, a middle and the last call), with the command run through
// the real dialogs. Each case checks the box the user gets, that the
// failing call was the one the library saw and what followed it, that the
// board's memories and the files beside the test are as the failure
// leaves them and no worse, and that the next command works (faults are
// per call number, so the fault has passed by then).
//
// One row of kCases is one case; the commands it names are run by the
// fixture below, the same way for every function they call.
#include <algorithm>

#include "ui/window_state.h"
#include "device/qz573dll.h"
#include "eeprom_state.h"
#include "fault_files.h"
#include "flash_fixture.h"
#include "press_outcome.h"
#include "sim/sim_test_api.h"
#include "ui/resource_ids.h"

using namespace probe_test;

namespace {

// ---- the commands ----

enum Command {
    kOpen, kClose, kExit,
    kIoByteRead, kIoWordRead, kIoDwordRead, kIoDwordReadDirect,
    kIoByteWrite, kIoWordWrite, kIoDwordWrite,
    kConfigRead, kConfigWrite,
    kI2cRead, kI2cWrite,
    kIdentityOpen, kIdentityBurn,
    kSpiSet, kSpiTest,
    kFlashDump, kFlashProgram, kFlashErase,
    kInterruptTest,
};

const char *const kCommandNames[] = {
    "Open", "Close", "Exit",
    "IoByteRead", "IoWordRead", "IoDwordRead", "IoDwordReadDirect",
    "IoByteWrite", "IoWordWrite", "IoDwordWrite",
    "ConfigRead", "ConfigWrite",
    "I2cRead", "I2cWrite",
    "IdentityOpen", "IdentityBurn",
    "SpiSet", "SpiTest",
    "FlashDump", "FlashProgram", "FlashErase",
    "InterruptTest",
};

// The I/O panel's input for each I/O command, and what the same press
// shows once the fault has passed (the window at 0xD300 is all zero).
struct IoInput {
    int width, direction, addressing;
    const char *address, *data;
    const char *shownAfterRead;  // null for a write: "写数据成功!" instead
};

IoInput IoInputOf(Command command)
{
    switch (command) {
    case kIoByteRead: return {IDC_IO_BYTE, IDC_IO_READ, IDC_IO_OFFSET, "10", "77", "00"};
    case kIoWordRead: return {IDC_IO_WORD, IDC_IO_READ, IDC_IO_OFFSET, "10", "77", "0000"};
    case kIoDwordRead: return {IDC_IO_DWORD, IDC_IO_READ, IDC_IO_OFFSET, "10", "77", "00000000"};
    case kIoDwordReadDirect: return {IDC_IO_DWORD, IDC_IO_READ, IDC_IO_DIRECT, "d310", "77", "00000000"};
    case kIoByteWrite: return {IDC_IO_BYTE, IDC_IO_WRITE, IDC_IO_OFFSET, "10", "77", nullptr};
    case kIoWordWrite: return {IDC_IO_WORD, IDC_IO_WRITE, IDC_IO_OFFSET, "10", "77", nullptr};
    default: return {IDC_IO_DWORD, IDC_IO_WRITE, IDC_IO_OFFSET, "10", "77", nullptr};
    }
}

bool IsIoCommand(Command command) { return command >= kIoByteRead && command <= kIoDwordWrite; }

// ---- the table ----

enum Owner { kMainWindow, kIdentityDialog, kFlashDialog };

struct Box {
    const char *text;  // null: no box
    const char *caption;
    MessageBoxInfo::Icon icon;
    Owner owner;
};

struct Field {
    Owner window;
    int id;  // 0: none
    const char *text;
};

struct FaultCase {
    const char *function;  // the [faults] key
    int call;              // the failing call, counted from process start
    const char *label;     // which of the command's calls it is ("" when it makes one)
    Command command;
    Box box;
    const char *failed;  // the failing call's trace line
    bool last;           // the command stops there: no library call follows
    Field fields[2];     // what the windows show afterwards
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << kCommandNames[c.command] << ", " << c.function << " call " << c.call;
}

Box Plain(const char *text, const char *caption, Owner owner) { return {text, caption, MessageBoxInfo::kNone, owner}; }
Box Error(const char *text, const char *caption, Owner owner) { return {text, caption, MessageBoxInfo::kError, owner}; }
const Box kSilent = {nullptr, nullptr, MessageBoxInfo::kNone, kMainWindow};

const char *const kOpened = InFace(u8"设备3已经打开", "Device 3 is open.");
const char *const kWarning =
    InFace(u8"请确保INT#与A15连接,否则将不会产生中断", "Make sure INT# is wired to A15; without that wire no interrupt occurs.");
const char *const kEepromReadFailed =
    InFace(u8"读EEPROM失败,可能EEPROM损坏或没有连接", "EEPROM read failed. The EEPROM may be damaged or not connected.");
const char *const kFlashReadFailed = InFace(u8"读FLASH失败", "Flash read failed.");

const Box kIoReadFailed = Error(InFace(u8"读数据失败!", "Read failed."), U8_CAPTION_NOTE, kMainWindow);
const Box kIoWriteFailed = Error(InFace(u8"写数据失败!", "Write failed."), U8_CAPTION_NOTE, kMainWindow);
const Box kWarned = Plain(kWarning, U8_CAPTION_INFO, kMainWindow);

const Field kIoDataKept = {kMainWindow, IDC_IO_DATA, "77"};
const Field kNothing = {kMainWindow, 0, nullptr};

// Chip 3 (I/O base 0xD300, interrupt line 8) on a board with chips 0 and 3;
// the identity typed for a burn is 1A2B 3C4D 05 6E7F 9A8B.
const FaultCase kCases[] = {
    // Open: only the open itself stops it; the other failures are reported
    // (or not examined) and the chip is open all the same.
    {"QZ573mOpenDevice", 1, "", kOpen,
     Error(InFace(u8"无法打开设备3,请确保设备已经插入", "Cannot open device 3. Make sure the board is plugged in."), U8_CAPTION_INFO, kMainWindow),
     "QZ573mOpenDevice(0x3, 0x0, 0x1, 0x0) = 0xffffffff", true,
     {{kMainWindow, IDC_STATUS, InFace(u8"设备关闭,请先打开指定设备", "No device is open. Choose a device and press Open device.")}, kNothing}},
    {"QZ573GetVersion", 1, "", kOpen, kSilent, "QZ573GetVersion() = 0x0", false,
     {{kMainWindow, IDC_STATUS, kOpened}, {kMainWindow, IDC_DLL_VERSION, "0"}}},
    {"QZ573GetDrvVersion", 1, "", kOpen, kSilent, "QZ573GetDrvVersion() = 0x0", false,
     {{kMainWindow, IDC_STATUS, kOpened}, {kMainWindow, IDC_DRIVER_VERSION, "0"}}},
    {"QZ573mGetIntLine", 1, "", kOpen, Error(InFace(u8"获得中断号失败!", "Cannot read the interrupt line."), U8_CAPTION_NOTE, kMainWindow),
     "QZ573mGetIntLine(0x3, out=-) = 0x0", false,
     {{kMainWindow, IDC_STATUS, kOpened}, {kMainWindow, IDC_IRQ_LINE, ""}}},
    {"QZ573mGetIoBaseAddr", 1, "", kOpen, Error(InFace(u8"获得I/O基址失败!", "Cannot read the I/O base address."), U8_CAPTION_NOTE, kMainWindow),
     "QZ573mGetIoBaseAddr(0x3, out=-) = 0x0", false,
     {{kMainWindow, IDC_STATUS, kOpened}, {kMainWindow, IDC_IO_BASE, ""}}},
    {"QZ573mSetIntRoutine", 1, "", kOpen, kSilent, "QZ573mSetIntRoutine(0x3, routine) = 0x0", true,
     {{kMainWindow, IDC_STATUS, kOpened}, {kMainWindow, IDC_IO_BASE, "D300"}}},

    // Close and Exit do not examine the close.
    {"QZ573mCloseDevice", 1, "", kClose, kSilent, "QZ573mCloseDevice(0x3) = 0x0", true,
     {{kMainWindow, IDC_STATUS, InFace(u8"设备3已经关闭", "Device 3 is closed.")}, kNothing}},
    {"QZ573mCloseDevice", 1, "", kExit, kSilent, "QZ573mCloseDevice(0x0) = 0x0", true,
     {kNothing, kNothing}},

    // The register panels: one call each; the data field keeps its text.
    {"QZ573mReadIoByte", 1, "", kIoByteRead, kIoReadFailed,
     "QZ573mReadIoByte(0x3, 0xd310, out=-) = 0x0", true, {kIoDataKept, kNothing}},
    {"QZ573mReadIoWord", 1, "", kIoWordRead, kIoReadFailed,
     "QZ573mReadIoWord(0x3, 0xd310, out=-) = 0x0", true, {kIoDataKept, kNothing}},
    {"QZ573mReadIoDword", 1, "", kIoDwordRead, kIoReadFailed,
     "QZ573mReadIoDword(0x3, 0xd310, out=-) = 0x0", true, {kIoDataKept, kNothing}},
    {"QZ573mReadIoDword", 1, "", kIoDwordReadDirect, Error(InFace(u8"读数据失败！", "Read failed."), U8_CAPTION_NOTE, kMainWindow),
     "QZ573mReadIoDword(0x3, 0xd310, out=-) = 0x0", true, {kIoDataKept, kNothing}},
    {"QZ573mWriteIoByte", 1, "", kIoByteWrite, kIoWriteFailed,
     "QZ573mWriteIoByte(0x3, 0xd310, 0x77) = 0x0", true, {kIoDataKept, kNothing}},
    {"QZ573mWriteIoWord", 1, "", kIoWordWrite, kIoWriteFailed,
     "QZ573mWriteIoWord(0x3, 0xd310, 0x77) = 0x0", true, {kIoDataKept, kNothing}},
    {"QZ573mWriteIoDword", 1, "", kIoDwordWrite, kIoWriteFailed,
     "QZ573mWriteIoDword(0x3, 0xd310, 0x77) = 0x0", true, {kIoDataKept, kNothing}},
    {"QZ573mReadConfig", 1, "", kConfigRead, kIoReadFailed,
     "QZ573mReadConfig(0x3, 0x40, out=-) = 0x0", true, {{kMainWindow, IDC_CFG_DATA, "77"}, kNothing}},
    {"QZ573mWriteConfig", 1, "", kConfigWrite, kIoWriteFailed,
     "QZ573mWriteConfig(0x3, 0x40, 0xa5) = 0x0", true, {{kMainWindow, IDC_CFG_DATA, "a5"}, kNothing}},
    {"QZ573mReadI2C", 1, "", kI2cRead, kIoReadFailed,
     "QZ573mReadI2C(0x3, 0x50, 0x41, out=-) = 0x0", true, {{kMainWindow, IDC_I2C_DATA, "77"}, kNothing}},
    {"QZ573mWriteI2C", 1, "", kI2cWrite, kIoWriteFailed,
     "QZ573mWriteI2C(0x3, 0x50, 0x41, 0xe) = 0x0", true, {{kMainWindow, IDC_I2C_DATA, "e"}, kNothing}},

    // The identity dialog: 32 reads at opening; a burn's 32 reads of the
    // cells as they were, its 33 writes (cell 0 made no image first, cells 1
    // to 1F, the mark last), then 32 reads back.
    {"QZ573mReadI2C", 1, "First", kIdentityOpen, Plain(kEepromReadFailed, U8_CAPTION_INFO, kIdentityDialog),
     "QZ573mReadI2C(0x3, 0x50, 0x0, out=-) = 0x0", true, {{kIdentityDialog, IDC_ID_VID, ""}, {kIdentityDialog, IDC_ID_SID, ""}}},
    {"QZ573mReadI2C", 16, "Middle", kIdentityOpen, Plain(kEepromReadFailed, U8_CAPTION_INFO, kIdentityDialog),
     "QZ573mReadI2C(0x3, 0x50, 0xf, out=-) = 0x0", true, {{kIdentityDialog, IDC_ID_VID, ""}, {kIdentityDialog, IDC_ID_SID, ""}}},
    {"QZ573mReadI2C", 32, "Last", kIdentityOpen, Plain(kEepromReadFailed, U8_CAPTION_INFO, kIdentityDialog),
     "QZ573mReadI2C(0x3, 0x50, 0x1f, out=-) = 0x0", true, {{kIdentityDialog, IDC_ID_VID, ""}, {kIdentityDialog, IDC_ID_SID, ""}}},
    {"QZ573mWriteI2C", 1, "First", kIdentityBurn, Plain(InFace(u8"写EEPROM失败,可能EEPROM损坏或没有连接", "EEPROM programming failed. The EEPROM may be damaged or not connected."), U8_CAPTION_INFO, kIdentityDialog),
     "QZ573mWriteI2C(0x3, 0x50, 0x0, 0xff) = 0x0", true, {{kIdentityDialog, IDC_ID_VID, "1A2B"}, {kIdentityDialog, IDC_ID_SID, "9A8B"}}},
    {"QZ573mWriteI2C", 16, "Middle", kIdentityBurn, Plain(InFace(u8"写EEPROM失败,可能EEPROM损坏或没有连接", "EEPROM programming failed. The EEPROM may be damaged or not connected."), U8_CAPTION_INFO, kIdentityDialog),
     "QZ573mWriteI2C(0x3, 0x50, 0xf, 0x9a) = 0x0", true, {{kIdentityDialog, IDC_ID_VID, "1A2B"}, {kIdentityDialog, IDC_ID_SID, "9A8B"}}},
    {"QZ573mWriteI2C", 32, "LastCell", kIdentityBurn, Plain(InFace(u8"写EEPROM失败,可能EEPROM损坏或没有连接", "EEPROM programming failed. The EEPROM may be damaged or not connected."), U8_CAPTION_INFO, kIdentityDialog),
     "QZ573mWriteI2C(0x3, 0x50, 0x1f, 0x0) = 0x0", true, {{kIdentityDialog, IDC_ID_VID, "1A2B"}, {kIdentityDialog, IDC_ID_SID, "9A8B"}}},
    {"QZ573mWriteI2C", 33, "TheMark", kIdentityBurn, Plain(InFace(u8"写EEPROM失败,可能EEPROM损坏或没有连接", "EEPROM programming failed. The EEPROM may be damaged or not connected."), U8_CAPTION_INFO, kIdentityDialog),
     "QZ573mWriteI2C(0x3, 0x50, 0x0, 0x78) = 0x0", true, {{kIdentityDialog, IDC_ID_VID, "1A2B"}, {kIdentityDialog, IDC_ID_SID, "9A8B"}}},
    {"QZ573mReadI2C", 80, "ReadBack", kIdentityBurn, Error(InFace(u8"读EEPROM失败,可能EEPROM损坏或没有连接", "EEPROM read failed. The EEPROM may be damaged or not connected."), U8_CAPTION_INFO, kIdentityDialog),
     "QZ573mReadI2C(0x3, 0x50, 0xf, out=-) = 0x0", true, {{kIdentityDialog, IDC_ID_VID, "1A2B"}, {kIdentityDialog, IDC_ID_SID, "9A8B"}}},

    // SPI: the setting is examined; a failed exchange shows through its answer.
    {"QZ573SetStream", 1, "", kSpiSet, Error(InFace(u8"设置SPI失败", "Applying the SPI settings failed."), U8_CAPTION_INFO, kMainWindow),
     "QZ573SetStream(0x3, 0x0) = 0x0", true, {kNothing, kNothing}},
    {"QZ573StreamSPI", 1, "", kSpiTest, Plain(InFace(u8"FLASH已经损坏,或者没有连接", "The flash is damaged or not connected."), U8_CAPTION_INFO, kMainWindow),
     "QZ573StreamSPI(0x3, 0x4, [90 00 00 00], 0x4, out=-) = 0x0", true, {kNothing, kNothing}},

    // The flash dialog: the dump's 256 chunk reads; the program's write and
    // the 256 reads of its verify; the erase and the unlock before it.
    {"QZ571mReadFlash", 1, "First", kFlashDump, Error(kFlashReadFailed, U8_CAPTION_INFO, kFlashDialog),
     "QZ571mReadFlash(0x3, 0x0, out=-, 0x100) = 0x0", true, {{kFlashDialog, IDC_FLASH_PATH, ""}, kNothing}},
    {"QZ571mReadFlash", 128, "Middle", kFlashDump, Error(kFlashReadFailed, U8_CAPTION_INFO, kFlashDialog),
     "QZ571mReadFlash(0x3, 0x7f00, out=-, 0x100) = 0x0", true, {{kFlashDialog, IDC_FLASH_PATH, ""}, kNothing}},
    {"QZ571mReadFlash", 256, "Last", kFlashDump, Error(kFlashReadFailed, U8_CAPTION_INFO, kFlashDialog),
     "QZ571mReadFlash(0x3, 0xff00, out=-, 0x100) = 0x0", true, {{kFlashDialog, IDC_FLASH_PATH, ""}, kNothing}},
    // A refused write is followed by the status register's read, which
    // finds the part unprotected: the write itself failed.
    {"QZ571mWriteFlash", 1, "", kFlashProgram, Error(InFace(u8"写FLASH失败", "Flash write failed."), U8_CAPTION_INFO, kFlashDialog),
     "QZ571mWriteFlash(0x3, 0x0, buf[65536], 0x10000) = 0x0", false, {kNothing, kNothing}},
    {"QZ571mReadFlash", 1, "VerifyFirst", kFlashProgram, Error(kFlashReadFailed, U8_CAPTION_INFO, kFlashDialog),
     "QZ571mReadFlash(0x3, 0x0, out=-, 0x100) = 0x0", true, {kNothing, kNothing}},
    {"QZ571mReadFlash", 128, "VerifyMiddle", kFlashProgram, Error(kFlashReadFailed, U8_CAPTION_INFO, kFlashDialog),
     "QZ571mReadFlash(0x3, 0x7f00, out=-, 0x100) = 0x0", true, {kNothing, kNothing}},
    {"QZ571mReadFlash", 256, "VerifyLast", kFlashProgram, Error(kFlashReadFailed, U8_CAPTION_INFO, kFlashDialog),
     "QZ571mReadFlash(0x3, 0xff00, out=-, 0x100) = 0x0", true, {kNothing, kNothing}},
    {"QZ571mEarseFlash", 1, "", kFlashErase, Error(InFace(u8"擦除FLASH失败", "Flash erase failed."), U8_CAPTION_INFO, kFlashDialog),
     "QZ571mEarseFlash(0x3, 0x0, 0x10000) = 0x0", true, {kNothing, kNothing}},
    // The unlock is not examined: the part stays protected, and the erase
    // that follows reports it.
    {"QZ571mLockFlash", 1, "", kFlashErase, Error(InFace(u8"擦除FLASH失败", "Flash erase failed."), U8_CAPTION_INFO, kFlashDialog),
     "QZ571mLockFlash(0x3, 0x0) = 0x0", false, {kNothing, kNothing}},

    // The interrupt test: the button's four calls and the routine's two,
    // none examined. A write that leaves GP0 low keeps the level interrupt
    // asserted, so the library calls the routine again.
    {"QZ573mReadIoByte", 1, "HighRead", kInterruptTest, kWarned,
     "QZ573mReadIoByte(0x3, 0xd3f1, out=-) = 0x0", false, {{kMainWindow, IDC_INT_COUNT, "1"}, kNothing}},
    {"QZ573mWriteIoByte", 1, "HighWrite", kInterruptTest, kWarned,
     "QZ573mWriteIoByte(0x3, 0xd3f1, 0x80) = 0x0", false, {{kMainWindow, IDC_INT_COUNT, "1"}, kNothing}},
    {"QZ573mReadIoByte", 2, "LowRead", kInterruptTest, kWarned,
     "QZ573mReadIoByte(0x3, 0xd3f1, out=-) = 0x0", false, {{kMainWindow, IDC_INT_COUNT, "1"}, kNothing}},
    {"QZ573mWriteIoByte", 2, "LowWrite", kInterruptTest, kWarned,
     "QZ573mWriteIoByte(0x3, 0xd3f1, 0x0) = 0x0", true, {{kMainWindow, IDC_INT_COUNT, ""}, kNothing}},
    {"QZ573mReadIoByte", 3, "RoutineRead", kInterruptTest, kWarned,
     "irq: QZ573mReadIoByte(0x3, 0xd3f1, out=-) = 0x0", false, {{kMainWindow, IDC_INT_COUNT, "1"}, kNothing}},
    {"QZ573mWriteIoByte", 3, "RoutineWrite", kInterruptTest, kWarned,
     "irq: QZ573mWriteIoByte(0x3, 0xd3f1, 0x80) = 0x0", false, {{kMainWindow, IDC_INT_COUNT, "2"}, kNothing}},
};

// ---- the board, its memories and the files ----

const std::string kTyped[] = {"1A2B", "3C4D", "05", "6E7F", "9A8B"};
const int kIdentityFields[] = {IDC_ID_VID, IDC_ID_DID, IDC_ID_RID, IDC_ID_SVID, IDC_ID_SID};

// The EEPROM before the case: an identity image, then a pattern.
std::string EepromSeed()
{
    std::string cells = BytesFromHex("78 00 00 00 34 12 78 56 09 00 00 10 bc 9a f0 de");
    for (size_t i = cells.size(); i < 256; ++i)
        cells += (char)((i * 7 + 3) & 0xFF);
    return cells;
}

// The image the burn writes from kTyped.
std::string BurnedImage()
{
    return BytesFromHex("78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a") + std::string(16, '\0');
}

const char kOldImage[] = "an older image";

std::string Hex(unsigned value)
{
    char text[16];
    snprintf(text, sizeof text, "%02X", value);
    return text;
}

class FaultSweep : public FlashDialogTest, public testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override
    {
        WriteFileBytes(EepromPath(), EepromSeed());
        SetFlashState(FlashPattern(), 3);
        if (GetParam().command == kFlashDump)
            WriteFileBytes(Path("old.bin"), kOldImage);
        if (GetParam().command == kFlashProgram)
            WriteFileBytes(Path("image.bin"), FlashPattern());
    }

    std::string EepromPath() { return StateDir() + "\\chip3-eeprom.bin"; }

    HWND Window(Owner owner)
    {
        switch (owner) {
        case kIdentityDialog: return g_hIdentityDlg;
        case kFlashDialog: return flash;
        default: return main;
        }
    }

    void ExpectBoxOf(const char *text, const char *caption, MessageBoxInfo::Icon icon, HWND owner)
    {
        CheckBox(ui.ExpectBox(), {text, caption, icon}, owner);
        ui.ExpectNoBox();
    }

    // Waits until every interrupt due has been delivered and counted.
    void SettleInterrupts()
    {
        SimTestApi sim = LoadSimTestApi();
        ASSERT_TRUE(sim.waitIdle) << "QZ573DLL.DLL is not the simulator";
        EXPECT_TRUE(sim.waitIdle(20000)) << "the interrupt thread did not come to rest";
        ui.Sync();
    }

    HWND OpenIdentityDialog()
    {
        ui.Click(main, IDC_IDENTITY);
        HWND dialog = ui.WaitForDialog(g_hIdentityDlg);
        EXPECT_TRUE(dialog) << "the identity dialog did not come up";
        return dialog;
    }

    void ExitDialog(HWND dialog, int exitButton)
    {
        ui.Click(dialog, exitButton);
        EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(dialog); })) << "the dialog is still up";
        ui.Sync();
    }

    // "读FLASH" onto old.bin: the save dialog answered, the prompt agreed to.
    void DumpOverOldImage()
    {
        HWND dialog = PressForFileDialog(IDC_FLASH_READ);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(ChooseFileName(dialog, Path("old.bin")));
        ui.Sync();
        EXPECT_NE(AnswerFileDialogBox(dialog, IDYES).text, "") << "no overwrite prompt";
        ui.Sync();
    }

    // Everything up to the press that meets the fault.
    void Prepare(Command command)
    {
        Start("[board]\nchips = 0, 3\nstate_dir = " + StateDir() + "\n[faults]\n" +
              GetParam().function + " = " + std::to_string(GetParam().call) + "\n");
        if (command == kOpen || command == kExit)
            return;
        Open(3);
        if (IsIoCommand(command)) {
            IoInput in = IoInputOf(command);
            ui.Click(main, in.width);
            ui.Click(main, in.direction);
            ui.Click(main, in.addressing);
            Retype(ui, main, IDC_IO_ADDR, in.address);
            Retype(ui, main, IDC_IO_DATA, in.data);
        }
        switch (command) {
        case kConfigRead:
        case kConfigWrite:
            ui.Click(main, command == kConfigRead ? IDC_CFG_READ : IDC_CFG_WRITE);
            Retype(ui, main, IDC_CFG_ADDR, "40");
            Retype(ui, main, IDC_CFG_DATA, command == kConfigRead ? "77" : "a5");
            break;
        case kI2cRead:
        case kI2cWrite:
            ui.Click(main, command == kI2cRead ? IDC_I2C_READ : IDC_I2C_WRITE);
            Retype(ui, main, IDC_I2C_ADDR, "41");
            Retype(ui, main, IDC_I2C_DATA, command == kI2cRead ? "77" : "e");
            break;
        case kIdentityBurn: {
            HWND dialog = OpenIdentityDialog();
            ASSERT_TRUE(dialog);
            for (int i = 0; i < 5; ++i)
                Retype(ui, dialog, kIdentityFields[i], kTyped[i]);
            break;
        }
        case kFlashDump:
        case kFlashErase:
            ASSERT_TRUE(OpenFlashDialog());
            break;
        case kFlashProgram:
            ASSERT_TRUE(OpenFlashDialog());
            ui.Click(flash, IDC_FLASH_ERASE);
            ExpectBoxOf(InFace(u8"擦除FLASH成功", "Flash erased."), U8_CAPTION_INFO, MessageBoxInfo::kNone, flash);
            ui.Paste(flash, IDC_FLASH_PATH, Path("image.bin"));
            break;
        default:
            break;
        }
    }

    // The press that meets the fault, with whatever dialog it asks for.
    void Press(Command command)
    {
        switch (command) {
        case kOpen:
            ui.SelectDevice(3);
            ui.Click(main, IDC_OPEN_DEVICE);
            break;
        case kClose: ui.Click(main, IDC_CLOSE_DEVICE); break;
        case kExit: ui.Click(main, IDC_EXIT); break;
        case kConfigRead:
        case kConfigWrite: ui.Click(main, IDC_CFG_GO); break;
        case kI2cRead:
        case kI2cWrite: ui.Click(main, IDC_I2C_GO); break;
        case kIdentityOpen: ui.Click(main, IDC_IDENTITY); break;
        case kIdentityBurn: ui.Click(g_hIdentityDlg, IDC_ID_BURN); break;
        case kSpiSet: ui.Click(main, IDC_SPI_SET); break;
        case kSpiTest: ui.Click(main, IDC_SPI_TEST); break;
        case kFlashDump: DumpOverOldImage(); break;
        case kFlashProgram: ui.Click(flash, IDC_FLASH_WRITE); break;
        case kFlashErase: ui.Click(flash, IDC_FLASH_ERASE); break;
        case kInterruptTest: ui.Click(main, IDC_INT_TEST); break;
        default: ui.Click(main, IDC_IO_GO); break;  // the I/O commands
        }
    }

    // What follows the box before the command is over.
    void Settle(Command command)
    {
        if (command == kIdentityOpen) {
            EXPECT_TRUE(ui.WaitForDialog(g_hIdentityDlg)) << "the dialog did not come up after its box";
        }
        if (command == kInterruptTest)
            SettleInterrupts();
        if (command == kExit) {
            EXPECT_EQ(ui.WaitForEnd(), 1) << "the exit code";
        }
    }

    // The case's failing call is the one the library saw; when the command
    // stops there, nothing follows it.
    void ExpectFailedCall(const FaultCase &c, const std::vector<std::string> &calls)
    {
        std::vector<std::string> ofFunction = TraceCalls(c.function);
        ASSERT_GE(ofFunction.size(), (size_t)c.call) << "the failing call was never made";
        EXPECT_EQ(ofFunction[c.call - 1], c.failed) << "call " << c.call << " of " << c.function;
        ASSERT_FALSE(calls.empty());
        if (c.last)
            EXPECT_EQ(calls.back(), c.failed) << "a library call followed the failure";
        else
            EXPECT_NE(std::find(calls.begin(), calls.end(), c.failed), calls.end());
    }

    // The memories and files, as the failure leaves them: only a burn
    // stopped part way has changed the EEPROM (the cells before the
    // failing one), only a program whose write went through has changed
    // the flash; every file beside the test is as it was.
    void ExpectUnharmed(const FaultCase &c)
    {
        std::string eeprom = EepromSeed();
        if (c.command == kIdentityBurn) {
            // The writes that went through: cell 0 without the mark, cells
            // 1 on, the mark; a read-back fails after all 33.
            size_t done = std::string(c.function) == "QZ573mWriteI2C" ? (size_t)c.call - 1 : 33;
            std::string image = BurnedImage();
            if (done >= 1)
                eeprom[0] = '\xFF';
            for (size_t cell = 1; cell < 32 && cell < done; ++cell)
                eeprom[cell] = image[cell];
            if (done == 33)
                eeprom[0] = image[0];
        }
        EXPECT_EQ(HexBytes(ReadFileBytes(EepromPath())), HexBytes(eeprom)) << "the EEPROM";

        std::string flashBytes = FlashPattern();  // programmed again, when the write went through
        if (c.command == kFlashProgram && std::string(c.function) == "QZ571mWriteFlash")
            flashBytes = ErasedFlash();
        EXPECT_TRUE(SameBytes(FlashState(3), flashBytes)) << "the flash";

        std::vector<std::string> more;
        if (c.command == kFlashDump) {
            EXPECT_EQ(ReadFileBytes(Path("old.bin")), kOldImage);
            more.push_back("old.bin");
        }
        if (c.command == kFlashProgram) {
            EXPECT_TRUE(SameBytes(ReadFileBytes(Path("image.bin")), FlashPattern()));
            more.push_back("image.bin");
        }
        EXPECT_EQ(NamesIn(TestDir()), TestFolderWith(more)) << "the files beside the test";
    }

    // The pulse counted once more than `before` interrupts.
    void PulseCounts(int before)
    {
        ui.Click(main, IDC_INT_TEST);
        ExpectBoxOf(kWarning, U8_CAPTION_INFO, MessageBoxInfo::kNone, main);
        SettleInterrupts();
        EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), std::to_string(before + 1));
    }

    // The next command, once the fault has passed, works.
    void ExpectNextWorks(Command command)
    {
        if (IsIoCommand(command)) {
            IoInput in = IoInputOf(command);
            ui.Click(main, IDC_IO_GO);
            if (in.shownAfterRead) {
                ui.ExpectNoBox();
                EXPECT_EQ(ui.Text(main, IDC_IO_DATA), in.shownAfterRead);
            } else {
                ExpectBoxOf(InFace(u8"写数据成功!", "Write succeeded."), U8_CAPTION_NOTE, MessageBoxInfo::kNone, main);
            }
            return;
        }
        switch (command) {
        case kOpen:
        case kClose:
            // Closed (when it is open) and opened again, the chip is whole.
            if (ui.Enabled(main, IDC_CLOSE_DEVICE))
                ui.Click(main, IDC_CLOSE_DEVICE);
            Open(3);
            EXPECT_EQ(ui.Text(main, IDC_STATUS), kOpened);
            EXPECT_EQ(ui.Text(main, IDC_DLL_VERSION), "1a");
            EXPECT_EQ(ui.Text(main, IDC_DRIVER_VERSION), "20");
            EXPECT_EQ(ui.Text(main, IDC_IRQ_LINE), "08");
            EXPECT_EQ(ui.Text(main, IDC_IO_BASE), "D300");
            PulseCounts(0);
            break;
        case kExit:
            break;  // the program has ended, with its normal exit code
        case kConfigRead:
            ui.Click(main, IDC_CFG_GO);
            ui.ExpectNoBox();
            EXPECT_EQ(ui.Text(main, IDC_CFG_DATA), "00");
            break;
        case kConfigWrite:
        case kI2cWrite:
            ui.Click(main, command == kConfigWrite ? IDC_CFG_GO : IDC_I2C_GO);
            ExpectBoxOf(InFace(u8"写数据成功!", "Write succeeded."), U8_CAPTION_NOTE, MessageBoxInfo::kNone, main);
            if (command == kI2cWrite) {
                EXPECT_EQ((unsigned char)ReadFileBytes(EepromPath())[0x41], 0x0E);
            }
            break;
        case kI2cRead:
            ui.Click(main, IDC_I2C_GO);
            ui.ExpectNoBox();
            EXPECT_EQ(ui.Text(main, IDC_I2C_DATA), Hex((unsigned char)EepromSeed()[0x41]));
            break;
        case kIdentityOpen: {
            ExitDialog(g_hIdentityDlg, IDC_ID_EXIT);
            HWND dialog = OpenIdentityDialog();
            ASSERT_TRUE(dialog);
            ui.ExpectNoBox();
            const char *shown[] = {"1234", "5678", "09", "9ABC", "DEF0"};
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(ui.Text(dialog, kIdentityFields[i]), shown[i]);
            break;
        }
        case kIdentityBurn:
            ui.Click(g_hIdentityDlg, IDC_ID_BURN);
            ExpectBoxOf(InFace(u8"写EEPROM完成", "EEPROM programmed."), U8_CAPTION_INFO, MessageBoxInfo::kNone, g_hIdentityDlg);
            EXPECT_EQ(HexBytes(ReadFileBytes(EepromPath())),
                      HexBytes(BurnedImage() + EepromSeed().substr(32)));
            break;
        case kSpiSet:
            ui.Click(main, IDC_SPI_SET);
            ExpectBoxOf(InFace(u8"设置SPI成功", "SPI settings applied."), U8_CAPTION_INFO, MessageBoxInfo::kNone, main);
            break;
        case kSpiTest:
            ASSERT_TRUE(OpenFlashDialog());
            ExitDialog(flash, IDC_FLASH_EXIT);
            EXPECT_TRUE(ui.Enabled(main, IDC_SPI_TEST));
            break;
        case kFlashDump:
            DumpOverOldImage();
            ExpectBoxOf(InFace(u8"读FLASH成功", "Flash saved to the file."), U8_CAPTION_INFO, MessageBoxInfo::kNone, flash);
            EXPECT_TRUE(SameBytes(ReadFileBytes(Path("old.bin")), FlashPattern()));
            break;
        case kFlashProgram:
            ui.Click(flash, IDC_FLASH_WRITE);
            ExpectBoxOf(InFace(u8"写FLASH完成", "Flash written."), U8_CAPTION_INFO, MessageBoxInfo::kNone, flash);
            EXPECT_TRUE(SameBytes(FlashState(3), FlashPattern()));
            break;
        case kFlashErase:
            ui.Click(flash, IDC_FLASH_ERASE);
            ExpectBoxOf(InFace(u8"擦除FLASH成功", "Flash erased."), U8_CAPTION_INFO, MessageBoxInfo::kNone, flash);
            EXPECT_TRUE(SameBytes(FlashState(3), ErasedFlash()));
            break;
        case kInterruptTest: {
            std::string count = ui.Text(main, IDC_INT_COUNT);
            PulseCounts(count.empty() ? 0 : std::stoi(count));
            break;
        }
        default:
            break;
        }
    }
};

TEST_P(FaultSweep, IsReportedAndTheProgramKeepsWorking)
{
    const FaultCase &c = GetParam();
    Prepare(c.command);
    if (HasFatalFailure())
        return;
    size_t mark = TraceLines().size();
    Press(c.command);
    if (HasFatalFailure())
        return;
    if (c.box.text)
        CheckBox(ui.ExpectBox(), {c.box.text, c.box.caption, c.box.icon}, Window(c.box.owner));
    Settle(c.command);
    ui.ExpectNoBox();

    ExpectFailedCall(c, TraceLinesSince(mark));
    for (const Field &field : c.fields) {
        if (!field.id)
            continue;
        EXPECT_EQ(ui.Text(Window(field.window), field.id), field.text) << "field " << field.id;
    }
    ExpectUnharmed(c);

    ExpectNextWorks(c.command);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCall, FaultSweep, testing::ValuesIn(kCases),
    [](const testing::TestParamInfo<FaultCase> &info) {
        const FaultCase &c = info.param;
        std::string name = std::string(kCommandNames[c.command]) + "_" + c.function;
        if (*c.label)
            name += std::string("_") + c.label;
        return name;
    });

}  // namespace
