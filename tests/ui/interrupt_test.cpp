// The interrupt test through the real main window on the simulated board:
// the GP0 pulse of IDC_INT_TEST, the routine the library calls on its own
// thread, and the count shown in IDC_INT_COUNT.
#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "ui/device_state.h"
#include "device/qz573dll.h"
#include "core/interrupt.h"
#include "sim/sim_test_api.h"
#include "ui/resource_ids.h"
#include "ui_session.h"

using namespace probe_test;

namespace {

const char kWarning[] = u8"请确保INT#与A15连接,否则将不会产生中断";

// Chip 0 at 0xD000 (GP0 register 0xD0F1), chip 3 at 0x300 (0x3F1).
const char kBoard[] =
    "[board]\nchips = 0, 3\n[chip0]\nio_base = 0xd000\n[chip3]\nio_base = 0x300\n";
const char kUnwiredBoard[] = "[chip0]\nio_base = 0xd000\nint_wired = no\n";

// Guards against a hang, not speed checks: the burst gets room for a
// loaded machine, everything else is over in a moment.
const DWORD kWaitMs = 20000;
const DWORD kBurstMs = 90000;

// True while the UI thread takes messages (within 50 ms).
bool Answers(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 50, &result) != 0;
}

class InterruptTest : public MainWindowTest {
protected:
    // The simulator's DLL is loaded by the first library call (Open).
    void LoadSim()
    {
        sim = LoadSimTestApi();
        ASSERT_TRUE(sim.raiseInterrupts && sim.waitIdle) << "QZ573DLL.DLL is not the simulator";
    }

    void OpenChip(int device)
    {
        Open(device);
        LoadSim();
    }

    // Lets the handler under way finish (a press that waited goes on
    // once a test lets it), every interrupt due be delivered, its pulse's
    // among them, and their messages be handled.
    void Settle()
    {
        ui.Sync();
        ASSERT_TRUE(sim.waitIdle(kWaitMs)) << "the interrupt thread did not come to rest";
        ui.Sync();
    }

    // Presses the test button and answers its warning box; the pulse that
    // follows waits (at the board, or for an interrupt), in the handler.
    void PressIntoAWait()
    {
        ui.Click(main, IDC_INT_TEST);
        std::vector<HWND> boxes;
        ASSERT_TRUE(UiSession::WaitFor([&] { return !(boxes = ui.Boxes()).empty(); }));
        PressOk(boxes.front());
        EXPECT_TRUE(UiSession::WaitFor([&] { return !Answers(main); })) << "the press did not begin";
    }

    // The same, and a moment later the pulse has still made no call: the
    // trace since line `from` holds the `calls` it held before.
    void ExpectPressToWait(size_t from, size_t calls, const char *why)
    {
        ASSERT_NO_FATAL_FAILURE(PressIntoAWait());
        Sleep(200);
        EXPECT_EQ(TraceSince(from).size(), calls) << why;
    }

    // Presses the test button and answers its warning box.
    void Press()
    {
        ui.Click(main, IDC_INT_TEST);
        CheckBox(ui.ExpectBox(), {kWarning, U8_CAPTION_INFO, MessageBoxInfo::kNone}, main);
        Settle();
        ui.ExpectNoBox();
    }

    // The trace lines written since line `from`.
    static std::vector<std::string> TraceSince(size_t from)
    {
        std::vector<std::string> lines = TraceLines();
        return std::vector<std::string>(lines.begin() + std::min(from, lines.size()), lines.end());
    }

    static void ExpectCalls(const std::vector<std::string> &got, const std::vector<std::string> &want)
    {
        EXPECT_TRUE(got == want) << "expected calls:\n" << Joined(want) << "got:\n" << Joined(got);
    }

    static std::string Joined(const std::vector<std::string> &lines)
    {
        std::string text;
        for (const std::string &line : lines)
            text += "  " + line + "\n";
        return text;
    }

    // The register as the chip holds it now, read past the program.
    static int Register(ULONG device, ULONG port)
    {
        UCHAR value = 0;
        EXPECT_TRUE(QZ573mReadIoByte(device, port, &value));
        return value;
    }

    SimTestApi sim = {};
};

