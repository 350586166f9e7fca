// The main window at start, opening and closing a chip, leaving, the
// open-chip guard, and the hex fields' typing filter.
#include "app/main_dialog.h"
#include "ui/device_state.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

// These buttons need an open chip and are switched as a group. IDC_OPEN_DEVICE is left out because
// it goes the other way: enabled while no chip is open, disabled once one is.
const int kDeviceButtons[] = {IDC_IO_GO,    IDC_CFG_GO,  IDC_INT_TEST, IDC_I2C_GO,
                              IDC_IDENTITY, IDC_SPI_SET, IDC_SPI_TEST, IDC_CLOSE_DEVICE};

// Chip 3 with easily recognised resources; chip 0 as built in.
const char kBoard[] =
    "[board]\nchips = 0, 3\ndll_version = 0x1a\ndriver_version = 0x0\n"
    "[chip3]\nio_base = 0x300\nirq = 5\n";

class MainWindowBehaviour : public MainWindowTest {
protected:
    // The loop uses EXPECT with the id in the message, so one run names all the buttons in the
    // wrong state instead of stopping at the first.
    void ExpectDeviceButtons(bool enabled)
    {
        for (int id : kDeviceButtons)
            EXPECT_EQ(ui.Enabled(main, id), enabled) << "button " << id;
    }
};

TEST_F(MainWindowBehaviour, StartsClosedWithTheDefaults)
{
    Start(kBoard);
    // The two lists cover seven radio groups: one button of each group is in `checked`, the rest
    // in `unchecked`. The I/O width is the group with three choices, which is why the second list
    // is longer by one.
    const int checked[] = {IDC_IO_OFFSET, IDC_IO_BYTE,      IDC_IO_READ, IDC_CFG_READ,
                           IDC_I2C_READ,  IDC_SPI_CLK_HIGH, IDC_SPI_IO3};
    const int unchecked[] = {IDC_IO_DIRECT, IDC_IO_WORD,  IDC_IO_DWORD,    IDC_IO_WRITE,
                             IDC_CFG_WRITE, IDC_I2C_WRITE, IDC_SPI_CLK_LOW, IDC_SPI_IO4};
    for (int id : checked)
        EXPECT_TRUE(ui.Checked(main, id)) << "radio " << id;
    for (int id : unchecked)
        EXPECT_FALSE(ui.Checked(main, id)) << "radio " << id;

    HWND selector = GetDlgItem(main, IDC_DEVICE_NUMBER);
    // ASSERT, because the loop below asks for entries 0 to 15 by index and means nothing if the
    // list has another length.
    ASSERT_EQ(SendMessageA(selector, CB_GETCOUNT, 0, 0), 16);
    for (int i = 0; i < 16; ++i) {
        // A fresh zeroed buffer on each pass: a fetch that fails then compares as an empty text,
        // not as the entry before it. Eight characters are ample for the longest entry, "15" and
        // its terminator.
        wchar_t entry[8] = {};
        SendMessageW(selector, CB_GETLBTEXT, i, (LPARAM)entry);
        EXPECT_EQ(Utf8FromWide(entry), std::to_string(i));
    }
    EXPECT_EQ(SendMessageA(selector, CB_GETCURSEL, 0, 0), 0);

    ExpectDeviceButtons(false);
    EXPECT_TRUE(ui.Enabled(main, IDC_OPEN_DEVICE));
    EXPECT_TRUE(ui.Enabled(main, IDC_HELP));
    EXPECT_TRUE(ui.Enabled(main, IDC_EXIT));
    EXPECT_EQ(ui.Text(main, IDC_STATUS), InFace(u8"设备关闭,请先打开指定设备", "No device is open. Choose a device and press Open device."));

    // Without a window manager nothing activates the window; activating it
    // gives the focus to the control the dialog manager chose at start.
    HWND focus = nullptr;
    // The active window and the focus belong to a thread's message queue. Asked from the test's
    // thread, GetFocus would not see the dialog's focus, so both calls run on the thread that owns
    // the window.
    ui.RunOnUiThread([&] {
        SetActiveWindow(main);
        focus = GetFocus();
    });
    // A combo box with an edit part passes the focus on to that child, so the selector itself or a
    // direct child of it is accepted.
    EXPECT_TRUE(focus == selector || GetParent(focus) == selector)
        << "the focus starts on the device selector, not on " << ClassName(focus) << " "
        << GetDlgCtrlID(focus);
    ui.ExpectNoBox();
    EXPECT_TRUE(TraceLines().empty()) << "start-up calls no library function";

    // Every label, button and frame, and the caption, in the face here.
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(WindowTextUtf8(main)), "");
        // GetWindow walks the direct children in Z order and returns null after the last one. In
        // the Chinese face such characters are expected, so the walk is made in the English face
        // alone.
        for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            EXPECT_EQ(FirstCjk(WindowTextUtf8(child)), "") << "control " << GetDlgCtrlID(child);
    }
}

