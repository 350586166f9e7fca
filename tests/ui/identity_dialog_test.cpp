// IDD_IDENTITY through the real dialogs on the simulated board: the template,
// the image written into cells 0x00 to 0x1F (seen in the board's state
// file and the trace) and shown again at the next opening, the failures,
// and how the dialog lives beside the main window.
#include <array>
#include <string>
#include <vector>

#include "ui/window_state.h"
#include "dialog_window_check.h"
#include "eeprom_state.h"
#include "face_text.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

// Fill and Shown pair this array with Fields by index, so both must keep the order VID, DID, RID,
// SVID, SID; a swap here would type one identifier into another's field.
const int kFields[] = {IDC_ID_VID, IDC_ID_DID, IDC_ID_RID, IDC_ID_SVID, IDC_ID_SID};
using Fields = std::array<std::string, 5>;  // VID, DID, RID, SVID, SID

const char *ReadFailed()
{
    return InFace(u8"读EEPROM失败,可能EEPROM损坏或没有连接",
                  "EEPROM read failed. The EEPROM may be damaged or not connected.");
}
const char *WriteFailed()
{
    return InFace(u8"写EEPROM失败,可能EEPROM损坏或没有连接",
                  "EEPROM programming failed. The EEPROM may be damaged or not connected.");
}
const char *Written() { return InFace(u8"写EEPROM完成", "EEPROM programmed."); }

std::string Joined(const Fields &fields)
{
    std::string text;
    for (const std::string &field : fields)
        text += "[" + field + "]";
    return text;
}

// The usual path is StartOnChip3, OpenDialog, Fill, Burn, ExitDialog. A test that needs certain
// cells writes them before StartOnChip3, and one that counts the calls of a single step notes the
// length of the trace before it.
class IdentityTest : public MainWindowTest {
protected:
    // Chip 3, so that a hard-wired device number 0 shows in the trace.
    void StartOnChip3(const std::string &boardKeys = "", const std::string &sections = "")
    {
        Start(EepromBoard(boardKeys, sections));
        Open(3);
    }

    // Presses IDC_IDENTITY and waits for the dialog.
    HWND OpenDialog()
    {
        ui.Click(main, IDC_IDENTITY);
        HWND dialog = ui.WaitForDialog(g_hIdentityDlg);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failure is only
        // recorded here and the null handle goes back; callers assert on it before they use it.
        EXPECT_TRUE(dialog) << "the identity dialog did not come up";
        return dialog;
    }

    void WaitGone(HWND dialog)
    {
        EXPECT_TRUE(UiSession::WaitFor([&] { return !IsWindow(dialog); })) << "the dialog is still up";
        ui.Sync();
    }

    void ExitDialog(HWND dialog)
    {
        ui.Click(dialog, IDC_ID_EXIT);
        WaitGone(dialog);
        ui.ExpectNoBox();
    }

    void Fill(HWND dialog, const Fields &typed)
    {
        for (size_t i = 0; i < typed.size(); ++i) {
            ui.Paste(dialog, kFields[i], "");
            ui.Type(dialog, kFields[i], typed[i]);
        }
    }

    Fields Shown(HWND dialog)
    {
        Fields shown;
        for (size_t i = 0; i < shown.size(); ++i)
            shown[i] = ui.Text(dialog, kFields[i]);
        return shown;
    }

    void ExpectShown(HWND dialog, const Fields &expected)
    {
        Fields shown = Shown(dialog);
        EXPECT_EQ(shown, expected) << "expected " << Joined(expected) << "\n     got " << Joined(shown);
    }

    void Burn(HWND dialog)
    {
        ui.Click(dialog, IDC_ID_BURN);
        CheckBox(ui.ExpectBox(), {Written(), U8_CAPTION_INFO, MessageBoxInfo::kNone}, dialog);
        ui.ExpectNoBox();
    }

    // Cells 0x00 to 0x1F as the board holds them.
    static std::string Image() { return HexBytes(ReadEeprom(3).substr(0, 32)); }