// The button's four calls and the routine's two, GP0 register at `port`.
std::vector<std::string> PulseAndRelease(const std::string &device, const std::string &port)
{
    const std::string at = "(" + device + ", " + port;
    return {
        "QZ573mReadIoByte" + at + ", out=0x80) = 0x1",
        "QZ573mWriteIoByte" + at + ", 0x80) = 0x1",
        "QZ573mReadIoByte" + at + ", out=0x80) = 0x1",
        "QZ573mWriteIoByte" + at + ", 0x0) = 0x1",
        "irq: QZ573mReadIoByte" + at + ", out=0x0) = 0x1",
        "irq: QZ573mWriteIoByte" + at + ", 0x80) = 0x1",
    };
}

TEST_F(InterruptTest, EachPressCountsOneInterrupt)
{
    Start(kBoard);
    OpenChip(0);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "") << "empty until the first interrupt";
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        size_t from = TraceLines().size();
        Press();
        EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), std::to_string(press));
        EXPECT_EQ(InterruptCount(), press);
        ExpectCalls(TraceSince(from), PulseAndRelease("0x0", "0xd0f1"));
    }
    EXPECT_EQ(Register(0, 0xd0f1), 0x80) << "the routine left GP0 high";
}

TEST_F(InterruptTest, CountCarriesOnAcrossCloseAndReopen)
{
    Start(kBoard);
    OpenChip(0);
    Press();
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "1");

    ui.Click(main, IDC_CLOSE_DEVICE);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "1") << "Close leaves the count on view";
    Open(3);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "1") << "Open leaves the count on view";
    size_t from = TraceLines().size();
    Press();
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "2");
    ExpectCalls(TraceSince(from), PulseAndRelease("0x3", "0x3f1"));

    ui.Click(main, IDC_CLOSE_DEVICE);
    Open(0);
    Press();
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "3");
    EXPECT_EQ(InterruptCount(), 3);
}

// Holds the UI thread in its message retrieval until released, so that
// what is posted meanwhile waits in the queue in the order it was posted.
HANDLE g_held;
HANDLE g_release;
UINT g_holdMessage;
HHOOK g_holdHook;

LRESULT CALLBACK HoldHook(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG *msg = (const MSG *)lParam;
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->hwnd == nullptr &&
        msg->message == g_holdMessage) {
        SetEvent(g_held);
        WaitForSingleObject(g_release, kWaitMs);
    }
    return CallNextHookEx(g_holdHook, code, wParam, lParam);
}

TEST_F(InterruptTest, CountArrivingAfterCloseIsStillShown)
{
    Start(kBoard);
    OpenChip(0);
    Press();
    ASSERT_EQ(ui.Text(main, IDC_INT_COUNT), "1");

    g_held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_holdMessage = RegisterWindowMessageA("PROBE573 interrupt test hold");
    g_holdHook = SetWindowsHookExA(WH_GETMESSAGE, HoldHook, nullptr, ui.ThreadId());
    ASSERT_TRUE(g_holdHook);
    PostThreadMessageA(ui.ThreadId(), g_holdMessage, 0, 0);
    ASSERT_EQ(WaitForSingleObject(g_held, kWaitMs), WAIT_OBJECT_0);

    // Close is queued first; the interrupt comes while the chip is still
    // open, and its message is handled after Close.
    PostMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_CLOSE_DEVICE, BN_CLICKED),
                 (LPARAM)GetDlgItem(main, IDC_CLOSE_DEVICE));
    EXPECT_TRUE(sim.raiseInterrupts(0, 1, kWaitMs));
    ASSERT_TRUE(sim.waitIdle(kWaitMs));
    EXPECT_EQ(InterruptCount(), 2);
    SetEvent(g_release);
    ui.Sync();
    UnhookWindowsHookEx(g_holdHook);

    EXPECT_EQ(ui.Text(main, IDC_STATUS), u8"设备0已经关闭");
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "2");
}

