// [faults]: the call numbers, per function and from process start, at
// which a function fails without an out value or a side effect.
#include <gtest/gtest.h>

#include <vector>

#include "device/qz573dll.h"
#include "harness/test_board.h"

using namespace probe_test;

// Shows that a call failing for an ordinary reason uses up a number, and that each function has
// its own count.
TEST(Faults, CallsAreNumberedPerFunctionCountingFailedOnes) {
    UseBoard("[faults]\nQZ573mReadIoByte = 2, 4\nQZ573mReadIoWord = 1\n");
    UCHAR b = 0x11;
    EXPECT_FALSE(QZ573mReadIoByte(0, 0xd000, &b)) << "call 1 fails: no chip open yet";
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
    std::vector<bool> results;
    std::vector<UCHAR> values;
    // The variable is the call's number in the process: the read before the open was call 1, so
    // the loop starts at 2 and the listed faults hit at 2 and 4.
    for (int call = 2; call <= 5; ++call) {
        // Set again before each call, so that an untouched 0x11 can be told from the 0x00 a
        // working read delivers.
        b = 0x11;
        results.push_back(QZ573mReadIoByte(0, 0xd000, &b) != FALSE);
        values.push_back(b);
    }
    EXPECT_EQ(results, (std::vector<bool>{false, true, false, true})) << "calls 2 to 5";
    EXPECT_EQ(values, (std::vector<UCHAR>{0x11, 0x00, 0x11, 0x00})) << "a faulted read writes no value";
    USHORT w = 0x1111;
    // The first word read is faulted although five byte reads came before it.
    EXPECT_FALSE(QZ573mReadIoWord(0, 0xd000, &w));
    EXPECT_EQ(w, 0x1111);
    EXPECT_TRUE(QZ573mReadIoWord(0, 0xd000, &w));
}

// Every function's first call faulted: it fails and changes nothing; its
// second call works.
TEST(Faults, AFaultedCallHasNoEffect) {
    // The functions used below to inspect the state, such as QZ573mReadIoDword and
    // QZ571mReadFlash, are not listed. When one of them fails, the chip's state is the cause and
    // not a fault.
    UseBoard("eeprom_write_ms = 0\n[faults]\n"
             "QZ573mOpenDevice = 1\nQZ573mCloseDevice = 1\nQZ573GetVersion = 1\nQZ573GetDrvVersion = 1\n"
             "QZ573mGetIntLine = 1\nQZ573mGetIoBaseAddr = 1\nQZ573mWriteIoDword = 1\nQZ573mWriteConfig = 1\n"
             "QZ573mWriteI2C = 1\nQZ573SetStream = 1\nQZ573StreamSPI = 1\nQZ571mLockFlash = 1\n"
             "qz571mwriteflash = 1\n");  // names are matched without regard to case
    EXPECT_EQ(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
    ULONG ul = 0x11;
    EXPECT_TRUE(QZ573mReadIoDword(0, 0xd000, &ul) == FALSE) << "the faulted open left the chip closed";
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);

    EXPECT_FALSE(QZ573mCloseDevice(0));
    EXPECT_TRUE(QZ573mReadIoDword(0, 0xd000, &ul)) << "the faulted close left the chip open";
    // This function has no separate failure result; a faulted call returns version 0.
    EXPECT_EQ(QZ573GetVersion(), 0u);
    EXPECT_EQ(QZ573GetVersion(), 0x1au);
    EXPECT_EQ(QZ573GetDrvVersion(), 0u);
    EXPECT_EQ(QZ573GetDrvVersion(), 0x20u);
    ul = 0x11;
    EXPECT_FALSE(QZ573mGetIntLine(0, &ul));
    EXPECT_FALSE(QZ573mGetIoBaseAddr(0, &ul));
    EXPECT_EQ(ul, 0x11u);

    // The register holds 0 beforehand, so reading 0 afterwards shows that the write never landed.
    EXPECT_FALSE(QZ573mWriteIoDword(0, 0xd000, 0x12345678));
    ASSERT_TRUE(QZ573mReadIoDword(0, 0xd000, &ul));
    EXPECT_EQ(ul, 0u);
    EXPECT_FALSE(QZ573mWriteConfig(0, 0x40, 0x5A));
    UCHAR b = 0;
    ASSERT_TRUE(QZ573mReadConfig(0, 0x40, &b));
    EXPECT_EQ(b, 0);
    // The cell holds 0xFF as shipped, so a 0x00 that got through would be visible.
    EXPECT_FALSE(QZ573mWriteI2C(0, 0x50, 0, 0x00));
    ASSERT_TRUE(QZ573mReadI2C(0, 0x50, 0, &b));
    EXPECT_EQ(b, 0xFF);
    EXPECT_FALSE(QZ573SetStream(0, 1));

    UCHAR command[4] = {0x90, 0, 0, 0}, answer[4] = {0x11, 0x11, 0x11, 0x11};
    ULONG length = 4;
    EXPECT_FALSE(QZ573StreamSPI(0, 4, command, &length, answer));
    EXPECT_EQ(answer[0], 0x11);
    // Works although the only QZ573SetStream call so far was the faulted one.
    EXPECT_TRUE(QZ573StreamSPI(0, 4, command, &length, answer));
    EXPECT_EQ(answer[0], 0xBF);

    UCHAR zero = 0;
    EXPECT_FALSE(QZ571mLockFlash(0, 0));
    // QZ571mEarseFlash is not in the fault list, so only the protection can make it fail.
    EXPECT_FALSE(QZ571mEarseFlash(0, 0, 1)) << "the faulted unlock left the flash protected";
    // The flash must be unlocked before the faulted write below; while it was protected, that
    // write would fail anyway and prove nothing about the fault.
    ASSERT_TRUE(QZ571mLockFlash(0, 0));
    EXPECT_FALSE(QZ571mWriteFlash(0, 0, &zero, 1));
    ASSERT_TRUE(QZ571mReadFlash(0, 0, &b, 1));
    EXPECT_EQ(b, 0xFF);
    // The same write now goes through, showing that the fault took only the first call.
    EXPECT_TRUE(QZ571mWriteFlash(0, 0, &zero, 1));
}

TEST(Faults, AllFailsEveryCall) {
    UseBoard("[faults]\nQZ573mWriteIoByte = all\n");
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
    for (int call = 1; call <= 20; ++call) EXPECT_FALSE(QZ573mWriteIoByte(0, 0xd000, 1)) << "call " << call;
    UCHAR b = 0x11;
    // The value is still 0 after twenty attempts to write 1, and faulting the byte write leaves
    // the byte read working.
    ASSERT_TRUE(QZ573mReadIoByte(0, 0xd000, &b));
    EXPECT_EQ(b, 0);
}

TEST(Faults, BadEntriesAreReportedInTheTrace) {
    // One entry has an unknown function name, the other a known name with a value that is not a
    // call number.
    UseBoard("[faults]\nQZ573mReadIoBite = 1\nQZ573mReadIoByte = soon\n");
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
    UCHAR b;
    EXPECT_TRUE(QZ573mReadIoByte(0, 0xd000, &b)) << "an unreadable entry faults nothing";
    // Notes are the trace lines that begin with "# "; the calls traced alongside them are left
    // out. They are expected in the order of the entries.
    std::vector<std::string> notes;
    for (const std::string& line : TraceLines())
        if (line.rfind("# ", 0) == 0) notes.push_back(line);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("QZ573mReadIoBite"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("soon"), std::string::npos) << notes[1];
}
