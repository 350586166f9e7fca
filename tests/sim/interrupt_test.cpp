// Interrupt delivery: INT# wired to GP0, the routine called on the
// simulator's own thread, once per assertion that it releases, again while
// a level interrupt stays asserted, never twice at once, and not at all
// when disabled, unwired or closed.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "device/qz573dll.h"
#include "harness/test_board.h"
#include "sim/sim_test_api.h"

using namespace probe_test;

namespace {
const ULONG kGp0 = 0xd0f1;  // chip 0's GP0 register on the built-in layout
const DWORD kHangGuardMs = 60000;

std::atomic<int> g_calls{0};
std::atomic<int> g_inside{0};
std::atomic<int> g_mostInside{0};
std::atomic<bool> g_onTestThread{false};
DWORD g_testThread = 0;
int g_releaseOnCall = 1;     // the call at which the routine releases INT#; 0: never
bool g_releaseHigh = true;  // releasing drives GP0 high (active low) or low (active high)
HANDLE g_entered = nullptr;  // when set: signalled as the routine begins,
HANDLE g_letGo = nullptr;    // which then waits for this before it goes on

void ReleaseGp0() {
    UCHAR v = 0;
    QZ573mReadIoByte(0, kGp0, &v);
    QZ573mWriteIoByte(0, kGp0, static_cast<UCHAR>(g_releaseHigh ? v | 0x80 : v & 0x7F));
}

VOID WINAPI Routine() {
    int inside = ++g_inside;
    for (int most = g_mostInside; inside > most && !g_mostInside.compare_exchange_weak(most, inside);) {
    }
    if (GetCurrentThreadId() == g_testThread) g_onTestThread = true;
    if (g_entered) {
        SetEvent(g_entered);
        WaitForSingleObject(g_letGo, kHangGuardMs);
    }
    int call = ++g_calls;
    if (g_releaseOnCall != 0 && call >= g_releaseOnCall) ReleaseGp0();
    --g_inside;
}

class Interrupts : public testing::Test {
protected:
    void SetUp() override {
        g_testThread = GetCurrentThreadId();
        api_ = LoadSimTestApi();
        ASSERT_TRUE(api_.raiseInterrupts && api_.waitIdle) << "QZ573DLL.DLL is not the simulator";
    }
    static void Open(ULONG device, ULONG trigger, ULONG enable, ULONG polarity) {
        ASSERT_NE(QZ573mOpenDevice(device, trigger, enable, polarity), INVALID_HANDLE_VALUE);
        ASSERT_TRUE(QZ573mSetIntRoutine(device, Routine));
    }
    static void SetGp0(ULONG device, ULONG port, bool high) {
        ASSERT_TRUE(QZ573mWriteIoByte(device, port, high ? 0x80 : 0x00));
    }
    void WaitIdle() { ASSERT_TRUE(api_.waitIdle(kHangGuardMs)) << "the interrupt thread never went idle"; }
    SimTestApi api_;
};
}  // namespace

