// The main window's template as the dialog manager built it: every control
// in template order with its id, class, text, behaviour bits and place.
#include <vector>

#include "ui/resource_ids.h"
#include "dialog_template.h"
#include "dialog_window_check.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

// Compares one table of expected controls with two sources: the Chinese dialog template read from
// the resources, and the child windows of the running main window. ExpectedFor turns a row's kind
// into the class, type bits and flags that the row itself leaves out. The template test checks
// style bits and raw dialog units. The live test walks the children and converts each row's place
// to pixels before comparing. Both pair rows with controls by index alone, so the table must stay
// in template order, and both assert the count before they index into it.
enum Kind { PUSH, RADIO, RADIO_FIRST, LABEL, BOX, EDIT, EDIT_RO, COMBO, STATUS };

struct ControlRow {
    // One-based and used only in failure messages; the pairing itself goes by array index, so row
    // i carries i + 1.
    int number;  // position in the template
    // -1 marks a control without an id of its own, as the labels and boxes here have.
    int id;
    Kind kind;
    // Null stands for no text in the template test and skips the text check in the live test.
    const char *text;
    // In dialog units, not pixels; they depend on the dialog's font.
    int x, y, width, height;
};

// Order is creation order, not the order on screen: row 59, SPI test, sits at y 116, below row 60
// at y 100.
const ControlRow kControls[] = {
    {1, IDC_DEVICE_NUMBER, COMBO, nullptr, 220, 12, 44, 267},
    {2, IDC_OPEN_DEVICE, PUSH, u8"打开设备", 386, 140, 59, 15},
    {3, IDC_CLOSE_DEVICE, PUSH, u8"关闭设备", 386, 154, 59, 15},
    {4, IDC_HELP, PUSH, u8"帮助", 386, 168, 59, 15},
    {5, IDC_EXIT, PUSH, u8"退出程序", 386, 182, 59, 15},
    {6, -1, BOX, u8"I/O端口读写", 2, 36, 108, 164},
    {7, -1, BOX, u8"模式选择", 6, 49, 99, 24},
    {8, IDC_IO_BYTE, RADIO_FIRST, u8"字节", 11, 59, 29, 10},
    {9, IDC_IO_WORD, RADIO, u8"字", 44, 60, 23, 10},
    {10, IDC_IO_DWORD, RADIO, u8"双字", 71, 60, 28, 10},
    {11, -1, BOX, u8"读/写", 6, 76, 99, 24},
    {12, IDC_IO_WRITE, RADIO_FIRST, u8"写数据", 11, 86, 38, 10},
    {13, IDC_IO_READ, RADIO, u8"读数据", 58, 86, 36, 10},
    {14, -1, BOX, u8"地址选择", 6, 104, 99, 24},
    {15, IDC_IO_OFFSET, RADIO_FIRST, u8"偏移地址", 11, 114, 45, 10},
    {16, IDC_IO_DIRECT, RADIO, u8"直接地址", 58, 114, 45, 10},
    {17, -1, LABEL, u8"地址", 6, 135, 20, 11},
    {18, IDC_IO_ADDR, EDIT, u8"", 28, 135, 60, 13},
    {19, -1, LABEL, u8"HEX", 92, 138, 15, 9},
    {20, -1, LABEL, u8"数据", 6, 160, 20, 11},
    {21, IDC_IO_DATA, EDIT, u8"", 28, 160, 60, 13},
    {22, -1, LABEL, u8"HEX", 92, 162, 15, 9},
    {23, IDC_IO_GO, PUSH, u8"I/O空间读写", 46, 178, 59, 15},
    {24, -1, BOX, u8"配置空间字节读写", 115, 36, 108, 107},
    {25, -1, BOX, u8"读/写", 120, 49, 99, 24},
    {26, IDC_CFG_WRITE, RADIO_FIRST, u8"写数据", 125, 59, 41, 11},
    {27, IDC_CFG_READ, RADIO, u8"读数据", 169, 59, 38, 11},
    {28, -1, LABEL, u8"地址", 121, 81, 20, 9},
    {29, IDC_CFG_ADDR, EDIT, u8"", 141, 81, 60, 13},
    {30, -1, LABEL, u8"HEX", 206, 83, 15, 9},
    {31, -1, LABEL, u8"数据", 121, 106, 17, 12},
    {32, IDC_CFG_DATA, EDIT, u8"", 141, 106, 60, 13},
    {33, -1, LABEL, u8"HEX", 206, 108, 15, 9},
    {34, IDC_CFG_GO, PUSH, u8"配置空间读写", 157, 124, 59, 15},
    {35, -1, BOX, u8"中断", 115, 144, 108, 55},
    {36, -1, LABEL, u8"中断计数", 120, 161, 35, 11},
    {37, IDC_INT_COUNT, EDIT_RO, u8"", 156, 159, 39, 13},
    {38, -1, LABEL, u8"DEC", 202, 161, 15, 9},
    {39, IDC_INT_TEST, PUSH, u8"测试中断", 157, 179, 59, 15},
    {40, -1, BOX, u8"I2C字节读写", 228, 35, 108, 164},
    {41, -1, BOX, u8"读/写", 232, 49, 99, 24},
    {42, IDC_I2C_READ, RADIO_FIRST, u8"读I2C", 236, 60, 37, 10},
    {43, IDC_I2C_WRITE, RADIO, u8"写I2C", 284, 60, 37, 10},
    {44, -1, LABEL, u8"单元地址", 232, 82, 33, 11},
    {45, IDC_I2C_ADDR, EDIT, u8"", 268, 82, 45, 14},
    {46, -1, LABEL, u8"HEX", 318, 85, 15, 9},
    {47, -1, LABEL, u8"读写数据", 232, 101, 32, 10},
    {48, IDC_I2C_DATA, EDIT, u8"", 268, 101, 45, 14},
    {49, -1, LABEL, u8"HEX", 318, 104, 15, 9},
    {50, IDC_I2C_GO, PUSH, u8"I2C字节读写", 272, 155, 59, 15},
    {51, IDC_IDENTITY, PUSH, u8"在线烧写", 272, 178, 59, 15},
    {52, -1, BOX, u8"SPI", 341, 35, 108, 97},
    {53, -1, BOX, u8"SPI的I/O数", 346, 49, 99, 24},
    {54, IDC_SPI_IO3, RADIO_FIRST, u8"SPI3", 353, 60, 30, 9},
    {55, IDC_SPI_IO4, RADIO, u8"SPI4", 397, 60, 30, 9},
    {56, -1, BOX, u8"SPI时钟频率", 346, 75, 99, 24},
    {57, IDC_SPI_CLK_HIGH, RADIO_FIRST, u8"31.3MHZ", 353, 86, 43, 8},
    {58, IDC_SPI_CLK_LOW, RADIO, u8"15.6MHZ", 397, 86, 43, 8},
    {59, IDC_SPI_TEST, PUSH, u8"SPI测试", 386, 116, 59, 15},
    {60, IDC_SPI_SET, PUSH, u8"SPI设置", 386, 100, 59, 15},
    {61, -1, BOX, u8"设备操作", 341, 133, 108, 66},
    {62, -1, BOX, u8"设备信息", 2, 1, 448, 31},
    {63, -1, LABEL, u8"驱动版本号", 6, 14, 43, 11},
    {64, IDC_DRIVER_VERSION, EDIT_RO, u8"", 51, 12, 44, 13},
    {65, -1, LABEL, u8"DLL版本号", 102, 14, 37, 11},
    {66, IDC_DLL_VERSION, EDIT_RO, u8"", 139, 12, 44, 13},
    {67, -1, LABEL, u8"设备号", 193, 14, 25, 11},
    {68, IDC_IRQ_LINE, EDIT_RO, u8"", 305, 12, 44, 13},
    {69, -1, LABEL, u8"中断号", 272, 14, 26, 11},
    {70, -1, LABEL, u8"I/O基地址", 358, 14, 38, 11},
    {71, IDC_IO_BASE, EDIT_RO, u8"", 396, 12, 44, 13},
    {72, IDC_STATUS, STATUS, nullptr, 2, 203, 448, 17},
};

