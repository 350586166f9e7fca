// IDC_I2C_GO through the real main window on the simulated board: what the
// data field shows, which boxes come, and what reached the 24C02 (its
// cells seen in the board's state file, its calls in the trace).
#include <string>
#include <vector>

#include "eeprom_state.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

// Chip 3, so that a hard-wired device number 0 shows in the trace. No write
// cycle: a write and the next access may follow each other at once.
class I2cByteTest : public MainWindowTest {
protected:
    // The cells go into the state file before Start, so the program meets them from its first read
    // on. The sections text is passed on to EepromBoard; the failure tests use it to add a
    // [faults] block.
    void StartOnChip3(const std::string &sections = "")
    {
        // Cell 0x07 holds 0x0A, cell 0xA5 holds 0xC3, everything else 0xFF.
        WriteEeprom(3, "\x0a", 0x07);
        std::string cells = ReadEeprom(3);
        // The string is indexed by cell address, so it must hold at least 0xA6 bytes for this cell
        // to be in range. The whole string is then written back, which keeps the 0x0A set above.
        cells[0xA5] = '\xc3';
        WriteFileBytes(EepromFile(3), cells);
        Start(EepromBoard("eeprom_write_ms = 0\n", sections));
        Open(3);
    }

    void Fill(int id, const std::string &typed)
    {
        // The field may still hold the last case's text or the last byte read; without emptying it
        // first the new digits would join the old ones.
        ui.Paste(main, id, "");
        ui.Type(main, id, typed);
    }

    void SelectWrite()
    {
        ui.Click(main, IDC_I2C_WRITE);
        ASSERT_TRUE(ui.Checked(main, IDC_I2C_WRITE));
        ASSERT_FALSE(ui.Checked(main, IDC_I2C_READ));
    }

    static std::vector<std::string> I2cCalls()
    {
        // The reads come first and the writes after them, whatever order they were made in, so the
        // result serves to count calls or to find none, not to check their order.
        std::vector<std::string> calls = TraceCalls("QZ573mReadI2C");
        for (const std::string &line : TraceCalls("QZ573mWriteI2C"))
            calls.push_back(line);
        return calls;
    }
};

struct ReadCase {
    const char *typed;
    const char *call;  // the trace line
    const char *shown;
};

// The trace prints numbers without leading zeros while the field pads to two digits: address 7 or
// 07 gives 0x7 and out=0xa in the trace, and 0A in the field.
TEST_F(I2cByteTest, ReadShowsTheCellAsTwoUpperCaseDigits)
{
    const ReadCase cases[] = {
        {"7", "QZ573mReadI2C(0x3, 0x50, 0x7, out=0xa) = 0x1", "0A"},
        {"A5", "QZ573mReadI2C(0x3, 0x50, 0xa5, out=0xc3) = 0x1", "C3"},
        {"a5", "QZ573mReadI2C(0x3, 0x50, 0xa5, out=0xc3) = 0x1", "C3"},
        {"07", "QZ573mReadI2C(0x3, 0x50, 0x7, out=0xa) = 0x1", "0A"},
        {"ff", "QZ573mReadI2C(0x3, 0x50, 0xff, out=0xff) = 0x1", "FF"},
    };
    StartOnChip3();
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(std::string("address typed as ") + c.typed);
        // No case expects 55, so a press that leaves the field alone cannot pass by showing the
        // byte of the case before.
        Fill(IDC_I2C_DATA, "55");
        Fill(IDC_I2C_ADDR, c.typed);
        ui.Click(main, IDC_I2C_GO);
        ui.ExpectNoBox();
        EXPECT_EQ(ui.Text(main, IDC_I2C_DATA), c.shown);
        EXPECT_EQ(TraceLines().back(), c.call);
    }
    EXPECT_EQ(I2cCalls().size(), std::size(cases)) << "one read per press, nothing else";
}

// The cell and value numbers repeat the address and data texts, so that the board's state is
// compared without converting what was typed.
struct WriteCase {
    const char *address, *data;
    int cell;
    unsigned char value;
    const char *call;
};

TEST_F(I2cByteTest, WriteReachesTheCellAndKeepsTheTypedData)
{
    const WriteCase cases[] = {
        {"7", "F", 0x07, 0x0F, "QZ573mWriteI2C(0x3, 0x50, 0x7, 0xf) = 0x1"},
        {"a5", "3c", 0xA5, 0x3C, "QZ573mWriteI2C(0x3, 0x50, 0xa5, 0x3c) = 0x1"},
        {"A5", "E1", 0xA5, 0xE1, "QZ573mWriteI2C(0x3, 0x50, 0xa5, 0xe1) = 0x1"},
        {"0", "0", 0x00, 0x00, "QZ573mWriteI2C(0x3, 0x50, 0x0, 0x0) = 0x1"},
    };
    StartOnChip3();
    SelectWrite();
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(std::string("address ") + c.address + ", data " + c.data);
        Fill(IDC_I2C_ADDR, c.address);
        Fill(IDC_I2C_DATA, c.data);
        ui.Click(main, IDC_I2C_GO);
        CheckBox(ui.ExpectBox(), {u8"写数据成功!", U8_CAPTION_NOTE, MessageBoxInfo::kNone}, main);
        EXPECT_EQ(TraceLines().back(), c.call);
        EXPECT_EQ(HexBytes(ReadEeprom(3).substr(c.cell, 1)), HexBytes(std::string(1, (char)c.value)))
            << "cell " << c.cell << " on the board";
        // A write does not reformat: F goes out as 0xf and the field still reads F, not 0F.
        EXPECT_EQ(ui.Text(main, IDC_I2C_DATA), c.data) << "the typed data stays as typed";
    }
    EXPECT_EQ(HexBytes(ReadEeprom(3).substr(0x08, 1)), "ff") << "no other cell changed";
    EXPECT_EQ(TraceCalls("QZ573mReadI2C").size(), 0u);
}

