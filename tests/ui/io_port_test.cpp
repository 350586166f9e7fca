// The I/O panel against the simulated board: every row of the handler's
// decision table, the parsing of the data to write, the byte order of the
// display, the 32-bit port sum, and the failing library calls.
#include "press_outcome.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

// Chip 3 with its window at 0xD000; port 0x10 belongs to no chip and reads
// all ones.
const char kBoard[] = "[board]\nchips = 0, 3\n[chip3]\nio_base = 0xd000\n";

// The order matters: each value is also the 1-based place of its button in the list Enter hands to
// Choose, so kWord (2) picks IDC_IO_WORD, the second id. Zero stands for no button at all.
// Reordering this enum or the two below without the matching list in Enter makes the cases press
// the wrong buttons.
enum Width { kNoWidth, kByte, kWord, kDword };
enum Direction { kNoDirection, kRead, kWrite };
enum Addressing { kNoAddressing, kOffset, kDirect };

struct IoInput {
    Width width;
    Direction direction;
    // Hexadecimal digits without a prefix, as typed. With chip 3's window, "10" gives port 0xd000
    // + 0x10 = 0xd010 under kOffset and port 0x10 under kDirect. An empty string means an empty
    // field.
    const char *address;
    const char *data;
    Addressing addressing;
};

struct IoCase {
    const char *name;
    IoInput input;
    // The line holds the device, the port, the value and the result, 0x1 for success and 0x0 for
    // failure. A read shows its value after "out=", or "-" when the call failed.
    const char *call;   // the one trace line, null: no library call
    ExpectedBox box;    // kNoBox: none
    // Null and "" differ: null makes Run compare with input.data, while "" would demand an empty
    // field.
    const char *shown;  // IDC_IO_DATA afterwards; null: as entered
};

// Plain and Error differ in the icon alone; failures carry the same note caption.
ExpectedBox Plain(const char *text) { return {text, U8_CAPTION_NOTE, MessageBoxInfo::kNone}; }
ExpectedBox Error(const char *text) { return {text, U8_CAPTION_NOTE, MessageBoxInfo::kError}; }

// Shared by successful writes of all three widths. A successful read shows no box, its result
// being the text in the data field.
const ExpectedBox kWritten = Plain(u8"写数据成功!");

class IoPortTest : public MainWindowTest {
protected:
    // The defaults belong together: chip 3 is on kBoard. A test that brings its own board has to
    // name a device which that board has, as the 32-bit test does with chip 0.
    void StartOpen(const std::string &board = kBoard, int device = 3)
    {
        Start(board);
        Open(device);
    }

    // Selects the button `choice` (1-based) of a group as a click does;
    // 0 leaves the whole group unchecked, which the window itself never does.
    void Choose(std::initializer_list<int> group, int choice)
    {
        // A click can only move the choice to another button, so the empty group is made by
        // clearing every check directly.
        if (choice == 0) {
            for (int id : group)
                ui.SetCheck(main, id, false);
        } else {
            // The list has no index operator, hence begin(). Nothing checks the range, so `choice`
            // must not exceed the number of ids; 2 reads element 1.
            ui.Click(main, group.begin()[choice - 1]);
        }
    }

    // Sets all three groups and both fields each time, so no case inherits the panel state of the
    // one before. What was written to the board does carry over.
    void Enter(const IoInput &in)
    {
        Choose({IDC_IO_BYTE, IDC_IO_WORD, IDC_IO_DWORD}, in.width);
        Choose({IDC_IO_READ, IDC_IO_WRITE}, in.direction);
        Choose({IDC_IO_OFFSET, IDC_IO_DIRECT}, in.addressing);
        Retype(ui, main, IDC_IO_ADDR, in.address);
        Retype(ui, main, IDC_IO_DATA, in.data);
    }

    // Presses once and checks three things: the message box, the library call and the data field.
    // The case name is put on the trace because a failure is reported from these shared lines, not
    // from the table row.
    void Run(const IoCase &c)
    {
        SCOPED_TRACE(c.name);
        Enter(c.input);
        ExpectPress(ui, main, IDC_IO_GO, c.box, c.call);
        EXPECT_EQ(ui.Text(main, IDC_IO_DATA), c.shown ? c.shown : c.input.data);
    }

    // The rows run in order in one session against one board, so a row may read back what an
    // earlier one wrote. Moving or removing a write can break the reads after it.
    void RunAll(std::initializer_list<IoCase> cases)
    {
        for (const IoCase &c : cases)
            Run(c);
    }
};

