// The 25VF512 through the library's flash functions: 64 KiB, programming
// only clears bits, erase to 0xFF, block protection set at power-up.
#include <gtest/gtest.h>

#include <vector>

#include "device/qz573dll.h"
#include "harness/test_board.h"

using namespace probe_test;

namespace {
using Bytes = std::vector<UCHAR>;

// Reads a whole range into a new buffer. A failure is recorded without stopping the test, and the
// buffer then comes back as zeros if nothing wrote to it.
Bytes Read(ULONG device, ULONG address, ULONG length) {
    Bytes bytes(length);
    EXPECT_TRUE(QZ571mReadFlash(device, address, bytes.data(), length)) << std::hex << address << "+" << length;
    return bytes;
}

// Hands the result back unchecked, because the tests expect refusals as well as successes. Taking
// the data by value lets a test pass a braced list and gives the call a buffer it may modify.
BOOL Write(ULONG device, ULONG address, Bytes data) {
    return QZ571mWriteFlash(device, address, data.data(), static_cast<ULONG>(data.size()));
}

class Flash : public testing::Test {
protected:
    // Opens chip 0 only; a test with more chips opens the others itself. The flash is still
    // protected afterwards, so each test that writes has to unlock it first.
    void Open(const std::string& board = "") {
        UseBoard(board);
        ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
    }
};
}  // namespace

TEST_F(Flash, ProtectedFromPowerUpUntilUnlocked) {
    Open();
    EXPECT_FALSE(Write(0, 0, {0x00}));
    EXPECT_FALSE(QZ571mEarseFlash(0, 0, 0x10000));
    EXPECT_EQ(Read(0, 0, 2), (Bytes{0xFF, 0xFF}));

    // Zero removes the protection, despite the function's name.
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    EXPECT_TRUE(Write(0, 0, {0x00}));
    EXPECT_EQ(Read(0, 0, 2), (Bytes{0x00, 0xFF}));

    ASSERT_TRUE(QZ571mLockFlash(0, 2)) << "any non-zero value protects";
    EXPECT_FALSE(Write(0, 1, {0x00}));
    EXPECT_FALSE(QZ571mEarseFlash(0, 0, 1));
    EXPECT_EQ(Read(0, 0, 2), (Bytes{0x00, 0xFF}));
}

TEST_F(Flash, ProgrammingOnlyClearsBits) {
    Open();
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    ASSERT_TRUE(Write(0, 0x10, {0xF0, 0x0F, 0xAA, 0xFF}));
    // Each cell becomes the AND of old and new: 0xF0 and 0x3C give 0x30, 0xAA and 0x55 give 0x00.
    // A new 0xFF leaves 0x0F as it was.
    ASSERT_TRUE(Write(0, 0x10, {0x3C, 0xFF, 0x55, 0x7E}));
    EXPECT_EQ(Read(0, 0x10, 4), (Bytes{0x30, 0x0F, 0x00, 0x7E}));
}

TEST_F(Flash, EraseSetsExactlyItsRangeToFF) {
    Open();
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    // Cleared first, since erasing cells that already hold 0xFF would show nothing.
    ASSERT_TRUE(Write(0, 0, Bytes(0x30, 0x00)));
    // Erases 0x10 to 0x1F. The cells at 0x0F and 0x20 must stay 0x00, so the range is not rounded
    // out to a larger block.
    ASSERT_TRUE(QZ571mEarseFlash(0, 0x10, 0x10));
    Bytes expected(0x30, 0x00);
    std::fill(expected.begin() + 0x10, expected.begin() + 0x20, 0xFF);
    EXPECT_EQ(Read(0, 0, 0x30), expected);

    ASSERT_TRUE(QZ571mEarseFlash(0, 0, 0x10000));
    EXPECT_EQ(Read(0, 0, 0x10000), Bytes(0x10000, 0xFF));
}

TEST_F(Flash, RangesPast64KiBFailAndTouchNothing) {
    Open();
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    // Unlocked and filled with zeros, so that the refusals below come from the range alone and a
    // stray erase at the end of the flash would show.
    ASSERT_TRUE(Write(0, 0xFFF0, Bytes(16, 0x00)));
    struct Case {
        // The last two cases overflow 32 bits: 0xFFF0 + 0xFFFFFFF0 wraps to 0xFFE0 and 0xFFFFFFFF
        // + 2 wraps to 1. A check of the plain sum against 0x10000 would let both through.
        ULONG address, length;
    } cases[] = {{0xFFFF, 2}, {0x10000, 1}, {0, 0x10001}, {0xFFF0, 0xFFFFFFF0}, {0xFFFFFFFF, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "address 0x" << std::hex << c.address << ", length 0x" << c.length);
        UCHAR buffer[2] = {0x11, 0x11};
        Bytes ones(2, 0xFF);
        // Only the first bytes of a buffer are ever touched, so small ones do.
        EXPECT_FALSE(QZ571mReadFlash(0, c.address, buffer, c.length));
        EXPECT_EQ(buffer[0], 0x11);
        EXPECT_FALSE(QZ571mWriteFlash(0, c.address, ones.data(), c.length));
        EXPECT_FALSE(QZ571mEarseFlash(0, c.address, c.length));
    }
    EXPECT_EQ(Read(0, 0xFFF0, 16), Bytes(16, 0x00));
    EXPECT_EQ(Read(0, 0xFFFF, 1), Bytes{0x00}) << "the last byte is in range";
}

TEST_F(Flash, TheDeviceNumberPicksTheChip) {
    Open("chips = 0, 1, 2\n");
    ASSERT_NE(QZ573mOpenDevice(1, 0, 1, 0), INVALID_HANDLE_VALUE);
    // Protection is kept per chip: this unlocks chip 1 and leaves chip 0 as it powered up.
    ASSERT_TRUE(QZ571mLockFlash(1, 0));
    EXPECT_FALSE(Write(0, 0, {0x12})) << "chip 0 is still protected";
    ASSERT_TRUE(Write(1, 0, {0x12}));
    EXPECT_EQ(Read(1, 0, 1), Bytes{0x12});
    EXPECT_EQ(Read(0, 0, 1), Bytes{0xFF});
    UCHAR b;
    EXPECT_FALSE(QZ571mReadFlash(2, 0, &b, 1)) << "chip 2 is not open";
    EXPECT_FALSE(QZ571mReadFlash(3, 0, &b, 1)) << "no chip 3";
}

TEST_F(Flash, NoneFittedEveryFunctionFails) {
    // The open still succeeds without a flash; only the flash functions fail, the unlock included.
    Open("[chip0]\nflash = no\n");
    UCHAR b = 0;
    EXPECT_FALSE(QZ571mReadFlash(0, 0, &b, 1));
    EXPECT_FALSE(QZ571mLockFlash(0, 0));
    EXPECT_FALSE(QZ571mWriteFlash(0, 0, &b, 1));
    EXPECT_FALSE(QZ571mEarseFlash(0, 0, 1));
}
