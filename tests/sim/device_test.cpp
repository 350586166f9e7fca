// Opening and closing chips, the versions, the I/O base and interrupt line,
// from the built-in board and from a board file.
#include <gtest/gtest.h>

#include "device/qz573dll.h"
#include "harness/test_board.h"

using namespace probe_test;

namespace {
// The value a successful open returns: the device number itself as a handle. For chip 0 that is a
// null handle, so success has to be told by comparing with INVALID_HANDLE_VALUE, never by testing
// for null.
HANDLE Handle(ULONG device) {
    return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(device));
}
}  // namespace

TEST(BuiltInBoard, ChipZeroWithTheSimulatorsOwnValues) {
    // A null value deletes the variable, so no board file named by an earlier setting is used
    // here.
    SetEnvironmentVariableA("QZ573SIM_BOARD", nullptr);
    EXPECT_EQ(QZ573GetVersion(), 0x1au);
    EXPECT_EQ(QZ573GetDrvVersion(), 0x20u);
    ASSERT_EQ(QZ573mOpenDevice(0, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW), Handle(0));
    ULONG ioBase = 0, line = 0;
    EXPECT_TRUE(QZ573mGetIoBaseAddr(0, &ioBase));
    EXPECT_EQ(ioBase, 0xd000u);
    EXPECT_TRUE(QZ573mGetIntLine(0, &line));
    EXPECT_EQ(line, 5u);
    // The built-in board has chip 0 and no chip 1.
    EXPECT_EQ(QZ573mOpenDevice(1, 0, 1, 0), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(QZ573mCloseDevice(0));
}

TEST(BoardFile, VersionsIoBasesAndLinesAsTheBoardSays) {
    // Chip 1 is on the board but has no section of its own, so it shows the defaults; chip 2
    // overrides both of its values.
    UseBoard("chips = 1, 2\ndll_version = 0x2b\ndriver_version = 0x105\n"
             "[chip2]\nio_base = 0xe800\nirq = 11\n");
    // The versions are asked for before any chip is opened, since they don't depend on one.
    EXPECT_EQ(QZ573GetVersion(), 0x2bu);
    EXPECT_EQ(QZ573GetDrvVersion(), 0x105u);
    struct Case {
        ULONG device, ioBase, line;
    } cases[] = {{1, 0xd100, 6}, {2, 0xe800, 11}};
    for (const Case& c : cases) {
        ASSERT_NE(QZ573mOpenDevice(c.device, 0, 1, 0), INVALID_HANDLE_VALUE) << "chip " << c.device;
        ULONG ioBase = 0, line = 0;
        EXPECT_TRUE(QZ573mGetIoBaseAddr(c.device, &ioBase));
        EXPECT_TRUE(QZ573mGetIntLine(c.device, &line));
        EXPECT_EQ(ioBase, c.ioBase) << "chip " << c.device;
        EXPECT_EQ(line, c.line) << "chip " << c.device;
    }
}

TEST(Open, OnlyChipsOnTheBoardOpen) {
    UseBoard("chips = 0, 3, 15\n");
    struct Case {
        ULONG device;
        // The refused numbers include the neighbours 14 and 16 of a chip that is fitted, and 255,
        // far outside the board's list.
        bool opens;
    } cases[] = {{0, true}, {3, true}, {15, true}, {1, false}, {14, false}, {16, false}, {255, false}};
    for (const Case& c : cases) {
        HANDLE h = QZ573mOpenDevice(c.device, 0, 1, 0);
        if (c.opens)
            EXPECT_EQ(h, Handle(c.device)) << "chip " << c.device;
        else
            EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "chip " << c.device;
    }
}

TEST(Open, OptionsOtherThanZeroOrOneFail) {
    UseBoard();
    // Each row is trigger, enable, polarity with exactly one of them out of range, so no refusal
    // can be owed to another option. 0xffffffff stands for values that would be negative if taken
    // as signed.
    ULONG cases[][3] = {{2, 1, 0}, {0, 2, 0}, {0, 1, 2}, {0xffffffff, 1, 0}};
    for (auto& o : cases)
        EXPECT_EQ(QZ573mOpenDevice(0, o[0], o[1], o[2]), INVALID_HANDLE_VALUE)
            << "options " << o[0] << ", " << o[1] << ", " << o[2];
    // Left unset because the call below must fail and its value is never looked at.
    ULONG ioBase;
    EXPECT_FALSE(QZ573mGetIoBaseAddr(0, &ioBase)) << "a refused open leaves the chip closed";
    // All eight valid combinations, with no close in between: opening a chip that is already open
    // succeeds and returns the same handle.
    for (ULONG trigger : {0, 1})
        for (ULONG enable : {0, 1})
            for (ULONG polarity : {0, 1})
                EXPECT_EQ(QZ573mOpenDevice(0, trigger, enable, polarity), Handle(0))
                    << "options " << trigger << ", " << enable << ", " << polarity;
}

// Only open, close and the versions work without an open chip; nothing
// else writes its out value.
TEST(Open, EveryOtherCallFailsUntilTheChipIsOpen) {
    UseBoard("chips = 0, 1\n");
    ASSERT_NE(QZ573mOpenDevice(1, 0, 1, 0), INVALID_HANDLE_VALUE);  // another chip's open counts for nothing
    // The out variables start with a pattern that no call here should replace. They are shared by
    // several calls and compared once at the end of a round, so a write by any of those calls is
    // caught.
    const ULONG kUntouched = 0xabababab;
    ULONG ul = kUntouched;
    USHORT us = 0xabab;
    UCHAR uc = 0xab;
    UCHAR spiOut[4] = {0xab, 0xab, 0xab, 0xab};
    UCHAR spiIn[4] = {0x90, 0, 0, 0};
    ULONG readLength = 4;
    UCHAR buffer[16] = {};
    // Both rounds run the same calls. The open and close at the end of the first round put chip 0
    // in the state the second one checks, while chip 1 stays open throughout.
    for (int round = 0; round < 2; ++round) {  // never opened, then opened and closed
        SCOPED_TRACE(round == 0 ? "never opened" : "after close");
        EXPECT_FALSE(QZ573mGetIntLine(0, &ul));
        EXPECT_FALSE(QZ573mGetIoBaseAddr(0, &ul));
        EXPECT_FALSE(QZ573mSetIntRoutine(0, nullptr));
        EXPECT_FALSE(QZ573mReadIoByte(0, 0xd000, &uc));
        EXPECT_FALSE(QZ573mReadIoWord(0, 0xd000, &us));
        EXPECT_FALSE(QZ573mReadIoDword(0, 0xd000, &ul));
        EXPECT_FALSE(QZ573mWriteIoByte(0, 0xd000, 1));
        EXPECT_FALSE(QZ573mWriteIoWord(0, 0xd000, 1));
        EXPECT_FALSE(QZ573mWriteIoDword(0, 0xd000, 1));
        EXPECT_FALSE(QZ573mReadConfig(0, 0, &uc));
        // Offset 0x40 is plain storage on an open chip, so the refusal comes from the closed chip
        // and not from a read-only field.
        EXPECT_FALSE(QZ573mWriteConfig(0, 0x40, 1));
        EXPECT_FALSE(QZ573mReadI2C(0, 0x50, 0, &uc));
        EXPECT_FALSE(QZ573mWriteI2C(0, 0x50, 0, 1));
        EXPECT_FALSE(QZ573SetStream(0, 1));
        EXPECT_FALSE(QZ573StreamSPI(0, 4, spiIn, &readLength, spiOut));
        EXPECT_FALSE(QZ571mReadFlash(0, 0, buffer, sizeof buffer));
        EXPECT_FALSE(QZ571mWriteFlash(0, 0, buffer, sizeof buffer));
        EXPECT_FALSE(QZ571mLockFlash(0, 0));
        EXPECT_FALSE(QZ571mEarseFlash(0, 0, 0x1000));
        EXPECT_EQ(ul, kUntouched);
        EXPECT_EQ(us, 0xabab);
        EXPECT_EQ(uc, 0xab);
        EXPECT_EQ(spiOut[0], 0xab);
        // This open must succeed, or the next round would only repeat the never-opened case.
        ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
        ASSERT_TRUE(QZ573mCloseDevice(0));
    }
}

TEST(Close, ChipsOnTheBoardCloseOthersDoNot) {
    UseBoard("chips = 0\n");
    // Close asks only whether the chip is on the board, not whether it is open, so closing twice
    // does no harm.
    EXPECT_TRUE(QZ573mCloseDevice(0)) << "closing a chip that is not open";
    EXPECT_FALSE(QZ573mCloseDevice(1));
    EXPECT_FALSE(QZ573mCloseDevice(255));
}
