// The 24C02 at I2C address 0x50: 256 cells, 0xFF as shipped, busy for its
// write cycle after every write.
#include <gtest/gtest.h>

#include <chrono>

#include "device/qz573dll.h"
#include "harness/test_board.h"

using namespace probe_test;

namespace {
void OpenWith(const std::string& board) {
    UseBoard(board);
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
}
}  // namespace

TEST(Eeprom, EveryCellReadsFFAsShipped) {
    OpenWith("");
    for (int cell = 0; cell < 256; ++cell) {
        UCHAR v = 0;
        ASSERT_TRUE(QZ573mReadI2C(0, 0x50, static_cast<UCHAR>(cell), &v)) << "cell " << cell;
        ASSERT_EQ(v, 0xFF) << "cell " << cell;
    }
}

TEST(Eeprom, OnlyAddress50Answers) {
    OpenWith("eeprom_write_ms = 0\n");
    for (UCHAR address : {0x00, 0x51, 0x57, 0x7F, 0xA0, 0xFF}) {
        UCHAR v = 0x11;
        EXPECT_FALSE(QZ573mReadI2C(0, address, 0, &v)) << "address 0x" << std::hex << int(address);
        EXPECT_FALSE(QZ573mWriteI2C(0, address, 0, 0x22)) << "address 0x" << std::hex << int(address);
        EXPECT_EQ(v, 0x11);
    }
    UCHAR v = 0;
    ASSERT_TRUE(QZ573mReadI2C(0, 0x50, 0, &v));
    EXPECT_EQ(v, 0xFF) << "no write to another address reached the EEPROM";
}

TEST(Eeprom, BusyDuringItsWriteCycle) {
    // A long cycle, so that the calls right after the write surely fall in it.
    OpenWith("eeprom_write_ms = 1000\n");
    ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, 7, 0x5A));
    UCHAR v = 0x11;
    EXPECT_FALSE(QZ573mReadI2C(0, 0x50, 7, &v)) << "a read during the cycle";
    EXPECT_EQ(v, 0x11);
    EXPECT_FALSE(QZ573mWriteI2C(0, 0x50, 7, 0x00)) << "a write during the cycle";

    // After the cycle the part answers again; a hang guard, not a timing check.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!QZ573mReadI2C(0, 0x50, 7, &v) && std::chrono::steady_clock::now() < giveUp) Sleep(50);
    EXPECT_EQ(v, 0x5A) << "the write refused during the cycle changed nothing";
}

TEST(Eeprom, AZeroWriteCycleIsNeverBusy) {
    OpenWith("eeprom_write_ms = 0\n");
    for (int cell = 0; cell < 256; ++cell) {
        ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, static_cast<UCHAR>(cell), static_cast<UCHAR>(cell ^ 0x5A)));
        UCHAR v = 0;
        ASSERT_TRUE(QZ573mReadI2C(0, 0x50, static_cast<UCHAR>(cell), &v)) << "cell " << cell;
        ASSERT_EQ(v, cell ^ 0x5A) << "cell " << cell;
    }
}

TEST(Eeprom, NoneFittedNothingAnswers) {
    OpenWith("[chip0]\neeprom = no\n");
    UCHAR v = 0;
    EXPECT_FALSE(QZ573mReadI2C(0, 0x50, 0, &v));
    EXPECT_FALSE(QZ573mWriteI2C(0, 0x50, 0, 1));
}

TEST(Eeprom, WriteProtectedPartAcknowledgesWritesAndKeepsItsCells) {
    // A long cycle: were the write to start one, the read right after it would fail.
    OpenWith("eeprom_write_ms = 1000\n[chip0]\neeprom_wp = yes\n");
    for (UCHAR cell : {0x00, 0x07, 0xFF}) {
        EXPECT_TRUE(QZ573mWriteI2C(0, 0x50, cell, 0x5A)) << "cell " << int(cell);
        UCHAR v = 0x11;
        EXPECT_TRUE(QZ573mReadI2C(0, 0x50, cell, &v)) << "no write cycle follows";
        EXPECT_EQ(v, 0xFF) << "cell " << int(cell) << " keeps what it held";
    }
}