// Someone else pulls GP0 low: the routine counts, releases and shows it
// all the same, and no box comes up.
TEST_F(InterruptTest, InterruptFromTheIoPanelIsCounted)
{
    Start(kBoard);
    OpenChip(0);
    ui.Click(main, IDC_IO_WRITE);
    ui.Type(main, IDC_IO_ADDR, "F1");
    ui.Type(main, IDC_IO_DATA, "00");
    size_t from = TraceLines().size();
    ui.Click(main, IDC_IO_GO);
    CheckBox(ui.ExpectBox(), {u8"写数据成功!", U8_CAPTION_NOTE, MessageBoxInfo::kNone}, main);
    Settle();
    ui.ExpectNoBox();
    EXPECT_EQ(InterruptCount(), 1);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "1");
    ExpectCalls(TraceSince(from), {
        "QZ573mWriteIoByte(0x0, 0xd0f1, 0x0) = 0x1",
        "irq: QZ573mReadIoByte(0x0, 0xd0f1, out=0x0) = 0x1",
        "irq: QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1",
    });
}

TEST_F(InterruptTest, InterruptFromOutsideTheProgramIsCounted)
{
    Start(kBoard);
    OpenChip(0);
    size_t from = TraceLines().size();
    ASSERT_TRUE(sim.raiseInterrupts(0, 1, kWaitMs)) << "GP0 was not released";
    Settle();
    ui.ExpectNoBox();
    EXPECT_EQ(InterruptCount(), 1);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "1");
    ExpectCalls(TraceSince(from), {
        "irq: QZ573mReadIoByte(0x0, 0xd0f1, out=0x0) = 0x1",
        "irq: QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1",
    });
}

TEST_F(InterruptTest, BurstFromTheInterruptThread)
{
    const int kBurst = 10000;
    Start(kBoard);
    OpenChip(0);
    ASSERT_TRUE(sim.raiseInterrupts(0, kBurst, kBurstMs)) << "the burst did not complete";
    ASSERT_TRUE(sim.waitIdle(kBurstMs));
    Settle();
    EXPECT_EQ(InterruptCount(), kBurst);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), std::to_string(kBurst));
    int releases = 0;
    for (const std::string &line : TraceCalls("QZ573mWriteIoByte"))
        releases += line.rfind("irq: QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1", 0) == 0;
    EXPECT_EQ(releases, kBurst) << "each interrupt released GP0 once";

    // Still at work: the button and the count carry on.
    Press();
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), std::to_string(kBurst + 1));
}

// The register's other bits, as the button and the routine leave them.
struct RegisterCase {
    const char *name;
    const char *board;
    int preset;  // written into the register before the press; -1: as at power-up (0x80)
    std::vector<std::string> calls;
    int count;
    const char *field;
    int after;
};

void PrintTo(const RegisterCase &c, std::ostream *out) { *out << c.name; }

class InterruptRegisterTest : public InterruptTest,
                              public ::testing::WithParamInterface<RegisterCase> {};

TEST_P(InterruptRegisterTest, OnlyBit7Changes)
{
    const RegisterCase &c = GetParam();
    Start(c.board);
    OpenChip(0);
    if (c.preset >= 0) {
        ASSERT_TRUE(QZ573mWriteIoByte(0, 0xd0f1, (UCHAR)c.preset));
        Settle();
    }
    size_t from = TraceLines().size();
    Press();
    ExpectCalls(TraceSince(from), c.calls);
    EXPECT_EQ(InterruptCount(), c.count);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), c.field);
    EXPECT_EQ(Register(0, 0xd0f1), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptRegisterTest,
    ::testing::Values(
        RegisterCase{"WiredOtherBitsKept", kBoard, 0x25 | 0x80,
                     {
                         "QZ573mReadIoByte(0x0, 0xd0f1, out=0xa5) = 0x1",
                         "QZ573mWriteIoByte(0x0, 0xd0f1, 0xa5) = 0x1",
                         "QZ573mReadIoByte(0x0, 0xd0f1, out=0xa5) = 0x1",
                         "QZ573mWriteIoByte(0x0, 0xd0f1, 0x25) = 0x1",
                         "irq: QZ573mReadIoByte(0x0, 0xd0f1, out=0x25) = 0x1",
                         "irq: QZ573mWriteIoByte(0x0, 0xd0f1, 0xa5) = 0x1",
                     },
                     1, "1", 0xa5},
        // Without the wire nothing answers the pulse: GP0 stays low.
        RegisterCase{"NotWiredGp0LeftLow", kUnwiredBoard, -1,
                     {
                         "QZ573mReadIoByte(0x0, 0xd0f1, out=0x80) = 0x1",
                         "QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1",
                         "QZ573mReadIoByte(0x0, 0xd0f1, out=0x80) = 0x1",
                         "QZ573mWriteIoByte(0x0, 0xd0f1, 0x0) = 0x1",
                     },
                     0, "", 0x00},
        RegisterCase{"NotWiredOtherBitsKept", kUnwiredBoard, 0x5a,
                     {
                         "QZ573mReadIoByte(0x0, 0xd0f1, out=0x5a) = 0x1",
                         "QZ573mWriteIoByte(0x0, 0xd0f1, 0xda) = 0x1",
                         "QZ573mReadIoByte(0x0, 0xd0f1, out=0xda) = 0x1",
                         "QZ573mWriteIoByte(0x0, 0xd0f1, 0x5a) = 0x1",
                     },
                     0, "", 0x5a}),
    [](const ::testing::TestParamInfo<RegisterCase> &info) { return std::string(info.param.name); });

