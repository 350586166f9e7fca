// The I/O window: 256 ports of byte storage per chip, words and double
// words little-endian, GP0 high at power-up, absolute port addresses.
#include <gtest/gtest.h>

#include "device/qz573dll.h"
#include "harness/test_board.h"

using namespace probe_test;

namespace {
// Chips 0 and 1 with the windows 0xd000 and 0xd100, both open.
class IoWindow : public testing::Test {
protected:
    void SetUp() override {
        UseBoard("chips = 0, 1\n");
        ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
        ASSERT_NE(QZ573mOpenDevice(1, 0, 1, 0), INVALID_HANDLE_VALUE);
    }
    static UCHAR Byte(ULONG port) {
        UCHAR v = 0;
        EXPECT_TRUE(QZ573mReadIoByte(0, port, &v)) << std::hex << port;
        return v;
    }
    static USHORT Word(ULONG port) {
        USHORT v = 0;
        EXPECT_TRUE(QZ573mReadIoWord(0, port, &v)) << std::hex << port;
        return v;
    }
    static ULONG Dword(ULONG port) {
        ULONG v = 0;
        EXPECT_TRUE(QZ573mReadIoDword(0, port, &v)) << std::hex << port;
        return v;
    }
};
}  // namespace

TEST_F(IoWindow, PowerUpHasGp0HighAndZeroesElsewhere) {
    EXPECT_EQ(Byte(0xd0f1), 0x80);
    EXPECT_EQ(Byte(0xd1f1), 0x80);
    EXPECT_EQ(Dword(0xd000), 0u);
    EXPECT_EQ(Byte(0xd0ff), 0);
}

TEST_F(IoWindow, WidthsMeetLittleEndian) {
    ASSERT_TRUE(QZ573mWriteIoDword(0, 0xd008, 0x12345678));
    EXPECT_EQ(Byte(0xd008), 0x78);
    EXPECT_EQ(Byte(0xd009), 0x56);
    EXPECT_EQ(Byte(0xd00a), 0x34);
    EXPECT_EQ(Byte(0xd00b), 0x12);
    EXPECT_EQ(Word(0xd008), 0x5678);
    EXPECT_EQ(Word(0xd00a), 0x1234);
    EXPECT_EQ(Word(0xd009), 0x3456) << "an unaligned word";

    ASSERT_TRUE(QZ573mWriteIoWord(0, 0xd00a, 0xbeef));
    EXPECT_EQ(Dword(0xd008), 0xbeef5678u);
    ASSERT_TRUE(QZ573mWriteIoByte(0, 0xd008, 0x01));
    EXPECT_EQ(Dword(0xd008), 0xbeef5601u);
}

TEST_F(IoWindow, AbsolutePortsReachTheChipWhoseWindowHoldsThem) {
    // Through chip 0, into chip 1's window, and back through chip 1.
    ASSERT_TRUE(QZ573mWriteIoByte(0, 0xd105, 0x5a));
    UCHAR v = 0;
    ASSERT_TRUE(QZ573mReadIoByte(1, 0xd105, &v));
    EXPECT_EQ(v, 0x5a);
    EXPECT_EQ(Byte(0xd005), 0) << "chip 0's own port at the same offset";
}

TEST_F(IoWindow, PortsOutsideEveryWindowReadAllOnesAndDropWrites) {
    for (ULONG port : {0x0u, 0x80u, 0xcfffu, 0xd200u, 0xffffu, 0x1d000u}) {
        EXPECT_TRUE(QZ573mWriteIoByte(0, port, 0x00)) << std::hex << port;
        EXPECT_EQ(Byte(port), 0xff) << std::hex << port;
    }
    // A double word across the end of chip 1's window: two bytes land.
    ASSERT_TRUE(QZ573mWriteIoDword(0, 0xd1fe, 0x11223344));
    EXPECT_EQ(Dword(0xd1fe), 0xffff3344u);
}