TEST_F(IoPortTest, DecisionTable)
{
    StartOpen();
    // The reads below find the bytes 12 34 56 78 from offset 0x10 on.
    Run({"seed", {kDword, kWrite, "10", "78563412", kOffset},
         "QZ573mWriteIoDword(0x3, 0xd010, 0x78563412) = 0x1", kWritten, nullptr});

    // The texts below are compared as they stand, and they vary with the width: a missing read
    // address has one wording for a byte and another for a word or double word, and the word
    // alignment text alone ends without an exclamation mark.
    const ExpectedBox noWidth = Plain(u8"请选择写入字节,字还是双字!");
    const ExpectedBox wordAlign = Error(u8"请输入能存储字的起始地址");
    const ExpectedBox dwordAlign = Error(u8"请输入能存储双字的起始地址!");
    const ExpectedBox noAddress = Plain(u8"请输入地址!");
    const ExpectedBox noPort = Plain(u8"请输入端口地址!");
    const ExpectedBox noAddressData = Plain(u8"请输入地址和数据!");
    // Double-word writes give this text whether the address or the data is missing; byte and word
    // writes use noAddressData for both.
    const ExpectedBox noData = Plain(u8"请输入数据!");
    // A missing direction or addressing ends in silence, with neither box nor call. An empty
    // address passes the alignment check and gets the missing-input text instead. Address 6 shows
    // the double-word rule: it is even, but 6 mod 4 leaves 2.
    RunAll({
        // No width: the first thing said, whatever else is missing.
        {"no width, read", {kNoWidth, kRead, "10", "", kOffset}, nullptr, noWidth, nullptr},
        {"no width, nothing else", {kNoWidth, kNoDirection, "", "", kNoAddressing}, nullptr, noWidth, nullptr},

        {"byte read, no address", {kByte, kRead, "", "", kOffset}, nullptr, noAddress, nullptr},
        {"byte read, offset", {kByte, kRead, "10", "", kOffset},
         "QZ573mReadIoByte(0x3, 0xd010, out=0x12) = 0x1", kNoBox, "12"},
        {"byte read, offset 2", {kByte, kRead, "2", "", kOffset},
         "QZ573mReadIoByte(0x3, 0xd002, out=0x0) = 0x1", kNoBox, "00"},
        {"byte read, direct 2", {kByte, kRead, "2", "", kDirect},
         "QZ573mReadIoByte(0x3, 0x2, out=0xff) = 0x1", kNoBox, "FF"},
        {"byte read, direct into the window", {kByte, kRead, "D010", "", kDirect},
         "QZ573mReadIoByte(0x3, 0xd010, out=0x12) = 0x1", kNoBox, "12"},
        {"byte read, no addressing", {kByte, kRead, "10", "", kNoAddressing}, nullptr, kNoBox, nullptr},
        {"byte write, no address", {kByte, kWrite, "", "5A", kOffset}, nullptr, noAddressData, nullptr},
        {"byte write, no data", {kByte, kWrite, "21", "", kOffset}, nullptr, noAddressData, nullptr},
        {"byte write, offset", {kByte, kWrite, "21", "5A", kOffset},
         "QZ573mWriteIoByte(0x3, 0xd021, 0x5a) = 0x1", kWritten, nullptr},
        {"byte write, direct", {kByte, kWrite, "D021", "5A", kDirect},
         "QZ573mWriteIoByte(0x3, 0xd021, 0x5a) = 0x1", kWritten, nullptr},
        {"byte write, no addressing", {kByte, kWrite, "21", "5A", kNoAddressing}, nullptr, kNoBox, nullptr},
        {"byte, no direction", {kByte, kNoDirection, "11", "5A", kOffset}, nullptr, kNoBox, nullptr},

        // Alignment comes before the direction and before missing input.
        {"word read, odd", {kWord, kRead, "11", "", kOffset}, nullptr, wordAlign, nullptr},
        {"word write, odd, no data", {kWord, kWrite, "3", "", kOffset}, nullptr, wordAlign, nullptr},
        {"word, odd, no direction", {kWord, kNoDirection, "3", "", kNoAddressing}, nullptr, wordAlign, nullptr},
        {"word read, no address", {kWord, kRead, "", "", kOffset}, nullptr, noPort, nullptr},
        {"word read, offset", {kWord, kRead, "10", "", kOffset},
         "QZ573mReadIoWord(0x3, 0xd010, out=0x3412) = 0x1", kNoBox, "1234"},
        {"word read, direct", {kWord, kRead, "D012", "", kDirect},
         "QZ573mReadIoWord(0x3, 0xd012, out=0x7856) = 0x1", kNoBox, "5678"},
        {"word read, no addressing", {kWord, kRead, "10", "", kNoAddressing}, nullptr, kNoBox, nullptr},
        {"word write, no address", {kWord, kWrite, "", "1234", kOffset}, nullptr, noAddressData, nullptr},
        {"word write, no data", {kWord, kWrite, "22", "", kOffset}, nullptr, noAddressData, nullptr},
        {"word write, offset", {kWord, kWrite, "22", "1234", kOffset},
         "QZ573mWriteIoWord(0x3, 0xd022, 0x1234) = 0x1", kWritten, nullptr},
        {"word write, direct", {kWord, kWrite, "D022", "1234", kDirect},
         "QZ573mWriteIoWord(0x3, 0xd022, 0x1234) = 0x1", kWritten, nullptr},
        {"word write, no addressing", {kWord, kWrite, "22", "1234", kNoAddressing}, nullptr, kNoBox, nullptr},
        {"word, no direction", {kWord, kNoDirection, "22", "1234", kOffset}, nullptr, kNoBox, nullptr},

        {"dword read, 6", {kDword, kRead, "6", "", kOffset}, nullptr, dwordAlign, nullptr},
        {"dword read, 2", {kDword, kRead, "2", "", kDirect}, nullptr, dwordAlign, nullptr},
        {"dword write, 6, no data", {kDword, kWrite, "6", "", kOffset}, nullptr, dwordAlign, nullptr},
        {"dword, 6, no direction", {kDword, kNoDirection, "6", "", kNoAddressing}, nullptr, dwordAlign, nullptr},
        {"dword read, no address", {kDword, kRead, "", "", kOffset}, nullptr, noPort, nullptr},
        {"dword read, offset", {kDword, kRead, "10", "", kOffset},
         "QZ573mReadIoDword(0x3, 0xd010, out=0x78563412) = 0x1", kNoBox, "12345678"},
        {"dword read, direct", {kDword, kRead, "D010", "", kDirect},
         "QZ573mReadIoDword(0x3, 0xd010, out=0x78563412) = 0x1", kNoBox, "12345678"},
        {"dword read, no addressing", {kDword, kRead, "10", "", kNoAddressing}, nullptr, kNoBox, nullptr},
        {"dword write, no address", {kDword, kWrite, "", "12345678", kOffset}, nullptr, noData, nullptr},
        {"dword write, no data", {kDword, kWrite, "24", "", kOffset}, nullptr, noData, nullptr},
        {"dword write, offset", {kDword, kWrite, "24", "12345678", kOffset},
         "QZ573mWriteIoDword(0x3, 0xd024, 0x12345678) = 0x1", kWritten, nullptr},
        {"dword write, direct", {kDword, kWrite, "D024", "12345678", kDirect},
         "QZ573mWriteIoDword(0x3, 0xd024, 0x12345678) = 0x1", kWritten, nullptr},
        {"dword write, no addressing", {kDword, kWrite, "24", "12345678", kNoAddressing}, nullptr, kNoBox, nullptr},
        {"dword, no direction", {kDword, kNoDirection, "24", "12345678", kOffset}, nullptr, kNoBox, nullptr},
    });
}

