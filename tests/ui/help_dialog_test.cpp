// The help window: its template, its text to the byte, opening in either
// connection state, the three ways out, and the main window working on
// while it is up.
#include <string>
#include <vector>

#include "ui/window_state.h"
#include "dialog_window_check.h"
#include "face_text.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

struct HelpLine {
    int indent;
    const char *chinese, *english;  // UTF-8
    const char *Text() const { return InFace(chinese, english); }
};

// The English says what the Chinese says, but counts the devices right.
const HelpLine kHelpLines[] = {
    {0, u8"1-支持多个设备", "1-Several devices"},
    {2, u8"通过设备号选择操作哪个设备", "The device number chooses the device the program works on"},
    {2, u8"0为第一个设备(靠CPU最近的设备)", "0 is the first device (the one nearest the processor)"},
    {2, u8"1为第二个设备", "1 is the second device"},
    {2, u8"...", "..."},
    {2, u8"n为第n-1个设备", "n is the (n+1)th device"},
    {0, u8"2-I/O读写", "2-I/O read and write"},
    {2, u8"支持以字节/字/双字模式对I/O端口访问,默认为字节方式访问",
     "I/O ports are accessed as bytes, words or double words; bytes by default"},
    {2, u8"支持直接地址/偏移地址访问I/O端口", "A port is named by a direct address or by an offset"},
    {6, u8"直接地址可以访问其他设备的I/O空间", "A direct address reaches the I/O space of other devices too"},
    {6, u8"偏移地址只能访问QZ573的I/O空间", "An offset reaches only the QZ573's own I/O space"},
    {2, u8"支持读/写访问", "Ports are read and written"},
    {0, u8"3-配置空间读写", "3-Configuration space read and write"},
    {2, u8"支持字节读/写访问,详细说明请查阅QZ573芯片手册",
     "Bytes are read and written; see the QZ573 data sheet for the registers"},
    {0, u8"4-EEPROM读写", "4-EEPROM read and write"},
    {2, u8"QZ573支持I2C接口与外设通讯,QZ573评估板演示操作24C02,支持读/写EEPROM",
     "The QZ573 talks to peripherals over I2C: the evaluation board's 24C02 EEPROM is read and written"},
    {0, u8"5-SPI接口FLASH操作", "5-SPI flash"},
    {2, u8"QZ573支持SPI接口与外设通讯,QZ573评估板演示操作25VF512,支持读/编程/擦除FLASH",
     "The QZ573 talks to peripherals over SPI: the evaluation board's 25VF512 flash is read, programmed and erased"},
    {0, u8"6-中断测试", "6-Interrupt test"},
    {2, u8"电平/边沿中断类型可选(在打开设备时设置)", "Level or edge triggered interrupts: the program sets the type when it opens the device"},
    {2, u8"该程序通过输出引脚GP0来控制INT#触发中断,在测试时请把INT#与A15短接",
     "The program drives INT# from the output pin GP0: for the test, wire INT# to A15"},
    {2, u8"该程序使用低电平有效的电平触发方式,如采用其他方式请在打开设备时设置",
     "The program sets level triggering, active low; the window offers no other type"},
    {2, u8"该程序通过\"测试中断\"按键来控制GP0产生一个下降沿脉冲信号和一个上升沿脉冲信号从而触发中断",
     "The \"Test interrupt\" button makes GP0 give a falling and a rising edge pulse, which raise the interrupt"},
};
const int kLineCount = (int)std::size(kHelpLines);

// Line i as the edit shows it: the indent, the text and, on every line but
// the last, one trailing space.
std::string ExpectedLine(int i)
{
    return std::string(kHelpLines[i].indent, ' ') + kHelpLines[i].Text() +
           (i + 1 < kLineCount ? " " : "");
}

std::string ExpectedText()
{
    std::string text;
    for (int i = 0; i < kLineCount; ++i)
        text += ExpectedLine(i) + (i + 1 < kLineCount ? "\r\n" : "");
    return text;
}

// Line `line` of a multi-line edit, read through the W function, as UTF-8.
std::string EditLine(HWND edit, int line)
{
    wchar_t buffer[512] = {};
    buffer[0] = (wchar_t)(std::size(buffer) - 1);
    LRESULT got = SendMessageW(edit, EM_GETLINE, line, (LPARAM)buffer);
    return Utf8FromWide(std::wstring(buffer, (size_t)got));
}

const char kBoard[] = "[board]\nchips = 0\n";

class HelpDialogTest : public MainWindowTest {
protected:
    // Presses Help and waits for its window.
    HWND OpenHelp()
    {
        ui.Click(main, IDC_HELP);
        HWND help = ui.WaitForDialog(g_hHelpDlg);
        EXPECT_TRUE(help) << "the help window did not appear";
        return help;
    }

    // The window with the keyboard focus on the UI thread.
    HWND Focus()
    {
        GUITHREADINFO thread = {};
        thread.cbSize = sizeof thread;
        GetGUIThreadInfo(ui.ThreadId(), &thread);
        return thread.hwndFocus;
    }