    // The trace lines of `function` since line `from`.
    static std::vector<std::string> CallsSince(size_t from, const std::string &function)
    {
        // Pass the trace length taken before a step as from to see the calls made since then. The
        // rfind with position 0 matches at the start of the line alone, and a from past the end
        // gives an empty list.
        std::vector<std::string> lines = TraceLines(), calls;
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(function, 0) == 0)
                calls.push_back(lines[i]);
        return calls;
    }
};

// ---- the template ----

enum Kind { PUSH, LABEL, EDIT };

// Labels carry id -1 and edit fields a null text, as their content comes from the EEPROM. Place
// and size are in dialog units, which depend on the dialog's font and are turned into pixels in
// the test.
struct ControlRow {
    int id;
    Kind kind;
    const char *text;
    int x, y, width, height;
};

// One table a face: the same controls in the same order, each face's
// texts laid out for its font.
const ControlRow kChineseControls[] = {
    {IDC_ID_BURN, PUSH, u8"烧写EEPROM", 279, 67, 59, 15},
    {IDC_ID_EXIT, PUSH, u8"退出", 279, 84, 59, 15},
    {-1, LABEL, u8"VID(厂商标识 : Vendor ID)", 17, 14, 105, 9},
    {IDC_ID_VID, EDIT, nullptr, 194, 14, 55, 13},
    {-1, LABEL, u8"DID(设备标识: Device ID)", 17, 31, 101, 11},
    {IDC_ID_DID, EDIT, nullptr, 194, 32, 55, 13},
    {-1, LABEL, u8"RID(芯片版本 : Revision ID)", 17, 50, 110, 10},
    {IDC_ID_RID, EDIT, nullptr, 194, 50, 55, 13},
    {-1, LABEL, u8"SVID(子系统厂商标识 : Subsystem Vendor ID)", 17, 68, 174, 10},
    {IDC_ID_SVID, EDIT, nullptr, 194, 68, 55, 13},
    {-1, LABEL, u8"SID(子系统标识 : Subsystem ID)", 17, 86, 130, 10},
    {IDC_ID_SID, EDIT, nullptr, 194, 86, 55, 13},
    {-1, LABEL, "HEX", 253, 17, 16, 12},
    {-1, LABEL, "HEX", 253, 34, 16, 12},
    {-1, LABEL, "HEX", 253, 53, 16, 12},
    {-1, LABEL, "HEX", 253, 70, 16, 12},
    {-1, LABEL, "HEX", 253, 88, 16, 12},
};
// Each identifier's label stands right before its edit field, because Windows sends a static
// control's mnemonic on to the next control that can take the focus. The letters must differ
// within the dialog: SID uses I, as S is taken by SVID and D by DID.
const ControlRow kEnglishControls[] = {
    {IDC_ID_BURN, PUSH, "&Program EEPROM", 262, 67, 90, 15},
    {IDC_ID_EXIT, PUSH, "&Close", 262, 84, 90, 15},
    {-1, LABEL, "&VID (Vendor ID)", 12, 16, 150, 9},
    {IDC_ID_VID, EDIT, nullptr, 165, 14, 55, 13},
    {-1, LABEL, "&DID (Device ID)", 12, 34, 150, 9},
    {IDC_ID_DID, EDIT, nullptr, 165, 32, 55, 13},
    {-1, LABEL, "&RID (Revision ID)", 12, 52, 150, 9},
    {IDC_ID_RID, EDIT, nullptr, 165, 50, 55, 13},
    {-1, LABEL, "&SVID (Subsystem Vendor ID)", 12, 70, 150, 9},
    {IDC_ID_SVID, EDIT, nullptr, 165, 68, 55, 13},
    {-1, LABEL, "S&ID (Subsystem ID)", 12, 88, 150, 9},
    {IDC_ID_SID, EDIT, nullptr, 165, 86, 55, 13},
    {-1, LABEL, "HEX", 224, 16, 30, 9},
    {-1, LABEL, "HEX", 224, 34, 30, 9},
    {-1, LABEL, "HEX", 224, 52, 30, 9},
    {-1, LABEL, "HEX", 224, 70, 30, 9},
    {-1, LABEL, "HEX", 224, 88, 30, 9},
};
// The test compares the child count with the Chinese table and then indexes whichever table the
// face selects, so a shorter English table would be read past its end.
static_assert(std::size(kChineseControls) == std::size(kEnglishControls), "the same controls in both faces");