TEST_F(Interrupts, OneAssertionReleasedByTheRoutineIsOneCall) {
    UseBoard();
    Open(0, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    SetGp0(0, kGp0, false);
    WaitIdle();
    EXPECT_EQ(g_calls, 1);
    EXPECT_FALSE(g_onTestThread) << "the routine ran inside the call that pulled GP0 low";
    UCHAR v = 0;
    ASSERT_TRUE(QZ573mReadIoByte(0, kGp0, &v));
    EXPECT_EQ(v, 0x80) << "the routine released GP0";
}

TEST_F(Interrupts, ALevelStillAssertedWhenTheRoutineReturnsFiresAgain) {
    UseBoard();
    g_releaseOnCall = 3;
    Open(0, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    SetGp0(0, kGp0, false);
    WaitIdle();
    EXPECT_EQ(g_calls, 3);
}

// A storm's next call is made only while the line is still asserted: the
// program's own write that releases it between the routine's return and
// that call (as a pulse's high half does while its routine could not
// release) ends the storm. Under the call lock the write begins only once
// the routine has returned, so the storm's call is due by then.
TEST_F(Interrupts, AStormReleasedBeforeItsNextCallEnds) {
    UseBoard("routine_under_lock = yes\n");
    ASSERT_TRUE(api_.holdInterrupts);
    g_releaseOnCall = 0;
    g_entered = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    g_letGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Open(0, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    SetGp0(0, kGp0, false);
    ASSERT_EQ(WaitForSingleObject(g_entered, kHangGuardMs), WAIT_OBJECT_0);
    api_.holdInterrupts(TRUE);  // the storm's next call waits
    SetEvent(g_letGo);          // the routine returns, the line still asserted
    SetGp0(0, kGp0, true);
    api_.holdInterrupts(FALSE);
    WaitIdle();
    EXPECT_EQ(g_calls, 1);
}

TEST_F(Interrupts, ABurstOfTenThousandGivesTenThousandCallsOneAtATime) {
    UseBoard();
    Open(0, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    // Meanwhile another thread uses the library too, as the UI thread does.
    std::atomic<bool> done{false};
    std::atomic<int> readerFailures{0};
    std::thread reader([&] {
        while (!done) {
            ULONG v;
            if (!QZ573mReadIoDword(0, 0xd000, &v)) ++readerFailures;
        }
    });
    EXPECT_TRUE(api_.raiseInterrupts(0, 10000, kHangGuardMs));
    done = true;
    reader.join();
    WaitIdle();
    EXPECT_EQ(g_calls, 10000);
    EXPECT_EQ(g_mostInside, 1) << "the routine ran twice at once";
    EXPECT_EQ(readerFailures, 0);
}

TEST_F(Interrupts, EdgeTriggeredFiresOncePerActiveEdge) {
    UseBoard();
    g_releaseOnCall = 0;  // GP0 stays where the test puts it
    struct Case {
        ULONG polarity;
        bool sequence[4];  // GP0 levels driven one after another, from high
        int calls;
    } cases[] = {{QZ573_INT_ACTIVE_LOW, {false, true, false, false}, 2},
                 {QZ573_INT_ACTIVE_HIGH, {false, true, false, true}, 2},
                 {QZ573_INT_ACTIVE_HIGH, {true, true, true, true}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "polarity " << c.polarity);
        ASSERT_NE(QZ573mOpenDevice(0, QZ573_INT_EDGE, QZ573_INT_ENABLE, c.polarity), INVALID_HANDLE_VALUE);
        SetGp0(0, kGp0, true);  // no routine yet
        ASSERT_TRUE(QZ573mSetIntRoutine(0, Routine));
        g_calls = 0;
        for (bool high : c.sequence) SetGp0(0, kGp0, high);
        WaitIdle();
        EXPECT_EQ(g_calls, c.calls);
        ASSERT_TRUE(QZ573mCloseDevice(0));
    }
}

TEST_F(Interrupts, ActiveHighLevelFiresWhileGp0IsHigh) {
    UseBoard();
    g_releaseOnCall = 2;
    g_releaseHigh = false;
    ASSERT_NE(QZ573mOpenDevice(0, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_HIGH), INVALID_HANDLE_VALUE);
    SetGp0(0, kGp0, false);
    ASSERT_TRUE(QZ573mSetIntRoutine(0, Routine));
    WaitIdle();
    EXPECT_EQ(g_calls, 0) << "GP0 low";
    SetGp0(0, kGp0, true);
    WaitIdle();
    EXPECT_EQ(g_calls, 2) << "GP0 high until the routine's second call drove it low";
}

TEST_F(Interrupts, NoCallsWhenDisabledOrNotWired) {
    // Chip 0 opened with interrupts off, chip 1 with INT# not wired to GP0.
    UseBoard("chips = 0, 1\n[chip1]\nint_wired = no\n");
    Open(0, QZ573_INT_LEVEL, QZ573_INT_DISABLE, QZ573_INT_ACTIVE_LOW);
    Open(1, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    SetGp0(0, kGp0, false);
    SetGp0(1, 0xd1f1, false);
    WaitIdle();
    EXPECT_EQ(g_calls, 0);
}

TEST_F(Interrupts, NoCallsAfterCloseAndAgainAfterReopening) {
    UseBoard("chips = 0, 1\n");
    Open(0, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    ASSERT_NE(QZ573mOpenDevice(1, 0, 1, 0), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(QZ573mCloseDevice(0));
    SetGp0(1, kGp0, false);  // chip 0's GP0, reached through chip 1 by its absolute port
    WaitIdle();
    EXPECT_EQ(g_calls, 0) << "after close";
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
    WaitIdle();
    EXPECT_EQ(g_calls, 0) << "reopened, but no routine registered since";
    ASSERT_TRUE(QZ573mSetIntRoutine(0, Routine));
    WaitIdle();
    EXPECT_EQ(g_calls, 1) << "the level was still asserted";
}

TEST_F(Interrupts, TheRoutinesCallsAreTracedAsIrq) {
    UseBoard();
    Open(0, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    SetGp0(0, kGp0, false);
    WaitIdle();
    std::vector<std::string> expected = {
        "QZ573mOpenDevice(0x0, 0x0, 0x1, 0x0) = 0x0",
        "QZ573mSetIntRoutine(0x0, routine) = 0x1",
        "QZ573mWriteIoByte(0x0, 0xd0f1, 0x0) = 0x1",
        "irq: QZ573mReadIoByte(0x0, 0xd0f1, out=0x0) = 0x1",
        "irq: QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1",
    };
    EXPECT_EQ(TraceLines(), expected);
}

// routine_under_lock: the board as a library that calls the routine under
// the lock its calls take. Another thread's call waits for the routine,
// whose own calls go through.
TEST_F(Interrupts, UnderTheCallLockAnotherThreadsCallWaitsForTheRoutine) {
    UseBoard("routine_under_lock = yes\n");
    g_entered = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    g_letGo = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    Open(0, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW);
    SetGp0(0, kGp0, false);
    ASSERT_EQ(WaitForSingleObject(g_entered, kHangGuardMs), WAIT_OBJECT_0);

    std::atomic<bool> returned{false};
    std::thread caller([&] {
        ULONG v;
        QZ573mReadIoDword(0, 0xd000, &v);
        returned = true;
    });
    // However long it is given, the call cannot return while the routine runs.
    Sleep(200);
    EXPECT_FALSE(returned) << "a call returned while the routine ran";
    SetEvent(g_letGo);
    caller.join();
    WaitIdle();
    EXPECT_EQ(g_calls, 1);
    std::vector<std::string> lines = TraceLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "QZ573mReadIoDword(0x0, 0xd000, out=0x0) = 0x1") << "the call came after the routine's";
    EXPECT_EQ(lines[lines.size() - 2], "irq: QZ573mWriteIoByte(0x0, 0xd0f1, 0x80) = 0x1");
}