// Digits count from the left and surplus ones are dropped: "ABC" is 0xab as a byte and 0xabc as a
// word. Short text is not padded on the right, so "5" is 0x5 and not 0x50.
TEST_F(IoPortTest, WritesReadTheDataMostSignificantDigitFirstUpToTheBufferSize)
{
    StartOpen();
    // A byte or word write takes only the first four characters of the field.
    RunAll({
        {"byte 5", {kByte, kWrite, "28", "5", kOffset}, "QZ573mWriteIoByte(0x3, 0xd028, 0x5) = 0x1", kWritten, nullptr},
        {"byte ABC", {kByte, kWrite, "28", "ABC", kOffset}, "QZ573mWriteIoByte(0x3, 0xd028, 0xab) = 0x1", kWritten, nullptr},
        {"byte eight digits", {kByte, kWrite, "28", "12345678", kOffset},
         "QZ573mWriteIoByte(0x3, 0xd028, 0x12) = 0x1", kWritten, nullptr},
        {"word 5", {kWord, kWrite, "28", "5", kOffset}, "QZ573mWriteIoWord(0x3, 0xd028, 0x5) = 0x1", kWritten, nullptr},
        {"word ABC", {kWord, kWrite, "28", "ABC", kOffset}, "QZ573mWriteIoWord(0x3, 0xd028, 0xabc) = 0x1", kWritten, nullptr},
        {"word eight digits", {kWord, kWrite, "28", "12345678", kOffset},
         "QZ573mWriteIoWord(0x3, 0xd028, 0x1234) = 0x1", kWritten, nullptr},
        {"dword ABC", {kDword, kWrite, "28", "ABC", kOffset}, "QZ573mWriteIoDword(0x3, 0xd028, 0xabc) = 0x1", kWritten, nullptr},
        {"dword eight digits", {kDword, kWrite, "28", "89ABCDEF", kOffset},
         "QZ573mWriteIoDword(0x3, 0xd028, 0x89abcdef) = 0x1", kWritten, nullptr},
    });

    // Text pasted past a field's limit counts only up to the read-back size:
    // four characters of the address, eight of a double word's data.
    Enter({kDword, kWrite, "", "", kOffset});
    // The fifth digit is dropped, leaving 0x1234, and 0xd000 + 0x1234 = 0xe234. Using all five
    // would give 0x1f340.
    ui.Paste(main, IDC_IO_ADDR, "12340");
    ui.Paste(main, IDC_IO_DATA, "123456789");
    // Pressed directly, because Run would retype both fields and lose the pasted text.
    ExpectPress(ui, main, IDC_IO_GO, kWritten, "QZ573mWriteIoDword(0x3, 0xe234, 0x12345678) = 0x1");
}