TEST_F(IdentityTest, TheWindowAsDesigned)
{
    StartOnChip3();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    if (EnglishFace())
        CheckDialogWindow(dialog, {"Program identity", 362, 110, 150, 150, false});
    else
        CheckDialogWindow(dialog, {u8"在线烧写", 351, 110, 150, 150, false});
    const ControlRow *controls = EnglishFace() ? kEnglishControls : kChineseControls;

    std::vector<HWND> children;
    // GetWindow walks the children in Z order, which for a dialog's controls is the order of the
    // template, so child i can be held against row i.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    ASSERT_EQ(children.size(), std::size(kChineseControls));
    for (size_t i = 0; i < children.size(); ++i) {
        const ControlRow &row = controls[i];
        HWND control = children[i];
        LONG controlStyle = GetWindowLongA(control, GWL_STYLE);
        SCOPED_TRACE(testing::Message() << "control #" << i + 1 << " (id " << row.id << ")");
        EXPECT_EQ(GetDlgCtrlID(control), row.id);
        if (row.kind != EDIT) {  // the fields show what was read at opening
            EXPECT_EQ(WindowTextUtf8(control), row.text);
        }
        EXPECT_TRUE(controlStyle & WS_VISIBLE);
        EXPECT_FALSE(controlStyle & WS_DISABLED);
        EXPECT_EQ((controlStyle & WS_TABSTOP) != 0, row.kind != LABEL) << "tab order = template order";
        switch (row.kind) {
        case PUSH:
            EXPECT_EQ(ClassName(control), "Button");
            // The button type is a number in the low bits and BS_PUSHBUTTON is 0, so it has to be
            // masked out and compared; testing it as a flag could never succeed. The same goes for
            // SS_LEFT below.
            EXPECT_EQ(controlStyle & BS_TYPEMASK, BS_PUSHBUTTON) << "no default push button";
            EXPECT_TRUE(controlStyle & BS_FLAT);
            break;
        case LABEL:
            EXPECT_EQ(ClassName(control), "Static");
            EXPECT_EQ(controlStyle & SS_TYPEMASK, SS_LEFT);
            break;
        case EDIT:
            EXPECT_EQ(ClassName(control), "Edit");
            EXPECT_FALSE(controlStyle & ES_MULTILINE);
            EXPECT_TRUE(controlStyle & ES_AUTOHSCROLL);
            EXPECT_TRUE((controlStyle & WS_BORDER) || (GetWindowLongA(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE));
            break;
        }
        // The right and bottom members hold width and height here, not edges. MapDialogRect scales
        // each member by itself, x values by a quarter of the horizontal base unit and y values by
        // an eighth of the vertical: a width of 16 at a base unit of 6 becomes 24 pixels.
        RECT place = {row.x, row.y, row.width, row.height};
        MapDialogRect(dialog, &place);
        RECT got;
        GetWindowRect(control, &got);
        // GetWindowRect answers in screen coordinates and the template counts from the dialog's
        // client area. A RECT is two POINTs in a row, hence the cast and the 2.
        MapWindowPoints(nullptr, dialog, (POINT *)&got, 2);
        EXPECT_EQ(got.left, place.left);
        EXPECT_EQ(got.top, place.top);
        EXPECT_EQ(got.right - got.left, place.right);
        EXPECT_EQ(got.bottom - got.top, place.bottom);
    }
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(WindowTextUtf8(dialog)), "") << "the caption";
        for (HWND control : children)
            EXPECT_EQ(FirstCjk(WindowTextUtf8(control)), "") << "control id " << GetDlgCtrlID(control);
    }
    // The low word is the default id, the high word a flag. As no control has that id, Enter has
    // no button to press by itself, which matters to EnterInAFieldDoesNotCloseTheDialog.
    LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    EXPECT_EQ(GetDlgItem(dialog, LOWORD(defaultId)), nullptr) << "the default id names no button";

    HWND burn = GetDlgItem(dialog, IDC_ID_BURN);
    EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), burn) << "the first tab stop";
    // Test programs running side by side take the activation from one
    // another; while the dialog has it, the focus is on its first tab stop.
    GUITHREADINFO thread = {};
    // GetGUIThreadInfo fails unless cbSize is set. After a failure the zeroed structure would
    // leave hwndActive null, and the focus check would be skipped unnoticed.
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(ui.ThreadId(), &thread);
    if (thread.hwndActive == dialog) {
        EXPECT_EQ(thread.hwndFocus, burn) << "the first tab stop has the focus";
    }
    ExitDialog(dialog);
}

