// `timing = datasheet`: every call lasts at least what the board's parts
// take, from their datasheets' typical figures, and does what it does
// under instant timing. Only the lower bound is checked: a loaded machine
// may take longer. And the test interface's hold: calls wait at their
// start until the test lets them go.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "device/qz573dll.h"
#include "harness/test_board.h"
#include "sim/sim_test_api.h"

using namespace probe_test;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

namespace {
using Clock = std::chrono::steady_clock;

// The datasheet figures the expectations are built from.
const nanoseconds kI2cByte = microseconds(90);  // 9 bit times at 100 kHz
const nanoseconds kSpiByteFast = nanoseconds(256);  // 8 bit times at 31.25 MHz
const nanoseconds kSpiByteSlow = nanoseconds(512);  // 8 bit times at 15.625 MHz
const nanoseconds kByteProgram = microseconds(14);
const nanoseconds kSectorErase = milliseconds(18);
const nanoseconds kChipErase = milliseconds(70);

struct TimedCall {
    const char* what;
    ULONG spiMode;  // set with QZ573SetStream before the call
    std::function<BOOL()> call;
    BOOL result;
    nanoseconds atLeast;
};

UCHAR g_byte;
UCHAR g_buffer[0x10000];
ULONG g_readLength;

BOOL SpiRead(ULONG length) {
    UCHAR command[4] = {0x03, 0x00, 0x00, 0x00};
    g_readLength = length;
    return QZ573StreamSPI(0, sizeof command, command, &g_readLength, g_buffer);
}

// The three register rows are a floor only (a traced call takes longer than
// 1 µs anyway); the others tell the datasheet's timing from none.
const TimedCall kCalls[] = {
    {"an I/O port read", 0, [] { return QZ573mReadIoByte(0, 0xd000, &g_byte); }, TRUE, microseconds(1)},
    {"an I/O double word write", 0, [] { return QZ573mWriteIoDword(0, 0xd010, 0x12345678); }, TRUE,
     microseconds(1)},
    {"a configuration write", 0, [] { return QZ573mWriteConfig(0, 0x40, 0x5A); }, TRUE, microseconds(1)},
    {"an I2C random read: 4 bytes", 0, [] { return QZ573mReadI2C(0, 0x50, 0x10, &g_byte); }, TRUE, 4 * kI2cByte},
    {"an I2C byte write: 3 bytes", 0, [] { return QZ573mWriteI2C(0, 0x50, 0x11, 0x22); }, TRUE, 3 * kI2cByte},
    {"an I2C read nobody acknowledges: its address byte", 0, [] { return QZ573mReadI2C(0, 0x51, 0, &g_byte); },
     FALSE, kI2cByte},
    {"SPI, 4 written and 4096 read, at 31.25 MHz", 0, [] { return SpiRead(4096); }, TRUE, 4100 * kSpiByteFast},
    {"SPI, 4 written and 4096 read, at 15.625 MHz", 1, [] { return SpiRead(4096); }, TRUE, 4100 * kSpiByteSlow},
    {"a flash read of 256 bytes: instruction, address, data", 0,
     [] { return QZ571mReadFlash(0, 0x100, g_buffer, 256); }, TRUE, 260 * kSpiByteFast},
    {"a flash read of 256 bytes at 15.625 MHz", 1, [] { return QZ571mReadFlash(0, 0x100, g_buffer, 256); }, TRUE,
     260 * kSpiByteSlow},
    {"programming 1024 bytes: write enable, program instruction, address and data, 14 us each", 0,
     [] { return QZ571mWriteFlash(0, 0x2000, g_buffer, 1024); }, TRUE, 1024 * (6 * kSpiByteFast + kByteProgram)},
    {"a chip erase", 0, [] { return QZ571mEarseFlash(0, 0, 0x10000); }, TRUE, kChipErase},
    {"an erase across two sectors", 0, [] { return QZ571mEarseFlash(0, 0x0FFF, 2); }, TRUE, 2 * kSectorErase},
};

class DatasheetTiming : public testing::Test {
protected:
    void SetUp() override {
        // No write cycle: the I2C calls in a row all find the part ready.
        UseBoard("timing = datasheet\neeprom_write_ms = 0\n");
        ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
        ASSERT_TRUE(QZ571mLockFlash(0, 0));
    }
};

TEST_F(DatasheetTiming, EveryCallLastsAtLeastWhatThePartsTake) {
    for (const TimedCall& c : kCalls) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QZ573SetStream(0, c.spiMode));
        Clock::time_point start = Clock::now();
        BOOL result = c.call();
        nanoseconds took = Clock::now() - start;
        EXPECT_EQ(result, c.result);
        EXPECT_GE(took.count(), c.atLeast.count()) << "ns";
    }
}