TEST_F(IoPortTest, ReadsShowTheBytesInTheOrderOfTheirAddresses)
{
    StartOpen();
    // Each group writes at an offset of its own (30, 32, 34) and then reads it back. The display
    // puts the low byte first with two digits per byte, so 0xff as a word is "FF00" and 1 as a
    // double word is "01000000".
    RunAll({
        {"word 1234 written", {kWord, kWrite, "30", "1234", kOffset},
         "QZ573mWriteIoWord(0x3, 0xd030, 0x1234) = 0x1", kWritten, nullptr},
        // The board holds it low byte first.
        {"byte at 30", {kByte, kRead, "30", "", kOffset}, "QZ573mReadIoByte(0x3, 0xd030, out=0x34) = 0x1", kNoBox, "34"},
        {"byte at 31", {kByte, kRead, "31", "", kOffset}, "QZ573mReadIoByte(0x3, 0xd031, out=0x12) = 0x1", kNoBox, "12"},
        {"word at 30", {kWord, kRead, "30", "", kOffset}, "QZ573mReadIoWord(0x3, 0xd030, out=0x1234) = 0x1", kNoBox, "3412"},

        {"word FF written", {kWord, kWrite, "32", "FF", kOffset},
         "QZ573mWriteIoWord(0x3, 0xd032, 0xff) = 0x1", kWritten, nullptr},
        {"word 0x00FF read", {kWord, kRead, "32", "", kOffset}, "QZ573mReadIoWord(0x3, 0xd032, out=0xff) = 0x1", kNoBox, "FF00"},
        {"dword 1 written", {kDword, kWrite, "34", "1", kOffset},
         "QZ573mWriteIoDword(0x3, 0xd034, 0x1) = 0x1", kWritten, nullptr},
        {"dword 1 read", {kDword, kRead, "34", "", kOffset}, "QZ573mReadIoDword(0x3, 0xd034, out=0x1) = 0x1", kNoBox, "01000000"},
    });

    // Written back unchanged, the text of a word read swaps the two bytes.
    Run({"word read at 30", {kWord, kRead, "30", "", kOffset},
         "QZ573mReadIoWord(0x3, 0xd030, out=0x1234) = 0x1", kNoBox, "3412"});
    // Only the direction changes here; going through Enter would retype the data, and the point is
    // to send the very text the read left.
    ui.Click(main, IDC_IO_WRITE);
    // The display put the low byte first, but parsing takes the first digits as the high ones, so
    // 0x1234 was shown as "3412" and goes out as 0x3412.
    ExpectPress(ui, main, IDC_IO_GO, kWritten, "QZ573mWriteIoWord(0x3, 0xd030, 0x3412) = 0x1");
    EXPECT_EQ(ui.Text(main, IDC_IO_DATA), "3412") << "a write leaves the field alone";
    // Confirms the swap on the board: offset 30 held 0x34 before and holds 0x12 now.
    Run({"byte at 30 after", {kByte, kRead, "30", "", kOffset},
         "QZ573mReadIoByte(0x3, 0xd030, out=0x12) = 0x1", kNoBox, "12"});
}