struct Expected {
    const char *className;
    // The mask picks the type field out of the style word; the remaining bits are checked
    // separately by the template test.
    LONG typeMask, type;  // e.g. BS_TYPEMASK, BS_AUTORADIOBUTTON
    bool tabStop, group;
};

Expected ExpectedFor(Kind kind)
{
    switch (kind) {
    case PUSH: return {"Button", BS_TYPEMASK, BS_PUSHBUTTON, true, false};
    case RADIO: return {"Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, false, false};
    // WS_GROUP starts a new radio group, and checking an automatic radio button clears the others
    // of its group. Rows 8 to 10 form one group; without the flag on row 12 the read/write pair
    // would join them.
    case RADIO_FIRST: return {"Button", BS_TYPEMASK, BS_AUTORADIOBUTTON, false, true};
    // A label carries WS_GROUP too, so it also ends the radio group before it, as row 17 does
    // after row 16.
    case LABEL: return {"Static", SS_TYPEMASK, SS_LEFT, false, true};
    // A frame is a Button by class and has no WS_GROUP here, so it does not separate radio groups
    // by itself.
    case BOX: return {"Button", BS_TYPEMASK, BS_GROUPBOX, false, false};
    case EDIT:
    case EDIT_RO:
    // The mask with type 0 demands a single-line edit. What sets these three kinds apart,
    // read-only and disabled, is tested in the loop.
    case STATUS: return {"Edit", ES_MULTILINE, 0, true, false};
    // The low two bits hold the combo type: 2 is CBS_DROPDOWN and 3 is CBS_DROPDOWNLIST, so both
    // bits must be compared to tell them apart.
    case COMBO: return {"ComboBox", 3, CBS_DROPDOWN, true, false};
    }
    return {};
}

class MainLayoutTest : public MainWindowTest {};

TEST_F(MainLayoutTest, TheWindow)
{
    Start();
    // Size and position repeat the numbers the template test expects, so a change of the layout
    // has to be made in both tests.
    CheckDialogWindow(main, {"PROBE573", 452, 221, 150, 150, false});
    EXPECT_TRUE(GetWindowLongA(main, GWL_STYLE) & WS_MINIMIZEBOX);
}

// The Chinese template itself: what the resource asks of every control.
TEST(MainTemplate, EveryControlInOrderWithItsIdClassTextStyleAndPlace)
{
    DialogTemplate dialog;
    // Naming the language keeps the result independent of the system's own language.
    ASSERT_TRUE(ReadDialogTemplate(IDD_MAIN, &dialog, nullptr, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)));
    EXPECT_EQ(dialog.title, "PROBE573");
    EXPECT_EQ(dialog.fontFace, u8"宋体");
    EXPECT_EQ(dialog.pointSize, 9);
    EXPECT_EQ(dialog.x, 150);
    EXPECT_EQ(dialog.y, 150);
    EXPECT_EQ(dialog.cx, 452);
    EXPECT_EQ(dialog.cy, 221);
    // DS_CENTER would make the dialog manager centre the window and ignore the x and y checked
    // above.
    EXPECT_FALSE(dialog.style & DS_CENTER);
    ASSERT_EQ(dialog.items.size(), std::size(kControls));

    for (size_t i = 0; i < dialog.items.size(); ++i) {
        const ControlRow &row = kControls[i];
        const Expected expected = ExpectedFor(row.kind);
        const TemplateItem &item = dialog.items[i];
        const DWORD style = item.style;
        SCOPED_TRACE(testing::Message() << "control #" << row.number << " (id " << row.id << ")");

        // The template keeps an id in 16 bits, so -1 is stored as 0xFFFF; the cast to short brings
        // it back to -1.
        EXPECT_EQ((short)item.id, row.id);
        // Windows treats class names without regard to case.
        EXPECT_EQ(lstrcmpiA(item.className.c_str(), expected.className), 0) << item.className;
        EXPECT_EQ(item.text, row.text ? row.text : "");
        // Button types are numbers, not flags: BS_AUTORADIOBUTTON is 9 and BS_DEFPUSHBUTTON is 1,
        // so testing a single bit would confuse them.
        EXPECT_EQ(style & expected.typeMask, (DWORD)expected.type);
        EXPECT_TRUE(style & WS_VISIBLE);
        EXPECT_EQ((style & WS_TABSTOP) != 0, expected.tabStop);
        EXPECT_EQ((style & WS_GROUP) != 0, expected.group);
        EXPECT_EQ((style & WS_DISABLED) != 0, row.kind == STATUS)
            << "the template leaves every button enabled; only the status line is disabled";
        if (row.kind == PUSH) {
            EXPECT_TRUE(style & BS_FLAT);
            EXPECT_NE(style & BS_TYPEMASK, (DWORD)BS_DEFPUSHBUTTON);
        }
        if (row.kind == EDIT || row.kind == EDIT_RO || row.kind == STATUS) {
            EXPECT_TRUE(style & ES_AUTOHSCROLL);
            EXPECT_TRUE(style & WS_BORDER);
            // The status line must not be read-only; WS_DISABLED is what keeps the user from
            // typing there.
            EXPECT_EQ((style & ES_READONLY) != 0, row.kind == EDIT_RO);
        }
        if (row.kind == COMBO) {
            EXPECT_TRUE(style & WS_VSCROLL);
        }
        EXPECT_EQ(item.x, row.x);
        EXPECT_EQ(item.y, row.y);
        EXPECT_EQ(item.cx, row.width);
        EXPECT_EQ(item.cy, row.height);
    }
}