TEST_F(DatasheetTiming, WhatTheCallsDoIsUnchanged) {
    std::vector<UCHAR> data(512);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<UCHAR>(i * 7 + 0x11);
    ASSERT_TRUE(QZ571mWriteFlash(0, 0x300, data.data(), static_cast<ULONG>(data.size())));
    std::vector<UCHAR> back(data.size(), 0xCC);
    ASSERT_TRUE(QZ571mReadFlash(0, 0x300, back.data(), static_cast<ULONG>(back.size())));
    EXPECT_EQ(back, data);

    ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, 0x20, 0xA5));
    UCHAR cell = 0xCC;
    ASSERT_TRUE(QZ573mReadI2C(0, 0x50, 0x20, &cell));
    EXPECT_EQ(cell, 0xA5);

    UCHAR id[4] = {0xCC, 0xCC, 0xCC, 0xCC};
    UCHAR command[4] = {0x90, 0x00, 0x00, 0x00};
    ULONG length = 4;
    ASSERT_TRUE(QZ573StreamSPI(0, 4, command, &length, id));
    EXPECT_EQ(TraceLines().back(), "QZ573StreamSPI(0x0, 0x4, [90 00 00 00], 0x4, out=[bf 48 bf 48]) = 0x1");
}

TEST(DatasheetWriteCycle, StartsWhenTheWriteReturns) {
    // A cycle long enough that a read right after the write surely falls in it.
    UseBoard("timing = datasheet\neeprom_write_ms = 1000\n");
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
    ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, 7, 0x5A));
    UCHAR v = 0xCC;
    EXPECT_FALSE(QZ573mReadI2C(0, 0x50, 7, &v)) << "the part acknowledges nothing during its write cycle";
    EXPECT_EQ(v, 0xCC);
}

DWORD WINAPI WriteAPort(LPVOID) { return QZ573mWriteIoByte(0, 0xd020, 0x5A); }

TEST(HeldCalls, WaitAtTheirStartUntilLetGo) {
    UseBoard("");
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
    SimTestApi sim = LoadSimTestApi();
    ASSERT_TRUE(sim.holdCalls) << "QZ573DLL.DLL is not the simulator";
    size_t linesBefore = TraceLines().size();

    ASSERT_TRUE(sim.holdCalls(TRUE));
    HANDLE caller = CreateThread(nullptr, 0, WriteAPort, nullptr, 0, nullptr);
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(WaitForSingleObject(caller, 200), static_cast<DWORD>(WAIT_TIMEOUT)) << "a held call returned";
    EXPECT_EQ(TraceLines().size(), linesBefore) << "a held call did something";

    ASSERT_TRUE(sim.holdCalls(FALSE));
    EXPECT_EQ(WaitForSingleObject(caller, 60000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD written = 0;
    GetExitCodeThread(caller, &written);
    CloseHandle(caller);
    EXPECT_EQ(written, 1u);
    UCHAR v = 0;
    ASSERT_TRUE(QZ573mReadIoByte(0, 0xd020, &v));
    EXPECT_EQ(v, 0x5A);
}

}  // namespace