TEST_F(IoPortTest, OffsetIsAddedToTheBaseInFullThirtyTwoBits)
{
    // A window whose top ports lie above 0xFFFF.
    StartOpen("[board]\nchips = 0\n[chip0]\nio_base = 0xfff0\n", 0);
    // 0xfff0 + 0x20 = 0x10010. A sum cut to 16 bits would be port 0x10, which the last row shows
    // to be a different one: it reads 0xff, not the 0xa5 just written.
    RunAll({
        {"write at base + 20", {kByte, kWrite, "20", "A5", kOffset},
         "QZ573mWriteIoByte(0x0, 0x10010, 0xa5) = 0x1", kWritten, nullptr},
        {"read at base + 20", {kByte, kRead, "20", "", kOffset},
         "QZ573mReadIoByte(0x0, 0x10010, out=0xa5) = 0x1", kNoBox, "A5"},
        {"direct 10 is another port", {kByte, kRead, "0010", "", kDirect},
         "QZ573mReadIoByte(0x0, 0x10, out=0xff) = 0x1", kNoBox, "FF"},
    });
}

TEST_F(IoPortTest, FailingCallsAreReportedAndTheFieldKeepsItsText)
{
    // The faults name only the six port calls, so the chip still opens as usual. The std::string
    // is needed because two character arrays cannot be added.
    StartOpen(std::string(kBoard) +
              "[faults]\nQZ573mReadIoByte = all\nQZ573mReadIoWord = all\nQZ573mReadIoDword = all\n"
              "QZ573mWriteIoByte = all\nQZ573mWriteIoWord = all\nQZ573mWriteIoDword = all\n");
    const ExpectedBox readFailed = Error(u8"读数据失败!");
    const ExpectedBox writeFailed = Error(u8"写数据失败!");
    // The reads start with "77" in the data field so that a failed read which cleared or overwrote
    // it would be noticed.
    RunAll({
        {"byte read", {kByte, kRead, "10", "77", kOffset}, "QZ573mReadIoByte(0x3, 0xd010, out=-) = 0x0", readFailed, nullptr},
        {"byte read, direct", {kByte, kRead, "10", "77", kDirect}, "QZ573mReadIoByte(0x3, 0x10, out=-) = 0x0", readFailed, nullptr},
        {"word read", {kWord, kRead, "10", "77", kOffset}, "QZ573mReadIoWord(0x3, 0xd010, out=-) = 0x0", readFailed, nullptr},
        {"word read, direct", {kWord, kRead, "10", "77", kDirect}, "QZ573mReadIoWord(0x3, 0x10, out=-) = 0x0", readFailed, nullptr},
        {"dword read", {kDword, kRead, "10", "77", kOffset}, "QZ573mReadIoDword(0x3, 0xd010, out=-) = 0x0", readFailed, nullptr},
        // The one message with a full-width exclamation mark.
        {"dword read, direct", {kDword, kRead, "10", "77", kDirect},
         "QZ573mReadIoDword(0x3, 0x10, out=-) = 0x0", Error(u8"读数据失败！"), nullptr},
        {"byte write", {kByte, kWrite, "10", "77", kOffset}, "QZ573mWriteIoByte(0x3, 0xd010, 0x77) = 0x0", writeFailed, nullptr},
        {"word write", {kWord, kWrite, "10", "77", kOffset}, "QZ573mWriteIoWord(0x3, 0xd010, 0x77) = 0x0", writeFailed, nullptr},
        {"dword write", {kDword, kWrite, "10", "77", kDirect}, "QZ573mWriteIoDword(0x3, 0x10, 0x77) = 0x0", writeFailed, nullptr},
    });
}

TEST_F(IoPortTest, NothingReachesTheLibraryWithTheChipClosed)
{
    StartOpen();
    // The input is complete and would read port 0xd010 on an open chip, so the missing call can
    // only be due to the closed one.
    Enter({kByte, kRead, "10", "", kOffset});
    ui.Click(main, IDC_CLOSE_DEVICE);
    // Taken after the close, so that any trace lines from closing do not count.
    size_t mark = TraceLines().size();
    ui.Command(main, IDC_IO_GO);  // the button is disabled; its command still arrives
    CheckBox(ui.ExpectBox(), {u8"设备3已经关闭", U8_CAPTION_INFO, MessageBoxInfo::kNone}, main);
    // The notice must be the only box: no read failure may follow it.
    ui.ExpectNoBox();
    EXPECT_EQ(TraceLinesSince(mark), std::vector<std::string>{});
    EXPECT_EQ(ui.Text(main, IDC_IO_DATA), "");
}

}  // namespace