TEST_F(IdentityTest, FieldsTakeOnlyHexDigitsUpToTheirLength)
{
    StartOnChip3();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    // Anything but a hex digit is dropped and the rest is cut to the field's length with its case
    // kept: 1g2:3Z45 leaves 12345 and shows 1234, x1F2 leaves 1F2 and shows 1F in the two-digit
    // RID.
    Fill(dialog, {"1g2:3Z45", "abcdef", "x1F2", "FfFfF", "-7 8"});
    ExpectShown(dialog, {"1234", "abcd", "1F", "FfFf", "78"});
    ExitDialog(dialog);
}

// ---- reading at opening ----

struct ShownCase {
    const char *name;
    std::string cells;  // from cell 0x00, the rest as shipped
    Fields shown;
};

class IdentityReadTest : public IdentityTest, public testing::WithParamInterface<ShownCase> {};

TEST_P(IdentityReadTest, OpeningShowsEachIdentifierHighByteFirst)
{
    WriteEeprom(3, GetParam().cells);
    StartOnChip3();
    size_t from = TraceLines().size();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    ui.ExpectNoBox();
    ExpectShown(dialog, GetParam().shown);

    // 32 reads of cells 0x00 to 0x1F in order, nothing written.
    std::vector<std::string> reads = CallsSince(from, "QZ573mReadI2C");
    ASSERT_EQ(reads.size(), 32u);
    std::string cells = ReadEeprom(3);
    for (int cell = 0; cell < 32; ++cell) {
        char line[80];
        // The cast matters: a plain char holding 0xFF may be negative and would print as
        // 0xffffffff.
        snprintf(line, sizeof line, "QZ573mReadI2C(0x3, 0x50, 0x%x, out=0x%x) = 0x1", cell,
                 (unsigned char)cells[cell]);
        EXPECT_EQ(reads[cell], line);
    }
    EXPECT_TRUE(CallsSince(from, "QZ573mWriteI2C").empty());
    ExitDialog(dialog);
}

// Each cell holds its own address, so a shown value names the cells it came from: VID 0504 is cell
// 5 before cell 4, SID 0F0E is cell 0x0F before 0x0E.
std::string Counting()
{
    std::string cells;
    for (int i = 0; i < 32; ++i)
        cells += (char)i;
    return cells;
}

INSTANTIATE_TEST_SUITE_P(
    Eeproms, IdentityReadTest,
    testing::Values(ShownCase{"AllFF", "", {"FFFF", "FFFF", "FF", "FFFF", "FFFF"}},
                    // Byte 0 is not 0x78: shown all the same.
                    ShownCase{"Counting", Counting(), {"0504", "0706", "08", "0D0C", "0F0E"}}),
    [](const testing::TestParamInfo<ShownCase> &info) { return std::string(info.param.name); });

// ---- burning and reading back ----

struct ImageCase {
    const char *what;
    Fields typed;
    const char *image;  // cells 0x00 to 0x0F; 0x10 to 0x1F are 00
    Fields shown;       // at the next opening
};