// The title bar shows the program's icon (its menu holds the choice of
// face), and Alt+Tab the big one: each the program's own, at its size (the
// icon holds a picture of each).
TEST_F(MainWindowBehaviour, ShowsTheProgramsIconBigAndSmall)
{
    Start(kBoard);
    // The widths come from the system's metrics rather than fixed numbers, so the test holds at
    // other display scalings too.
    const struct {
        WPARAM which;
        int width;
    } kIcons[] = {{ICON_BIG, GetSystemMetrics(SM_CXICON)}, {ICON_SMALL, GetSystemMetrics(SM_CXSMICON)}};
    for (const auto &expected : kIcons) {
        SCOPED_TRACE(expected.which == ICON_BIG ? "big" : "small");
        // WM_GETICON returns the handle the window goes on using. It stays the window's and must
        // not be destroyed here, unlike the bitmaps fetched from it below.
        HICON icon = (HICON)SendMessageW(main, WM_GETICON, expected.which, 0);
        ASSERT_TRUE(icon);
        EXPECT_NE(icon, LoadIconW(nullptr, (LPCWSTR)IDI_APPLICATION)) << "the program's own";
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour = {};
        // A black-and-white icon has no colour bitmap, so the mask stands in. Its height is then
        // doubled, for it holds two masks one above the other, but its width is still the icon's,
        // so the width is what is compared.
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, expected.width);
        // GetIconInfo makes new bitmaps that the caller must delete, or each pass would leak two
        // GDI objects. With no colour bitmap the first call gets null and merely fails.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

TEST_F(MainWindowBehaviour, OpenShowsTheChipAndRegistersTheRoutineLast)
{
    Start(kBoard);
    Open(3);
    EXPECT_EQ(ui.Text(main, IDC_STATUS), InFace(u8"设备3已经打开", "Device 3 is open."));
    ExpectDeviceButtons(true);
    EXPECT_FALSE(ui.Enabled(main, IDC_OPEN_DEVICE));
    // The fields differ in form: the versions are lower-case hex without padding (0x1a gives "1a",
    // 0 gives "0"), the interrupt line has two digits (5 gives "05") and the I/O base four (0x300
    // gives "0300").
    EXPECT_EQ(ui.Text(main, IDC_DLL_VERSION), "1a");
    EXPECT_EQ(ui.Text(main, IDC_DRIVER_VERSION), "0");
    EXPECT_EQ(ui.Text(main, IDC_IRQ_LINE), "05");
    EXPECT_EQ(ui.Text(main, IDC_IO_BASE), "0300");
    EXPECT_EQ(g_ioBase, 0x300u);

    // These are beginnings of trace lines, in call order. The results of the open, of the two
    // version calls and of the registration are left off and so not compared; the two resource
    // calls include theirs.
    const std::vector<std::string> expected = {
        "QZ573mOpenDevice(0x3, 0x0, 0x1, 0x0)",
        "QZ573GetVersion()",
        "QZ573GetDrvVersion()",
        "QZ573mGetIntLine(0x3, out=0x5) = 0x1",
        "QZ573mGetIoBaseAddr(0x3, out=0x300) = 0x1",
        "QZ573mSetIntRoutine(0x3, routine)",
    };
    std::vector<std::string> trace = TraceLines();
    // The count is asserted first, since the loop indexes the trace by the length of `expected`.
    // In the loop, rfind with position 0 can match at the start of the line and nowhere else,
    // which makes it a prefix test.
    ASSERT_EQ(trace.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(trace[i].rfind(expected[i], 0), 0u) << "call " << i << ": " << trace[i];
}

struct FailedOpenCase {
    int selection;  // -1: nothing selected
    const char *text;
    const char *traceCall;
};

TEST_F(MainWindowBehaviour, FailedOpenChangesNothingButTheNumber)
{
    // With nothing selected the index is -1, which in eight bits is 0xff. That is the number
    // handed to the library, and the box shows it as 255.
    const FailedOpenCase cases[] = {
        {5, InFace(u8"无法打开设备5,请确保设备已经插入", "Cannot open device 5. Make sure the board is plugged in."), "QZ573mOpenDevice(0x5, 0x0, 0x1, 0x0) = 0xffffffff"},
        {-1, InFace(u8"无法打开设备255,请确保设备已经插入", "Cannot open device 255. Make sure the board is plugged in."), "QZ573mOpenDevice(0xff, 0x0, 0x1, 0x0) = 0xffffffff"},
    };
    Start(kBoard);
    // Both attempts run in one session, so the second also shows that the first failure left Open
    // usable and the fields untouched.
    for (const FailedOpenCase &c : cases) {
        SCOPED_TRACE(c.text);
        ui.SelectDevice(c.selection);
        ui.Click(main, IDC_OPEN_DEVICE);
        CheckBox(ui.ExpectBox(), {c.text, U8_CAPTION_INFO, MessageBoxInfo::kError}, main);
        EXPECT_EQ(TraceLines().back(), c.traceCall);
        EXPECT_EQ(ui.Text(main, IDC_STATUS), InFace(u8"设备关闭,请先打开指定设备", "No device is open. Choose a device and press Open device."));
        EXPECT_TRUE(ui.Enabled(main, IDC_OPEN_DEVICE));
        ExpectDeviceButtons(false);
        EXPECT_EQ(ui.Text(main, IDC_DLL_VERSION), "");
    }
    // The trace grows over both cases. One line for each attempt makes two, so a version or
    // resource call after a failed open would raise the count.
    EXPECT_EQ(TraceLines().size(), 2u) << "nothing but the two open attempts";
}

struct ResourceFailureCase {
    // The library call's exact name. It serves as the key in the [faults] section, as the prefix
    // searched for in the trace and as the test's name, so it may hold only letters, digits and
    // underscores.
    const char *fault;
    const char *text;
    int emptyField, shownField;
    const char *shownText;
    size_t routines;  // registrations over both opens: none without the I/O base
};

class ResourceFailureTest : public MainWindowTest,
                            public testing::WithParamInterface<ResourceFailureCase> {};

// Chip 0 first, with every call answered; then chip 3, where the call
// fails: its field must not keep chip 0's value.
TEST_P(ResourceFailureTest, IsReportedOnceTheFieldEmptiedAndTheOpenCompletes)
{
    const ResourceFailureCase &c = GetParam();
    // The fault's value is the number of the call that fails: with 2, chip 0's open gets its
    // answer and chip 3's does not. Chip 3's irq 9 and base 0x300 differ from chip 0's 5 and
    // 0xD000, so a value left over from chip 0 would be noticed.
    Start(std::string("[board]\nchips = 0, 3\n[chip3]\nio_base = 0x300\nirq = 9\n[faults]\n") +
          c.fault + " = 2\n");
    Open(0);
    EXPECT_EQ(ui.Text(main, IDC_IRQ_LINE), "05");
    EXPECT_EQ(ui.Text(main, IDC_IO_BASE), "D000");
    ui.Click(main, IDC_CLOSE_DEVICE);
    ui.ExpectNoBox();

    ui.SelectDevice(3);
    ui.Click(main, IDC_OPEN_DEVICE);
    CheckBox(ui.ExpectBox(), {c.text, U8_CAPTION_NOTE, MessageBoxInfo::kError}, main);
    // The box before this has been answered, so a second one here would mean that the failure was
    // reported twice.
    ui.ExpectNoBox();
    EXPECT_EQ(ui.Text(main, c.emptyField), "");
    EXPECT_EQ(ui.Text(main, c.shownField), c.shownText);
    EXPECT_EQ(ui.Text(main, IDC_STATUS), InFace(u8"设备3已经打开", "Device 3 is open."));
    EXPECT_TRUE(ui.Enabled(main, IDC_CLOSE_DEVICE));
    // If the interrupt line cannot be read, both opens still register the routine, giving 2. If
    // the I/O base cannot be read, chip 3's open skips the registration, leaving chip 0's, which
    // gives 1.
    EXPECT_EQ(TraceCalls("QZ573mSetIntRoutine").size(), c.routines);
    EXPECT_EQ(TraceCalls(c.fault).back(), std::string(c.fault) + "(0x3, out=-) = 0x0");
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ResourceFailureTest,
    testing::Values(
        ResourceFailureCase{"QZ573mGetIntLine", InFace(u8"获得中断号失败!", "Cannot read the interrupt line."), IDC_IRQ_LINE, IDC_IO_BASE, "0300", 2},
        ResourceFailureCase{"QZ573mGetIoBaseAddr", InFace(u8"获得I/O基址失败!", "Cannot read the I/O base address."), IDC_IO_BASE, IDC_IRQ_LINE, "09", 1}),
    [](const testing::TestParamInfo<ResourceFailureCase> &info) { return std::string(info.param.fault); });

TEST_F(MainWindowBehaviour, CloseKeepsTheInformationAndOffersOpenAgain)
{
    Start(kBoard);
    Open(3);
    ui.Click(main, IDC_CLOSE_DEVICE);
    ui.ExpectNoBox();
    EXPECT_EQ(ui.Text(main, IDC_STATUS), InFace(u8"设备3已经关闭", "Device 3 is closed."));
    ExpectDeviceButtons(false);
    EXPECT_TRUE(ui.Enabled(main, IDC_OPEN_DEVICE));
    EXPECT_EQ(ui.Text(main, IDC_DLL_VERSION), "1a");
    EXPECT_EQ(ui.Text(main, IDC_IRQ_LINE), "05");
    EXPECT_EQ(ui.Text(main, IDC_IO_BASE), "0300");
    EXPECT_EQ(TraceLines().back(), "QZ573mCloseDevice(0x3) = 0x1");

    // The guard now quotes the close text; Close again says the chip is not open.
    ui.Command(main, IDC_IO_GO);
    CheckBox(ui.ExpectBox(), {InFace(u8"设备3已经关闭", "Device 3 is closed."), U8_CAPTION_INFO, MessageBoxInfo::kNone}, main);
    ui.Command(main, IDC_CLOSE_DEVICE);
    CheckBox(ui.ExpectBox(), {InFace(u8"设备3没有打开", "Device 3 is not open."), U8_CAPTION_INFO, MessageBoxInfo::kNone}, main);
    EXPECT_EQ(ui.Text(main, IDC_STATUS), InFace(u8"设备3已经关闭", "Device 3 is closed.")) << "the status line stays";

    // Reopening works, on another number too.
    Open(0);
    EXPECT_EQ(ui.Text(main, IDC_STATUS), InFace(u8"设备0已经打开", "Device 0 is open."));
}

TEST_F(MainWindowBehaviour, GuardedCommandsWithNoChipOpenShowTheStatusText)
{
    Start(kBoard);
    // The device buttons without Close device, which answers with a text of its own when no chip
    // is open.
    const int guarded[] = {IDC_IO_GO,    IDC_CFG_GO,  IDC_I2C_GO,  IDC_IDENTITY,
                           IDC_SPI_TEST, IDC_SPI_SET, IDC_INT_TEST};
    for (int id : guarded) {
        ui.Command(main, id);
        // Before the first Close the status text is still empty.
        CheckBox(ui.ExpectBox(), {u8"", U8_CAPTION_INFO, MessageBoxInfo::kNone}, main);
        // A command must raise one box and no more. A second one left standing would be taken for
        // the answer to the next command in the list.
        ui.ExpectNoBox();
    }
    EXPECT_TRUE(TraceLines().empty()) << "no command reached the library";

    // Open while a chip is open repeats the open text.
    Open(0);
    ui.Command(main, IDC_OPEN_DEVICE);
    CheckBox(ui.ExpectBox(), {InFace(u8"设备0已经打开", "Device 0 is open."), U8_CAPTION_INFO, MessageBoxInfo::kNone}, main);
    EXPECT_EQ(TraceCalls("QZ573mOpenDevice").size(), 1u);
}

TEST_F(MainWindowBehaviour, OkIsNotACommandOfTheMainWindow)
{
    Start(kBoard);
    // The dialog manager sends IDOK when Enter is pressed and the dialog has no default button, so
    // the main window must let it pass without ending.
    ui.Command(main, IDOK);
    ui.ExpectNoBox();
    EXPECT_FALSE(ui.Ended());
    // FALSE from a dialog procedure means that the message was not handled. The three calls are
    // IDOK, a click on a radio button and a change in an edit field, where the high word of wParam
    // carries the notification and the low word the control.
    EXPECT_EQ(MainDlgProc(main, WM_COMMAND, IDOK, 0), FALSE);
    EXPECT_EQ(MainDlgProc(main, WM_COMMAND, IDC_IO_WORD, 0), FALSE);
    EXPECT_EQ(MainDlgProc(main, WM_COMMAND, MAKEWPARAM(IDC_IO_ADDR, EN_CHANGE), 0), FALSE);
    EXPECT_TRUE(TraceLines().empty());
}


// The program's own message must not be one of the dialog manager's: a
// default button set by DM_SETDEFID is the one that draws as the default.
TEST_F(MainWindowBehaviour, TheDialogManagersMessagesReachIt)
{
    Start(kBoard);
    LRESULT defaultId = 0;
    LONG style = 0;
    // DM_GETDEFID and DM_SETDEFID are WM_USER and WM_USER + 1, the start of the range programs use
    // for messages of their own. A private message with either number would be handled by the
    // program and never get to the dialog manager.
    ui.RunOnUiThread([&] {
        SendMessageA(main, DM_SETDEFID, IDC_HELP, 0);
        defaultId = SendMessageA(main, DM_GETDEFID, 0, 0);
        style = GetWindowLongA(GetDlgItem(main, IDC_HELP), GWL_STYLE);
    });
    // The reply has DC_HASDEFID in its high word when a default button is set, and that button's
    // id in its low word.
    EXPECT_EQ(HIWORD(defaultId), DC_HASDEFID);
    EXPECT_EQ(LOWORD(defaultId), IDC_HELP);
    EXPECT_EQ(style & BS_TYPEMASK, BS_DEFPUSHBUTTON) << "the help button draws as the default";
    ui.ExpectNoBox();
    EXPECT_FALSE(ui.Ended());
}
struct ExitCase {
    const char *how;
    UINT message;
    WPARAM wParam;
};

class ExitTest : public MainWindowTest, public testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, ClosesDeviceZeroAndEndsWithOne)
{
    Start(kBoard);
    // Posted rather than sent, so the message goes through the dialog's queue and the test's
    // thread does not wait inside a window that is being closed.
    PostMessageA(main, GetParam().message, GetParam().wParam, 0);
    // Waiting for the end comes before reading the trace, because the close call is made on the
    // way out.
    EXPECT_EQ(ui.WaitForEnd(), EXIT_CODE_NORMAL);
    std::vector<std::string> trace = TraceLines();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].rfind("QZ573mCloseDevice(0x0) = ", 0), 0u)
        << "no chip was opened: device 0 is closed all the same; got " << trace[0];
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ExitTest,
    testing::Values(ExitCase{"ExitButton", WM_COMMAND, IDC_EXIT},
                    ExitCase{"Escape", WM_COMMAND, IDCANCEL},
                    ExitCase{"CloseBox", WM_SYSCOMMAND, SC_CLOSE}),
    [](const testing::TestParamInfo<ExitCase> &info) { return std::string(info.param.how); });