// The window the dialog manager built from it, after start-up.
TEST_F(MainLayoutTest, TheLiveWindowHasTheControlsInTemplateOrderAndPlace)
{
    Start();
    std::vector<HWND> children;
    // Only direct children are walked. A drop-down combo box has an edit window inside it, which
    // an enumeration of all descendants would add to the count.
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    ASSERT_EQ(children.size(), std::size(kControls));

    for (size_t i = 0; i < children.size(); ++i) {
        const ControlRow &row = kControls[i];
        HWND control = children[i];
        SCOPED_TRACE(testing::Message() << "control #" << row.number << " (id " << row.id << ")");
        EXPECT_EQ(GetDlgCtrlID(control), row.id);
        EXPECT_EQ(ClassName(control), ExpectedFor(row.kind).className);
        // This also needs the main window itself to be visible, since IsWindowVisible looks at the
        // parents as well.
        EXPECT_TRUE(IsWindowVisible(control));
        // Edit fields are left out because the program may fill them at run time; the combo box
        // and status line drop out through their null text.
        if (row.text && row.kind != EDIT && row.kind != EDIT_RO) {
            EXPECT_EQ(WindowTextUtf8(control), row.text);
        }

        // The dialog manager converts position and size separately.
        RECT place = {row.x, row.y, row.width, row.height};
        // With a horizontal base unit of 7 pixels, row 16 has x 58 * 7 / 4 = 101.5, rounded to
        // 102, and width 45 * 7 / 4 = 78.75, rounded to 79. That ends at 181, while converting the
        // edge 103 directly gives 180.
        MapDialogRect(main, &place);
        RECT got;
        GetWindowRect(control, &got);
        // A null source window means screen coordinates; the two points are the rectangle's
        // corners, moved into the main window's client area.
        MapWindowPoints(nullptr, main, (POINT *)&got, 2);
        EXPECT_EQ(got.left, place.left);
        EXPECT_EQ(got.top, place.top);
        EXPECT_EQ(got.right - got.left, place.right);
        if (row.kind != COMBO) {  // 267 is the height with the list dropped down
            EXPECT_EQ(got.bottom - got.top, place.bottom);
        }
    }
}

}  // namespace