    void ExpectHelpUp(HWND help)
    {
        EXPECT_TRUE(IsWindow(help) && IsWindowVisible(help)) << "the help window is gone";
        EXPECT_FALSE(ui.Enabled(main, IDC_HELP)) << "Help stays disabled while its window is up";
    }

    void CloseWithEscape(HWND help)
    {
        PostMessageA(help, WM_KEYDOWN, VK_ESCAPE, 1);
        ui.Sync();
        ASSERT_TRUE(UiSession::WaitFor([&] { return !IsWindow(help); })) << "Escape left it open";
        ui.Sync();
    }
};

TEST_F(HelpDialogTest, TheTemplate)
{
    Start(kBoard);
    HWND help = OpenHelp();
    ASSERT_TRUE(help);

    if (EnglishFace())
        CheckDialogWindow(help, {"Help", 434, 214, 150, 150, true});
    else
        CheckDialogWindow(help, {"HELP", 407, 330, 150, 150, true});

    HWND edit = GetWindow(help, GW_CHILD);
    ASSERT_TRUE(edit);
    EXPECT_EQ(GetWindow(edit, GW_HWNDNEXT), nullptr) << "the text is the only control";
    EXPECT_EQ(GetDlgCtrlID(edit), IDC_HELP_TEXT);
    EXPECT_EQ(ClassName(edit), "Edit");
    LONG editStyle = GetWindowLongA(edit, GWL_STYLE);
    for (LONG bit : {(LONG)ES_MULTILINE, (LONG)ES_READONLY, (LONG)ES_AUTOHSCROLL, (LONG)WS_VSCROLL,
                     (LONG)WS_TABSTOP, (LONG)WS_VISIBLE})
        EXPECT_TRUE(editStyle & bit) << "edit style bit 0x" << std::hex << bit;
    EXPECT_FALSE(editStyle & WS_HSCROLL) << "it scrolls sideways without a bar";
    EXPECT_TRUE((editStyle & WS_BORDER) || (GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
        << "the edit has a border";
    RECT place = EnglishFace() ? RECT{7, 7, 420, 200} : RECT{7, 7, 393, 309};
    MapDialogRect(help, &place);
    RECT got;
    GetWindowRect(edit, &got);
    MapWindowPoints(nullptr, help, (POINT *)&got, 2);
    EXPECT_EQ(got.left, place.left);
    EXPECT_EQ(got.top, place.top);
    EXPECT_EQ(got.right - got.left, place.right);
    EXPECT_EQ(got.bottom - got.top, place.bottom);
}

TEST_F(HelpDialogTest, ShowsTheTwentyThreeLinesToTheByte)
{
    Start(kBoard);
    HWND help = OpenHelp();
    ASSERT_TRUE(help);
    HWND edit = GetDlgItem(help, IDC_HELP_TEXT);

    // The program holds code page 936 bytes; the edit must give back the
    // text through the W function on every system, and exactly those bytes
    // through the A function on a system of code page 936.
    const std::string expected = ExpectedText();
    EXPECT_EQ(WindowTextUtf8(edit), expected) << "as UTF-16";
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(WindowTextUtf8(edit)), "") << "the English help";
        EXPECT_EQ(FirstCjk(WindowTextUtf8(help)), "") << "the English caption";
    }
    if (GetACP() == 936) {
        EXPECT_EQ(WindowTextAnsi(edit), GbkFromUtf8(expected)) << "as code page 936 bytes";
    }

    ASSERT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), kLineCount);
    for (int i = 0; i < kLineCount; ++i)
        EXPECT_EQ(EditLine(edit, i), ExpectedLine(i)) << "line " << i + 1;

    // Typing changes nothing: the text is read-only.
    ui.Type(help, IDC_HELP_TEXT, "abc\b\b");
    EXPECT_EQ(WindowTextUtf8(edit), expected);
}

TEST_F(HelpDialogTest, LongLinesScrollSidewaysInsteadOfWrapping)
{
    Start(kBoard);
    HWND help = OpenHelp();
    ASSERT_TRUE(help);
    HWND edit = GetDlgItem(help, IDC_HELP_TEXT);

    // Narrowed to a fraction of its width every long line would wrap in an
    // edit that wraps words; this one keeps 23 lines.
    RECT rect;
    GetWindowRect(edit, &rect);
    MapWindowPoints(nullptr, help, (POINT *)&rect, 2);
    SetWindowPos(edit, nullptr, 0, 0, (rect.right - rect.left) / 4, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ui.Sync();
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), kLineCount);

    // With the caret at the end of the longest line the line's start has
    // scrolled off to the left.
    const int line = 17;  // "QZ573支持SPI接口...", "The QZ573 talks to peripherals over SPI..."
    LRESULT start = SendMessageW(edit, EM_LINEINDEX, line, 0);
    LRESULT end = start + SendMessageW(edit, EM_LINELENGTH, start, 0);
    SendMessageW(edit, EM_SETSEL, end, end);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    LRESULT position = SendMessageW(edit, EM_POSFROMCHAR, start, 0);
    EXPECT_LT((short)LOWORD(position), 0) << "the start of line 18 is still in view";
}