TEST_F(IdentityTest, BurnWritesTheImageAndTheNextOpeningShowsIt)
{
    // Typed numbers are filled up with zeros on the left and stored low byte first: abc becomes
    // 0ABC, so cell 4 gets bc and cell 5 gets 0a. Cells 4 and 5 hold VID, 6 and 7 DID, 8 RID, 0x0C
    // and 0x0D SVID, 0x0E and 0x0F SID; the 78 in cell 0 and the 10 in cell 0x0B are the same
    // whatever is typed.
    const ImageCase cases[] = {
        {"high byte first", {"1A2B", "3C4D", "05", "6E7F", "9A8B"},
         "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a", {"1A2B", "3C4D", "05", "6E7F", "9A8B"}},
        {"lower case", {"abcd", "ef01", "fe", "1", ""},
         "78 00 00 00 cd ab 01 ef fe 00 00 10 01 00 00 00", {"ABCD", "EF01", "FE", "0001", "0000"}},
        {"short numbers", {"abc", "12", "7", "fff", "8"},
         "78 00 00 00 bc 0a 12 00 07 00 00 10 ff 0f 08 00", {"0ABC", "0012", "07", "0FFF", "0008"}},
        {"all empty", {"", "", "", "", ""},
         "78 00 00 00 00 00 00 00 00 00 00 10 00 00 00 00", {"0000", "0000", "00", "0000", "0000"}},
    };
    // The board's write cycle (5 ms) is in force: the pause after each byte
    // is what lets the next one through.
    StartOnChip3();
    const std::string zeros = " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    // All cases share one board, so each burn has to replace the image of the one before; the last
    // case shows that empty fields write zeros over old numbers instead of leaving them.
    for (const ImageCase &c : cases) {
        SCOPED_TRACE(c.what);
        HWND dialog = OpenDialog();
        ASSERT_TRUE(dialog);
        Fill(dialog, c.typed);
        size_t from = TraceLines().size();
        Burn(dialog);
        EXPECT_EQ(Image(), std::string(c.image) + zeros);
        EXPECT_EQ(HexBytes(ReadEeprom(3).substr(32, 4)), "ff ff ff ff") << "cells past 0x1F untouched";

        // The 32 cells are read, cell 0 then loses the mark, cells 1 to 1F
        // follow, the mark comes last; then all 32 cells are read back.
        std::vector<std::string> writes = CallsSince(from, "QZ573mWriteI2C");
        ASSERT_EQ(writes.size(), 33u);
        std::string image = BytesFromHex(std::string(c.image) + zeros);
        EXPECT_EQ(writes[0], "QZ573mWriteI2C(0x3, 0x50, 0x0, 0xff) = 0x1");
        // The index is the write's place in the burn and the cell's address at once, since write 0
        // is the mark's removal in cell 0. That makes 1 + 31 + 1 = 33 writes.
        for (int cell = 1; cell < 32; ++cell) {
            char line[80];
            snprintf(line, sizeof line, "QZ573mWriteI2C(0x3, 0x50, 0x%x, 0x%x) = 0x1", cell,
                     (unsigned char)image[cell]);
            EXPECT_EQ(writes[cell], line);
        }
        EXPECT_EQ(writes[32], "QZ573mWriteI2C(0x3, 0x50, 0x0, 0x78) = 0x1");
        std::vector<std::string> reads = CallsSince(from, "QZ573mReadI2C");
        ASSERT_EQ(reads.size(), 64u) << "the cells are read before, and the image is read back";
        EXPECT_EQ(reads[63], "QZ573mReadI2C(0x3, 0x50, 0x1f, out=0x0) = 0x1");
        // Counted from the press, entries 0 to 31 are the first reads, 32 to 64 the 33 writes and
        // 65 to 96 the read-back, so 31 must be a read of cell 0x1F and 65 one of cell 0.
        EXPECT_EQ(TraceLines()[from + 31].rfind("QZ573mReadI2C(0x3, 0x50, 0x1f,", 0), 0u)
            << "the reads before come before the writes";
        EXPECT_EQ(TraceLines()[from + 32 + 33].rfind("QZ573mReadI2C(0x3, 0x50, 0x0,", 0), 0u)
            << "the read-back comes after the writes";
        // A burn leaves the typed text alone; only the next opening shows the full form, so 1
        // stays 1 here and is 0001 below.
        ExpectShown(dialog, c.typed);
        ExitDialog(dialog);

        dialog = OpenDialog();
        ASSERT_TRUE(dialog);
        ExpectShown(dialog, c.shown);
        ExitDialog(dialog);
    }
}