TEST_F(MainWindowBehaviour, ExitAfterCloseNamesTheLastDevice)
{
    Start(kBoard);
    Open(3);
    ui.Click(main, IDC_CLOSE_DEVICE);
    ui.Click(main, IDC_EXIT);
    EXPECT_EQ(ui.WaitForEnd(), EXIT_CODE_NORMAL);
    // One close comes from the button and one from leaving. Leaving closes the last device number
    // even though that chip is closed already, so the number 3 must outlive the first close.
    EXPECT_EQ(TraceCalls("QZ573mCloseDevice").size(), 2u);
    EXPECT_EQ(TraceLines().back().rfind("QZ573mCloseDevice(0x3)", 0), 0u);
}

// ---- the hex fields ----

struct TypingCase {
    int field;
    const char *typed;
    const char *shown;
};

TEST_F(MainWindowBehaviour, HexFieldsLetOnlyDigitsThroughUpToTheirLength)
{
    // The address field of the I/O group takes 4 digits, its data field 8 and the other four
    // fields 2: "123456" leaves "1234". In the last case the literal is split after \x1b because a
    // hex escape takes in all hex digits that follow, and the 7 would become part of it.
    const TypingCase cases[] = {
        {IDC_IO_ADDR, "1g2", "12"},
        {IDC_IO_ADDR, "123456", "1234"},
        {IDC_IO_ADDR, "aBcD", "aBcD"},  // letters keep their case
        {IDC_IO_DATA, "123456789", "12345678"},
        {IDC_IO_DATA, "12 -x.Z", "12"},
        {IDC_CFG_ADDR, "fff", "ff"},
        {IDC_CFG_DATA, "q9", "9"},
        {IDC_I2C_ADDR, "A5F", "A5"},
        {IDC_I2C_DATA, "0F", "0F"},
        {IDC_IO_ADDR, "12\b", "1"},                      // backspace edits as usual
        {IDC_IO_ADDR, "12\x01\x03\x18\x1a", "12"},       // ^A ^C ^X ^Z dropped
        {IDC_IO_ADDR, "\r\n\x1b" "7", "7"},
    };
    Start(kBoard);
    for (const TypingCase &c : cases) {
        // Several cases share a field, so it is emptied first; otherwise the typed text would add
        // to the text of the case before and run into the length limit.
        ui.Paste(main, c.field, "");
        ui.Type(main, c.field, c.typed);
        EXPECT_EQ(ui.Text(main, c.field), c.shown) << "typed into " << c.field;
    }
    ui.ExpectNoBox();
    EXPECT_FALSE(ui.Ended()) << "Enter and Escape typed into a field are dropped by the filter";
}

TEST_F(MainWindowBehaviour, ControlShortcutsDoNothingButThePasteCommandIsNotFiltered)
{
    Start(kBoard);
    HWND field = GetDlgItem(main, IDC_IO_DATA);
    ui.Type(main, IDC_IO_DATA, "12");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The clipboard takes movable global memory. Four bytes hold "xyz" and its terminator.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 4);
    lstrcpyA((char *)GlobalLock(memory), "xyz");
    GlobalUnlock(memory);
    // Once this succeeds the memory belongs to the system, so it is not freed here. The clipboard
    // must then be closed, or the field could not open it to paste.
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();

    ui.Type(main, IDC_IO_DATA, "\x16");  // Ctrl+V reaches the field as a character
    EXPECT_EQ(ui.Text(main, IDC_IO_DATA), "12");

    // The context menu's Paste sends WM_PASTE: that text is not filtered.
    PostMessageA(field, WM_PASTE, 0, 0);
    // WM_PASTE was only posted, so the UI thread must work through its queue before the text is
    // read.
    ui.Sync();
    EXPECT_EQ(ui.Text(main, IDC_IO_DATA), "12xyz");
}

}  // namespace