struct OpenState {
    const char *name;
    bool chipOpen;
};

class HelpOpens : public HelpDialogTest, public testing::WithParamInterface<OpenState> {};

TEST_P(HelpOpens, WithNothingSelectedAndHelpDisabled)
{
    Start(kBoard);
    if (GetParam().chipOpen)
        Open(0);
    size_t callsBefore = TraceLines().size();

    HWND help = OpenHelp();
    ASSERT_TRUE(help);
    ui.ExpectNoBox();
    ExpectHelpUp(help);
    EXPECT_TRUE(IsWindowEnabled(main)) << "the main window stays usable";
    EXPECT_EQ(WindowTextUtf8(GetDlgItem(help, IDC_HELP_TEXT)), ExpectedText());

    HWND edit = GetDlgItem(help, IDC_HELP_TEXT);
    EXPECT_NE(Focus(), edit) << "the text must not have the focus";
    DWORD selStart = 0, selEnd = 0;
    SendMessageW(edit, EM_GETSEL, (WPARAM)&selStart, (LPARAM)&selEnd);
    EXPECT_EQ(selStart, selEnd) << "no text shows selected";

    EXPECT_EQ(TraceLines().size(), callsBefore) << "help calls no library function";
}

INSTANTIATE_TEST_SUITE_P(States, HelpOpens,
                         testing::Values(OpenState{"NoChipOpen", false}, OpenState{"ChipOpen", true}),
                         [](const testing::TestParamInfo<OpenState> &info) {
                             return std::string(info.param.name);
                         });

// The ways a user closes the window: there is no button in it.
enum CloseWay { ESCAPE_ON_DIALOG, ESCAPE_IN_TEXT, CLOSE_BOX };

struct CloseCase {
    const char *name;
    CloseWay way;
};

class HelpCloses : public HelpDialogTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(HelpCloses, AndHelpCanBePressedAgain)
{
    Start(kBoard);
    HWND help = OpenHelp();
    ASSERT_TRUE(help);
    HWND edit = GetDlgItem(help, IDC_HELP_TEXT);

    switch (GetParam().way) {
    case ESCAPE_ON_DIALOG:
        PostMessageA(help, WM_KEYDOWN, VK_ESCAPE, 1);
        break;
    case ESCAPE_IN_TEXT:
        // The key as the keyboard delivers it while the text has the focus
        // (after a click into it): to the edit, which takes Escape for its
        // own and asks its dialog to close.
        PostMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        PostMessageA(edit, WM_KEYDOWN, VK_ESCAPE, 1);
        break;
    case CLOSE_BOX:
        PostMessageA(help, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
    ui.Sync();
    ASSERT_TRUE(UiSession::WaitFor([&] { return !IsWindow(help); })) << "the help window stayed open";
    ui.Sync();
    EXPECT_TRUE(ui.Enabled(main, IDC_HELP)) << "Help is enabled again";
    EXPECT_FALSE(ui.Ended()) << "closing help must not end the program";
    ui.ExpectNoBox();

    HWND again = OpenHelp();
    ASSERT_TRUE(again);
    ExpectHelpUp(again);
    CloseWithEscape(again);
    EXPECT_TRUE(ui.Enabled(main, IDC_HELP));
}

INSTANTIATE_TEST_SUITE_P(Ways, HelpCloses,
                         testing::Values(CloseCase{"EscapeOnTheDialog", ESCAPE_ON_DIALOG},
                                         CloseCase{"EscapeInTheText", ESCAPE_IN_TEXT},
                                         CloseCase{"CloseBox", CLOSE_BOX}),
                         [](const testing::TestParamInfo<CloseCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(HelpDialogTest, MainWindowWorksOnWhileHelpIsUp)
{
    Start(kBoard);
    HWND help = OpenHelp();
    ASSERT_TRUE(help);

    Open(0);
    EXPECT_EQ(ui.Text(main, IDC_STATUS), InFace(u8"设备0已经打开", "Device 0 is open."));
    ExpectHelpUp(help);

    // A feature button answers from inside the help window's modal loop.
    ui.Click(main, IDC_INT_TEST);
    CheckBox(ui.ExpectBox(),
             {InFace(u8"请确保INT#与A15连接,否则将不会产生中断",
                     "Make sure INT# is wired to A15; without that wire no interrupt occurs."),
              U8_CAPTION_INFO, MessageBoxInfo::kNone},
             main);
    EXPECT_TRUE(UiSession::WaitFor([&] { return ui.Text(main, IDC_INT_COUNT) != ""; }))
        << "the interrupt count did not show";
    ExpectHelpUp(help);

    ui.Click(main, IDC_CLOSE_DEVICE);
    EXPECT_EQ(ui.Text(main, IDC_STATUS), InFace(u8"设备0已经关闭", "Device 0 is closed."));
    ExpectHelpUp(help);
    EXPECT_EQ(g_hHelpDlg, help) << "Close leaves the help window alone";

    CloseWithEscape(help);
    EXPECT_TRUE(ui.Enabled(main, IDC_HELP));
    EXPECT_FALSE(ui.Ended());
}

}  // namespace