// Presses as fast as a user can answer the box, on every kind of board:
// each pulse brings one interrupt.
struct PressBoard {
    const char *name;
    const char *keys;  // more of [board]
};

void PrintTo(const PressBoard &b, std::ostream *out) { *out << b.name; }

class InterruptPressTest : public InterruptTest, public ::testing::WithParamInterface<PressBoard> {};

TEST_P(InterruptPressTest, QuickPressesCountOneEach)
{
    const int kPresses = 20;
    Start(std::string("[board]\n") + GetParam().keys);
    OpenChip(0);
    for (int press = 0; press < kPresses; ++press) {
        ui.Click(main, IDC_INT_TEST);
        CheckBox(ui.ExpectBox(), {kWarning, U8_CAPTION_INFO, MessageBoxInfo::kNone}, main);
    }
    Settle();
    EXPECT_EQ(InterruptCount(), kPresses);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), std::to_string(kPresses));
    EXPECT_EQ(Register(0, 0xd0f1), 0x80);
}

// An interrupt raised between the pulse's read of GP0 and its write: the
// register is the pulse's, so the routine leaves the level, and the
// pulse's high half releases it. The library may still make the call it
// took for that level as the routine returned (a driver re-enabling the
// interrupt); that call finds GP0 high and is no interrupt of its own.
TEST_P(InterruptPressTest, ALateCallForALevelThePulseReleasedCountsNothing)
{
    Start(std::string("[board]\n") + GetParam().keys);
    OpenChip(0);
    ASSERT_TRUE(sim.holdCallsAfter && sim.waitHeldCall && sim.holdInterrupts);
    sim.holdCallsAfter(1);  // the pulse's read goes on, its write waits
    ASSERT_NO_FATAL_FAILURE(PressIntoAWait());
    ASSERT_TRUE(sim.waitHeldCall(kWaitMs)) << "the pulse's write";
    sim.raiseInterrupts(0, 1, 100);  // not released while the pulse waits
    ASSERT_TRUE(UiSession::WaitFor([] { return InterruptCount() == 1; })) << "the routine did not run";
    // The library's next call for the level, due since the routine
    // returned, waits until the pulse's high half has released it.
    sim.holdInterrupts(TRUE);
    sim.holdCallsAfter(1);
    ASSERT_TRUE(sim.waitHeldCall(kWaitMs)) << "the pulse's low half";
    sim.holdInterrupts(FALSE);
    ASSERT_TRUE(sim.waitIdle(kWaitMs));
    EXPECT_EQ(InterruptCount(), 1) << "the late call was counted";
    sim.holdCallsAfter(QZ573SIM_ALL_GO_ON);
    Settle();
    EXPECT_EQ(InterruptCount(), 2) << "the raised interrupt and the pulse's";
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "2");
    EXPECT_EQ(Register(0, 0xd0f1), 0x80);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, InterruptPressTest,
    ::testing::Values(PressBoard{"Instant", ""}, PressBoard{"Datasheet", "timing = datasheet\n"},
                      PressBoard{"RoutineUnderTheLibrarysLock", "routine_under_lock = yes\n"}),
    [](const ::testing::TestParamInfo<PressBoard> &info) { return std::string(info.param.name); });