TEST_F(IdentityTest, ALongWriteCycleStillTakesAll32Bytes)
{
    // Three times the 5 ms of the test above. A program that went on after a fixed pause fitting 5
    // ms would meet a part still busy, and a write would fail.
    StartOnChip3("eeprom_write_ms = 15\n");
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    Fill(dialog, {"1A2B", "3C4D", "05", "6E7F", "9A8B"});
    Burn(dialog);
    std::vector<std::string> writes = TraceCalls("QZ573mWriteI2C");
    ASSERT_EQ(writes.size(), 33u);
    for (const std::string &line : writes)
        EXPECT_EQ(line.substr(line.size() - 5), "= 0x1") << line;
    EXPECT_EQ(Image(), "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a"
                       " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    ExitDialog(dialog);
}

// ---- failures ----

// A burn that stops at a failing write leaves no image the chip would load
// (cell 0 lost the mark first), says so in the same words whatever the
// cell, and the next press burns all 33 writes again.
struct FailedWriteCase {
    const char *name;
    int failingWrite;  // 1-based, of the burn's 33
    const char *image;  // cells 0x00 to 0x1F afterwards
};

// Every identifier byte differs from the one the test burns over it, so the image afterwards shows
// how far the burn came.
const char kOldImage[] = "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a"
                         " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// Write 1 takes the mark out of cell 0, writes 2 to 32 fill cells 1 to 0x1F and write 33 puts the
// mark back, so write n from 2 to 32 goes to cell n - 1. When write 6 fails, cell 4 already has
// the new cd and cell 5 keeps the old 1a. Writes 32 and 33 leave the same image, as cell 0x1F is
// 00 before and after.
const FailedWriteCase kFailedWrites[] = {
    {"TheMarksRemoval", 1, kOldImage},
    {"AMiddleCell", 6,
     "ff 00 00 00 cd 1a 4d 3c 05 00 00 10 7f 6e 8b 9a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    {"TheLastCell", 32,
     "ff 00 00 00 cd ab 01 ef fe 00 00 10 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    {"TheMarkWrittenLast", 33,
     "ff 00 00 00 cd ab 01 ef fe 00 00 10 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
};

class IdentityFailedWriteTest : public IdentityTest, public testing::WithParamInterface<FailedWriteCase> {};

TEST_P(IdentityFailedWriteTest, StopsThereAndLeavesNoHalfImage)
{
    const FailedWriteCase &c = GetParam();
    WriteEeprom(3, BytesFromHex(kOldImage));
    // The number counts calls of the write function. Opening the dialog writes nothing, so it is
    // also the place within the first burn, and the second burn runs without a fault.
    StartOnChip3("", "[faults]\nQZ573mWriteI2C = " + std::to_string(c.failingWrite) + "\n");
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    const Fields typed = {"abcd", "ef01", "fe", "1", ""};
    Fill(dialog, typed);
    size_t from = TraceLines().size();
    ui.Click(dialog, IDC_ID_BURN);
    CheckBox(ui.ExpectBox(), {WriteFailed(), U8_CAPTION_INFO, MessageBoxInfo::kNone}, dialog);
    ui.ExpectNoBox();

    std::vector<std::string> writes = CallsSince(from, "QZ573mWriteI2C");
    ASSERT_EQ(writes.size(), (size_t)c.failingWrite) << "no write is tried after the failing one";
    EXPECT_EQ(writes.back().substr(writes.back().size() - 5), "= 0x0");
    EXPECT_EQ(CallsSince(from, "QZ573mReadI2C").size(), 32u) << "the reads before the burn only: nothing to read back";
    EXPECT_EQ(Image(), c.image);
    // The image must not begin with 78 after a partial burn. The first case is exempt: the mark
    // was never removed, so the old image is still whole.
    EXPECT_TRUE(Image().rfind("78", 0) != 0 || c.failingWrite == 1) << "a half-new image the chip would load";
    ExpectShown(dialog, typed);

    // The value of from is unchanged, so the count below takes in both burns: 6 + 33 = 39 for the
    // middle cell.
    Burn(dialog);
    EXPECT_EQ(CallsSince(from, "QZ573mWriteI2C").size(), (size_t)c.failingWrite + 33);
    EXPECT_EQ(Image(), "78 00 00 00 cd ab 01 ef fe 00 00 10 01 00 00 00"
                       " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    ExitDialog(dialog);
}

INSTANTIATE_TEST_SUITE_P(Writes, IdentityFailedWriteTest, testing::ValuesIn(kFailedWrites),
                         [](const testing::TestParamInfo<FailedWriteCase> &info) { return std::string(info.param.name); });

// A part that takes no writes (its WP pin tied high) answers every write,
// and only the read-back tells: an error, naming the first cell that
// differs, and, every cell holding its old byte, that the part may be
// write-protected, as qz573 says it.
TEST_F(IdentityTest, AWriteProtectedEepromIsAVerifyError)
{
    StartOnChip3("", "[chip3]\neeprom_wp = yes\n");
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    // None of these identifiers contains an FF byte and neither does the rest of the image, so all
    // 32 cells, still FF, differ and cell 00 is the first. An FF among them would lower the count
    // in the expected text.
    Fill(dialog, {"1A2B", "3C4D", "05", "6E7F", "9A8B"});
    ui.Click(dialog, IDC_ID_BURN);
    CheckBox(ui.ExpectBox(),
             {InFace(u8"校验EEPROM失败,地址00: 应为78,读出FF,共32个字节不同,可能EEPROM写保护",
                     "EEPROM verify failed at cell 00: expected 78, read FF; 32 byte(s) differ. The EEPROM may be write-protected."),
              U8_CAPTION_INFO, MessageBoxInfo::kError},
             dialog);
    ui.ExpectNoBox();
    EXPECT_EQ(HexBytes(ReadEeprom(3).substr(0, 32)), HexBytes(std::string(32, '\xFF'))) << "the part kept its cells";
    ExitDialog(dialog);
}

TEST_F(IdentityTest, ReadFailingAtOpeningSaysReadAndLeavesAUsableDialog)
{
    WriteEeprom(3, BytesFromHex("78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a"));
    StartOnChip3("", "[faults]\nQZ573mReadI2C = 3\n");
    // OpenDialog is not used because the error box comes up during the opening and is answered
    // before the dialog is waited for.
    ui.Click(main, IDC_IDENTITY);
    MessageBoxInfo box = ui.ExpectBox();
    ASSERT_TRUE(g_hIdentityDlg);
    CheckBox(box, {ReadFailed(), U8_CAPTION_INFO, MessageBoxInfo::kNone}, g_hIdentityDlg);
    HWND dialog = ui.WaitForDialog(g_hIdentityDlg);
    ASSERT_TRUE(dialog);
    ui.ExpectNoBox();

    std::vector<std::string> reads = TraceCalls("QZ573mReadI2C");
    ASSERT_EQ(reads.size(), 3u) << "the read stops at the failing cell";
    EXPECT_EQ(reads[2], "QZ573mReadI2C(0x3, 0x50, 0x2, out=-) = 0x0");
    ExpectShown(dialog, {"", "", "", "", ""});
    EXPECT_TRUE(TraceCalls("QZ573mWriteI2C").empty()) << "nothing was written";

    Fill(dialog, {"abcd", "1", "2", "3", "4"});
    Burn(dialog);
    EXPECT_EQ(Image(), "78 00 00 00 cd ab 01 00 02 00 00 10 03 00 04 00"
                       " 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    ExitDialog(dialog);
}

// ---- beside the main window ----

struct ExitWay {
    const char *name;
    // A plain function pointer, so the lambdas in the table must not capture anything; all they
    // need comes in as arguments.
    void (*leave)(UiSession &ui, HWND dialog);
};

class IdentityExitTest : public IdentityTest, public testing::WithParamInterface<ExitWay> {};

TEST_P(IdentityExitTest, GivesIdentityButtonBack)
{
    StartOnChip3();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(ui.Enabled(main, IDC_IDENTITY)) << "one identity dialog at a time";
    GetParam().leave(ui, dialog);
    WaitGone(dialog);
    ui.ExpectNoBox();
    EXPECT_TRUE(ui.Enabled(main, IDC_IDENTITY));
    EXPECT_FALSE(ui.Ended()) << "the main window stays";
    EXPECT_TRUE(TraceCalls("QZ573mWriteI2C").empty());

    dialog = OpenDialog();  // and it opens again
    ASSERT_TRUE(dialog);
    // Counted over the whole trace: 32 reads for each of the two openings.
    EXPECT_EQ(TraceCalls("QZ573mReadI2C").size(), 64u) << "the EEPROM is read at every opening";
    ExitDialog(dialog);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, IdentityExitTest,
    testing::Values(
        ExitWay{"ExitButton", [](UiSession &ui, HWND dialog) { ui.Click(dialog, IDC_ID_EXIT); }},
        ExitWay{"EscapeInAField",
                [](UiSession &ui, HWND dialog) {
                    // Posted to the field instead of sent, so that the key passes through the
                    // program's message loop, where the dialog handling turns Escape into a cancel
                    // command. A sent message would go straight to the edit control.
                    PostMessageA(GetDlgItem(dialog, IDC_ID_VID), WM_KEYDOWN, VK_ESCAPE, 1);
                    ui.Sync();
                }},
        ExitWay{"CloseBox",
                [](UiSession &ui, HWND dialog) {
                    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                    ui.Sync();
                }}),
    [](const testing::TestParamInfo<ExitWay> &info) { return std::string(info.param.name); });

TEST_F(IdentityTest, EnterInAFieldDoesNotCloseTheDialog)
{
    StartOnChip3();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    ui.Paste(dialog, IDC_ID_VID, "");
    ui.Type(dialog, IDC_ID_VID, "12");
    PostMessageA(GetDlgItem(dialog, IDC_ID_VID), WM_KEYDOWN, VK_RETURN, 1);
    ui.Sync();
    // Without a default button the dialog manager turns Enter into IDOK; the command is also given
    // directly, so the dialog must ignore it whichever way it arrives.
    ui.Command(dialog, IDOK);
    ui.ExpectNoBox();
    EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog)) << "Enter closed the dialog";
    EXPECT_FALSE(ui.Enabled(main, IDC_IDENTITY));
    EXPECT_EQ(ui.Text(dialog, IDC_ID_VID), "12");
    EXPECT_TRUE(TraceCalls("QZ573mWriteI2C").empty()) << "Enter burned nothing";
    ExitDialog(dialog);
}

TEST_F(IdentityTest, CloseInTheMainWindowEndsTheDialog)
{
    StartOnChip3();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    // The dialog works on the open device, so closing the device has to take it down as well;
    // otherwise its burn button would act on a closed chip.
    ui.Click(main, IDC_CLOSE_DEVICE);
    WaitGone(dialog);
    ui.ExpectNoBox();
    EXPECT_EQ(ui.Text(main, IDC_STATUS), InFace(u8"设备3已经关闭", "Device 3 is closed."));
    EXPECT_FALSE(ui.Enabled(main, IDC_IDENTITY)) << "stays disabled until the next open";

    Open(3);
    EXPECT_TRUE(ui.Enabled(main, IDC_IDENTITY));
    dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    ExitDialog(dialog);
    EXPECT_TRUE(ui.Enabled(main, IDC_IDENTITY));
}

TEST_F(IdentityTest, MainWindowKeepsWorkingWhileItIsOpen)
{
    // Cell 0x40 lies outside the 0x00 to 0x1F that the dialog reads, so the 5A can only come from
    // the main window's own read.
    WriteEeprom(3, "\x5a", 0x40);
    StartOnChip3();
    HWND dialog = OpenDialog();
    ASSERT_TRUE(dialog);
    ui.Type(main, IDC_I2C_ADDR, "40");
    ui.Click(main, IDC_I2C_GO);
    ui.ExpectNoBox();
    EXPECT_EQ(ui.Text(main, IDC_I2C_DATA), "5A");
    EXPECT_EQ(TraceLines().back(), "QZ573mReadI2C(0x3, 0x50, 0x40, out=0x5a) = 0x1");
    EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays open";
    EXPECT_FALSE(ui.Enabled(main, IDC_IDENTITY));
    ExitDialog(dialog);
}

}  // namespace
