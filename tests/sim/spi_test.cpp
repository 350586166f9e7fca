// The SPI master: the mode, and the 25VF512's answers to the instructions
// written through QZ573StreamSPI.
#include <gtest/gtest.h>

#include <vector>

#include "device/qz573dll.h"
#include "harness/test_board.h"

using namespace probe_test;

namespace {
using Bytes = std::vector<UCHAR>;

// The ASSERT leaves only this helper when it fails; the calling test still goes on.
void Open(const std::string& board = "") {
    UseBoard(board);
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
}

// One exchange: `command` written, then `readLength` bytes read.
Bytes Exchange(Bytes command, ULONG readLength) {
    // Filled with 0x11 so that a byte the call leaves alone does not look like the 0xFF of an
    // unanswered read.
    Bytes answer(readLength, 0x11);
    // The length goes in as the count wanted and comes back as the count read, so it needs a
    // variable of its own.
    ULONG length = readLength;
    EXPECT_TRUE(QZ573StreamSPI(0, static_cast<ULONG>(command.size()), command.data(), &length, answer.data()));
    EXPECT_EQ(length, readLength) << "the read length written back";
    return answer;
}
}  // namespace

// The address's lowest bit picks the code that comes first: 0x000000 starts with BF, 0x000001 with
// 48, and 0x123402, being even, with BF again.
TEST(Spi, ReadIdAlternatesTheTwoCodes) {
    Open();
    struct Case {
        Bytes command;
        ULONG readLength;
        Bytes answer;
    } cases[] = {
        {{0x90, 0, 0, 0}, 4, {0xBF, 0x48, 0xBF, 0x48}},
        {{0x90, 0, 0, 1}, 4, {0x48, 0xBF, 0x48, 0xBF}},
        {{0xAB, 0, 0, 0}, 3, {0xBF, 0x48, 0xBF}},
        {{0x90, 0x12, 0x34, 0x02}, 1, {0xBF}},
        // The address not written is clocked in while reading: nothing
        // answers during those three bytes.
        {{0x90}, 6, {0xFF, 0xFF, 0xFF, 0xBF, 0x48, 0xBF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command of " << c.command.size() << " bytes, starting 0x" << std::hex
                                        << int(c.command[0]));
        EXPECT_EQ(Exchange(c.command, c.readLength), c.answer);
    }
}

TEST(Spi, ReadIdAnswersWithTheBoardsSpiId) {
    Open("[chip0]\nspi_id = c2 20 00\n");
    // An id of three bytes repeats after the third, so the fourth byte read is C2 again.
    EXPECT_EQ(Exchange({0x90, 0, 0, 0}, 4), (Bytes{0xC2, 0x20, 0x00, 0xC2}));
}

TEST(Spi, ReadReturnsTheFlashContents) {
    Open();
    // A lock value of 0 takes the block protection off; a part just opened is protected and would
    // refuse the writes.
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    Bytes data{0x11, 0x22, 0x33};
    ASSERT_TRUE(QZ571mWriteFlash(0, 0x1234, data.data(), 3));
    // Gives address 0 a value of its own for the wrap check: a read from 0xFFFF gets the erased
    // FF, then this 0x11.
    ASSERT_TRUE(QZ571mWriteFlash(0, 0x0000, data.data(), 1));
    EXPECT_EQ(Exchange({0x03, 0x00, 0x12, 0x34}, 4), (Bytes{0x11, 0x22, 0x33, 0xFF}));
    EXPECT_EQ(Exchange({0x03, 0x00, 0xFF, 0xFF}, 2), (Bytes{0xFF, 0x11})) << "wraps at 64 KiB";
    // The fifth byte written is the dummy. The address is one past the start of the data, so the
    // answer begins with 0x22.
    EXPECT_EQ(Exchange({0x0B, 0x00, 0x12, 0x35, 0x00}, 2), (Bytes{0x22, 0x33})) << "fast read, after its dummy byte";
}

TEST(Spi, StatusShowsTheBlockProtection) {
    Open();
    // The status is repeated for as long as bytes are read, hence two equal bytes.
    EXPECT_EQ(Exchange({0x05}, 2), (Bytes{0x0C, 0x0C}));
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    EXPECT_EQ(Exchange({0x05}, 2), (Bytes{0x00, 0x00}));
}

TEST(Spi, OnlyTheReadLengthGivenIsWritten) {
    Open();
    UCHAR command[4] = {0x90, 0, 0, 0};
    UCHAR answer[4] = {0x11, 0x11, 0x11, 0x11};
    // Half the buffer's size: the last two bytes must keep their 0x11.
    ULONG length = 2;
    ASSERT_TRUE(QZ573StreamSPI(0, 4, command, &length, answer));
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(Bytes(answer, answer + 4), (Bytes{0xBF, 0x48, 0x11, 0x11}));
}

TEST(Spi, NoFlashFittedReadsAllOnes) {
    Open("[chip0]\nflash = no\n");
    EXPECT_EQ(Exchange({0x90, 0, 0, 0}, 4), Bytes(4, 0xFF));
}

TEST(Spi, SetStreamTakesTheTwoModeBitsOnly) {
    Open();
    for (ULONG mode : {0, 1, 2, 3}) EXPECT_TRUE(QZ573SetStream(0, mode)) << "mode " << mode;
    // 4 is the lowest value with a bit beyond the two, 7 adds such a bit to both valid ones, and
    // 0x80000000 tries the top bit.
    for (ULONG mode : {4u, 7u, 0x80000000u}) EXPECT_FALSE(QZ573SetStream(0, mode)) << "mode " << mode;
}