// A library that calls the routine under the lock its own calls take, and
// an interrupt that comes while the button's pulse is between two calls:
// the routine must not wait for anything the button holds, or the button's
// next call waits for the routine and neither ever ends.
TEST_F(InterruptTest, AnInterruptInTheMiddleOfAPulseDoesNotDeadlock)
{
    Start("[board]\nroutine_under_lock = yes\n");
    OpenChip(0);
    ASSERT_TRUE(sim.holdCalls);
    sim.holdCalls(TRUE);
    // The pulse's first call waits at the board, inside the handler.
    ASSERT_NO_FATAL_FAILURE(PressIntoAWait());

    // The interrupt: its routine runs, under the library's lock, and its
    // own first call waits at the board too; then both go on.
    sim.raiseInterrupts(0, 1, 100);  // not released while the calls are held
    EXPECT_TRUE(UiSession::WaitFor([] { return InterruptCount() == 1; })) << "the routine did not run";
    sim.holdCalls(FALSE);
    Settle();
    EXPECT_EQ(InterruptCount(), 2) << "the raised interrupt and the pulse's";
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "2");
    EXPECT_EQ(Register(0, 0xd0f1), 0x80);
}

// A lookup of the I/O base that failed leaves the GP0 register's port
// unknown: base + 0xF1 would be an absolute system port. No routine is
// registered then and the button touches nothing, even with a level
// interrupt pending at the open; the next open with the base serves it.
TEST_F(InterruptTest, WithoutTheIoBaseNothingTouchesGp0)
{
    Start(std::string(kBoard) + "[faults]\nQZ573mGetIoBaseAddr = 1\n");
    // Another program left GP0 low: INT# is asserted for whoever listens.
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(QZ573mWriteIoByte(0, 0xd0f1, 0x00));
    ASSERT_TRUE(QZ573mCloseDevice(0));
    LoadSim();
    const size_t from = TraceLines().size();

    ui.Click(main, IDC_OPEN_DEVICE);
    CheckBox(ui.ExpectBox(), {u8"获得I/O基址失败!", U8_CAPTION_NOTE, MessageBoxInfo::kError}, main);
    ui.ExpectNoBox();
    ui.Click(main, IDC_INT_TEST);
    CheckBox(ui.ExpectBox(), {u8"获得I/O基址失败!", U8_CAPTION_INFO, MessageBoxInfo::kError}, main);
    Settle();
    ui.ExpectNoBox();
    for (const std::string &line : TraceSince(from)) {
        EXPECT_EQ(line.find("QZ573mSetIntRoutine"), std::string::npos) << line;
        EXPECT_EQ(line.find("IoByte"), std::string::npos) << line;
    }
    EXPECT_EQ(InterruptCount(), 0);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "");
    EXPECT_EQ(Register(0, 0xd0f1), 0x00) << "GP0 as the other program left it";

    // With the base the routine serves the pending level, once.
    ui.Click(main, IDC_CLOSE_DEVICE);
    ui.ExpectNoBox();
    Open(0);
    Settle();
    EXPECT_EQ(InterruptCount(), 1);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "1");
    EXPECT_EQ(Register(0, 0xd0f1), 0x80);
}

// An interrupt the last pulse raised that the library has not reported yet
// keeps the next press waiting: its late release would cut the new pulse
// short. The press pulses once the routine has driven GP0 high.
TEST_F(InterruptTest, APressWaitsForTheLastPulsesInterrupt)
{
    Start(kBoard);
    OpenChip(0);
    ASSERT_TRUE(sim.holdInterrupts);
    sim.holdInterrupts(TRUE);
    const size_t from = TraceLines().size();
    ui.Click(main, IDC_INT_TEST);
    CheckBox(ui.ExpectBox(), {kWarning, U8_CAPTION_INFO, MessageBoxInfo::kNone}, main);
    ASSERT_TRUE(UiSession::WaitFor([&] { return TraceSince(from).size() == 4; })) << "the first pulse";
    // The second press waits for the first pulse's interrupt.
    ExpectPressToWait(from, 4, "the second pulse began before the first interrupt came");
    sim.holdInterrupts(FALSE);
    Settle();
    std::vector<std::string> expected = PulseAndRelease("0x0", "0xd0f1");
    std::vector<std::string> again = PulseAndRelease("0x0", "0xd0f1");
    expected.insert(expected.end(), again.begin(), again.end());
    ExpectCalls(TraceSince(from), expected);
    EXPECT_EQ(InterruptCount(), 2);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "2");
}

