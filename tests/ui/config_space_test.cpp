// The configuration-space panel against the simulated board: reads and
// writes of single bytes, the missing-input boxes, the silent case and the
// failing library calls.
#include "press_outcome.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

// Each CfgCase row describes one press of the panel's go button. Run sets the direction, types
// both fields, has ExpectPress check the box and the trace line, then compares the data field.
// StartOpen has to come first, since it starts the program and opens chip 3. Rows given to one
// RunAll share that session, so a later row sees what an earlier one wrote. The closed-chip test
// makes its press without Run.
enum Direction { kNoDirection, kRead, kWrite };

struct CfgCase {
    const char *name;
    Direction direction;
    const char *address;
    const char *data;
    const char *call;   // the one trace line, null: no library call
    ExpectedBox box;    // kNoBox: none
    const char *shown;  // IDC_CFG_DATA afterwards; null: as entered
};

ExpectedBox Plain(const char *text) { return {text, U8_CAPTION_NOTE, MessageBoxInfo::kNone}; }
ExpectedBox Error(const char *text) { return {text, U8_CAPTION_NOTE, MessageBoxInfo::kError}; }

class ConfigSpaceTest : public MainWindowTest {
protected:
    // Chip 3 loads its header from an identity image in its EEPROM: vendor
    // 0x1234, device 0x5678, revision 0x0A.
    void StartOpen(const std::string &faults = "")
    {
        std::string eeprom(256, '\xff');
        // Words are stored low byte first: cells 4 and 5 hold 34 12, which the reads at offsets 0
        // and 1 expect back as 34 and 12.
        const unsigned char image[] = {0x78, 0, 0, 0, 0x34, 0x12, 0x78, 0x56, 0x0a};
        // The explicit length matters because the image contains zero bytes, where a plain C
        // string would end. Replacing equal lengths keeps the file at 256 bytes.
        eeprom.replace(0, sizeof image, (const char *)image, sizeof image);
        WriteFileBytes(TestDir() + "\\chip3-eeprom.bin", eeprom);
        // The faults text goes last because it opens its own section; placed earlier, it would
        // take state_dir out of [board].
        Start("[board]\nchips = 0, 3\nstate_dir = " + TestDir() + "\n" + faults);
        Open(3);
    }

    void Run(const CfgCase &c)
    {
        SCOPED_TRACE(c.name);
        // The direction chosen by the previous row is still set, so both buttons are cleared
        // explicitly.
        if (c.direction == kNoDirection) {
            ui.SetCheck(main, IDC_CFG_READ, false);
            ui.SetCheck(main, IDC_CFG_WRITE, false);
        } else {
            ui.Click(main, c.direction == kRead ? IDC_CFG_READ : IDC_CFG_WRITE);
        }
        Retype(ui, main, IDC_CFG_ADDR, c.address);
        Retype(ui, main, IDC_CFG_DATA, c.data);
        ExpectPress(ui, main, IDC_CFG_GO, c.box, c.call);
        // A write of "F" must leave "F" as typed, while reading that byte back must show "0F".
        EXPECT_EQ(ui.Text(main, IDC_CFG_DATA), c.shown ? c.shown : c.data);
    }

    void RunAll(std::initializer_list<CfgCase> cases)
    {
        // Order counts: "read it back" expects the 0x0F left by "write F at 4".
        for (const CfgCase &c : cases)
            Run(c);
    }
};

TEST_F(ConfigSpaceTest, ReadsAndWritesSingleBytes)
{
    StartOpen();
    const ExpectedBox noAddressData = Plain(u8"请输入地址和数据!");
    RunAll({
        // The data field is not read for a read, and a read shows no box.
        {"read, no address", kRead, "", "5", nullptr, Plain(u8"请输入地址!"), nullptr},
        {"vendor id, low byte", kRead, "0", "5", "QZ573mReadConfig(0x3, 0x0, out=0x34) = 0x1", kNoBox, "34"},
        {"vendor id, high byte", kRead, "1", "", "QZ573mReadConfig(0x3, 0x1, out=0x12) = 0x1", kNoBox, "12"},
        {"revision at 8", kRead, "8", "", "QZ573mReadConfig(0x3, 0x8, out=0xa) = 0x1", kNoBox, "0A"},

        {"write, no address", kWrite, "", "F", nullptr, noAddressData, nullptr},
        {"write, no data", kWrite, "4", "", nullptr, noAddressData, nullptr},
        {"write F at 4", kWrite, "4", "F", "QZ573mWriteConfig(0x3, 0x4, 0xf) = 0x1", Plain(u8"写数据成功!"), nullptr},
        {"read it back", kRead, "4", "", "QZ573mReadConfig(0x3, 0x4, out=0xf) = 0x1", kNoBox, "0F"},
        {"write two digits", kWrite, "40", "a5", "QZ573mWriteConfig(0x3, 0x40, 0xa5) = 0x1", Plain(u8"写数据成功!"), nullptr},

        {"no direction", kNoDirection, "4", "5", nullptr, kNoBox, nullptr},
    });
}

TEST_F(ConfigSpaceTest, FailingCallsAreReportedAndTheFieldKeepsItsText)
{
    StartOpen("[faults]\nQZ573mReadConfig = all\nQZ573mWriteConfig = all\n");
    RunAll({
        {"read", kRead, "8", "77", "QZ573mReadConfig(0x3, 0x8, out=-) = 0x0", Error(u8"读数据失败!"), nullptr},
        {"write", kWrite, "8", "77", "QZ573mWriteConfig(0x3, 0x8, 0x77) = 0x0", Error(u8"写数据失败!"), nullptr},
    });
}

TEST_F(ConfigSpaceTest, NothingReachesTheLibraryWithTheChipClosed)
{
    StartOpen();
    Retype(ui, main, IDC_CFG_ADDR, "8");
    ui.Click(main, IDC_CLOSE_DEVICE);
    // Taken after the close, so the close's own trace lines are not counted against the press.
    size_t mark = TraceLines().size();
    ui.Command(main, IDC_CFG_GO);
    CheckBox(ui.ExpectBox(), {u8"设备3已经关闭", U8_CAPTION_INFO, MessageBoxInfo::kNone}, main);
    ui.ExpectNoBox();
    EXPECT_EQ(TraceLinesSince(mark), std::vector<std::string>{});
    EXPECT_EQ(ui.Text(main, IDC_CFG_DATA), "");
}

}  // namespace