struct MissingCase {
    const char *what;
    bool write;
    const char *address, *data;
    const char *text;
};

TEST_F(I2cByteTest, MissingInputIsReportedBeforeAnyCall)
{
    const MissingCase cases[] = {
        {"read, no address", false, "", "12", u8"请输入地址!"},
        {"write, no data", true, "10", "", u8"请输入地址和数据!"},
        {"write, no address", true, "", "12", u8"请输入地址和数据!"},
        {"write, neither", true, "", "", u8"请输入地址和数据!"},
    };
    StartOnChip3();
    for (const MissingCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing selects reading again, so the read case has to stay first in the table.
        if (c.write)
            SelectWrite();
        Fill(IDC_I2C_ADDR, c.address);
        Fill(IDC_I2C_DATA, c.data);
        ui.Click(main, IDC_I2C_GO);
        CheckBox(ui.ExpectBox(), {c.text, U8_CAPTION_NOTE, MessageBoxInfo::kNone}, main);
        ui.ExpectNoBox();
        EXPECT_EQ(ui.Text(main, IDC_I2C_DATA), c.data) << "the data field is left alone";
    }
    EXPECT_TRUE(I2cCalls().empty()) << "no call reached the library";
}

TEST_F(I2cByteTest, FailedReadKeepsTheDataField)
{
    // The 1 makes the first read fail and not the one after it, which is what lets the second
    // press below succeed with the same address.
    StartOnChip3("[faults]\nQZ573mReadI2C = 1\n");
    Fill(IDC_I2C_ADDR, "7");
    Fill(IDC_I2C_DATA, "5b");
    ui.Click(main, IDC_I2C_GO);
    CheckBox(ui.ExpectBox(), {u8"读数据失败!", U8_CAPTION_NOTE, MessageBoxInfo::kError}, main);
    ui.ExpectNoBox();
    EXPECT_EQ(TraceLines().back(), "QZ573mReadI2C(0x3, 0x50, 0x7, out=-) = 0x0");
    EXPECT_EQ(ui.Text(main, IDC_I2C_DATA), "5b");

    // The next read succeeds and replaces the text.
    ui.Click(main, IDC_I2C_GO);
    ui.ExpectNoBox();
    EXPECT_EQ(ui.Text(main, IDC_I2C_DATA), "0A");
}

TEST_F(I2cByteTest, FailedWriteKeepsTheTypedDataAndTheCell)
{
    StartOnChip3("[faults]\nQZ573mWriteI2C = 1\n");
    SelectWrite();
    Fill(IDC_I2C_ADDR, "7");
    Fill(IDC_I2C_DATA, "e");
    ui.Click(main, IDC_I2C_GO);
    CheckBox(ui.ExpectBox(), {u8"写数据失败!", U8_CAPTION_NOTE, MessageBoxInfo::kError}, main);
    ui.ExpectNoBox();
    EXPECT_EQ(TraceLines().back(), "QZ573mWriteI2C(0x3, 0x50, 0x7, 0xe) = 0x0");
    // The call carried 0xe, but a write that answers 0x0 must leave the cell with the 0x0A it was
    // given at the start.
    EXPECT_EQ(HexBytes(ReadEeprom(3).substr(0x07, 1)), "0a") << "cell 0x07 on the board";
    EXPECT_EQ(ui.Text(main, IDC_I2C_DATA), "e");
}

TEST_F(I2cByteTest, NeitherButtonSelectedDoesNothing)
{
    StartOnChip3();
    Fill(IDC_I2C_ADDR, "7");
    Fill(IDC_I2C_DATA, "12");
    // Reading is selected at the start, so clearing it leaves both buttons off; the assertion
    // below makes sure writing did not take its place.
    ui.SetCheck(main, IDC_I2C_READ, false);
    ASSERT_FALSE(ui.Checked(main, IDC_I2C_WRITE));
    ui.Click(main, IDC_I2C_GO);
    ui.ExpectNoBox();
    EXPECT_TRUE(I2cCalls().empty());
    EXPECT_EQ(ui.Text(main, IDC_I2C_DATA), "12");
    // Emptied fields make no difference: the address is converted, nothing said.
    Fill(IDC_I2C_ADDR, "");
    // With reading selected an empty address brings a box; here the press must stay silent.
    ui.Click(main, IDC_I2C_GO);
    ui.ExpectNoBox();
    EXPECT_TRUE(I2cCalls().empty());
}

}  // namespace