// The routine's release is slow: its read is done, its write of GP0 high
// waits at the board. A press meanwhile waits until GP0 is high again; a
// pulse before it would have its low half cut short by that write.
TEST_F(InterruptTest, APressWaitsForTheRoutinesRelease)
{
    Start(kBoard);
    OpenChip(0);
    ASSERT_TRUE(sim.holdRoutineCalls);
    sim.holdRoutineCalls(1);
    const size_t from = TraceLines().size();
    sim.raiseInterrupts(0, 1, 100);  // not released while the routine's write waits
    ASSERT_TRUE(UiSession::WaitFor([&] { return TraceSince(from).size() == 1; })) << "the routine's read";
    ExpectPressToWait(from, 1, "the pulse began before GP0 was high again");
    sim.holdRoutineCalls(QZ573SIM_ALL_GO_ON);
    Settle();
    std::vector<std::string> expected = {
        "irq: QZ573mReadIoByte(0x0, 0xd0f1, out=0x0) = 0x1",
        "irq: QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1",
    };
    std::vector<std::string> pulse = PulseAndRelease("0x0", "0xd0f1");
    expected.insert(expected.end(), pulse.begin(), pulse.end());
    ExpectCalls(TraceSince(from), expected);
    EXPECT_EQ(InterruptCount(), 2);
    EXPECT_EQ(ui.Text(main, IDC_INT_COUNT), "2");
}

}  // namespace

namespace {

// A count of pulses whose last pulse brings no interrupt in time: late when
// the pulses before brought theirs (the interrupt held at the board, as a
// machine under load delays the library's thread), missing when none did
// (no wire). The count is of the pulses made, and says which it was.
struct LateCase {
    const char *name;
    const char *board;
    ULONG heldAtPulse;  // the pulse whose interrupt is held; 0: none
    LONG arrived;
    ULONG pulsed;
    bool lastLate;
};

void PrintTo(const LateCase &c, std::ostream *os) { *os << c.name; }

const LateCase kLate[] = {
    {"ThirdPulsesInterruptLate", kBoard, 3, 2, 3, true},
    {"FirstPulsesInterruptLate", kBoard, 1, 0, 1, false},
    {"NoWire", kUnwiredBoard, 0, 0, 1, false},
};

class LateInterrupt : public InterruptTest, public testing::WithParamInterface<LateCase> {};

TEST_P(LateInterrupt, TheCountStopsAndSaysWhy)
{
    const LateCase &c = GetParam();
    Start(c.board);
    OpenChip(0);
    ASSERT_TRUE(sim.holdCallsAfter && sim.waitHeldCall && sim.holdInterrupts);
    // The count's calls: GP0 read once at its start, then each pulse's read
    // and write high, read and write low. Held at the held pulse's write low.
    if (c.heldAtPulse)
        sim.holdCallsAfter(1 + 4 * (c.heldAtPulse - 1) + 3);
    PulseCount count = {};
    std::thread counting([&count] { count = CountPulseInterrupts(Chip{0, 0xd000, true}, 5); });
    if (c.heldAtPulse) {
        EXPECT_TRUE(sim.waitHeldCall(kWaitMs));
        sim.holdInterrupts(TRUE);
        sim.holdCallsAfter(QZ573SIM_ALL_GO_ON);
    }
    counting.join();
    sim.holdInterrupts(FALSE);
    Settle();
    EXPECT_EQ(count.arrived, c.arrived);
    EXPECT_EQ(count.pulsed, c.pulsed);
    EXPECT_EQ(count.lastLate, c.lastLate);
    EXPECT_FALSE(count.registerFailed);
}

INSTANTIATE_TEST_SUITE_P(Counts, LateInterrupt, testing::ValuesIn(kLate),
                         [](const testing::TestParamInfo<LateCase> &info) { return std::string(info.param.name); });

}  // namespace
