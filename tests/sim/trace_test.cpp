// The trace, byte for byte: other tests read it to see what reached the
// library.
#include <gtest/gtest.h>

#include "device/qz573dll.h"
#include "harness/test_board.h"

using namespace probe_test;

// The calls below and the lines of `expected` go in step, one line for each call; adding or moving
// a call means changing both.
TEST(Trace, EachCallAsOneLineInTheOrderTheyReturned) {
    // The fault makes the first QZ573mReadI2C fail, so its line shows "out=-" and 0x0.
    UseBoard("chips = 0\n[faults]\nQZ573mReadI2C = 1\n");
    ULONG ul;
    UCHAR uc;
    QZ573mOpenDevice(0, 0, 1, 0);
    QZ573GetVersion();
    QZ573mGetIoBaseAddr(0, &ul);
    QZ573mSetIntRoutine(0, nullptr);
    QZ573mWriteIoWord(0, 0xd002, 0x1234);
    // Reads the low byte of the word just written: 0x1234 puts 0x34 at the lower port.
    QZ573mReadIoByte(0, 0xd002, &uc);
    QZ573mReadI2C(0, 0x50, 7, &uc);
    UCHAR command[4] = {0x90, 0, 0, 0}, answer[4];
    ULONG readLength = 4;
    QZ573StreamSPI(0, 4, command, &readLength, answer);
    // At 256 bytes the trace gives just the size, as buf[256]; the two-byte reads below are listed
    // byte by byte.
    UCHAR chunk[256];
    QZ571mReadFlash(0, 0x100, chunk, sizeof chunk);
    QZ571mReadFlash(0, 0xfffe, chunk, 2);
    // The read before ends exactly at 0x10000 and succeeds; this one ends a byte past it and is
    // refused, with no output shown.
    QZ571mReadFlash(0, 0xffff, chunk, 2);
    UCHAR data[2] = {0x00, 0x11};
    // The protection was not taken off, so the write is refused; the data passed in is traced all
    // the same.
    QZ571mWriteFlash(0, 0, data, 2);
    // There is no chip 255 on this board: the trace shows the invalid handle as 0xffffffff.
    QZ573mOpenDevice(255, 0, 1, 0);
    QZ573mCloseDevice(0);

    std::string expected =
        "QZ573mOpenDevice(0x0, 0x0, 0x1, 0x0) = 0x0\n"
        "QZ573GetVersion() = 0x1a\n"
        "QZ573mGetIoBaseAddr(0x0, out=0xd000) = 0x1\n"
        "QZ573mSetIntRoutine(0x0, null) = 0x1\n"
        "QZ573mWriteIoWord(0x0, 0xd002, 0x1234) = 0x1\n"
        "QZ573mReadIoByte(0x0, 0xd002, out=0x34) = 0x1\n"
        "QZ573mReadI2C(0x0, 0x50, 0x7, out=-) = 0x0\n"
        "QZ573StreamSPI(0x0, 0x4, [90 00 00 00], 0x4, out=[bf 48 bf 48]) = 0x1\n"
        "QZ571mReadFlash(0x0, 0x100, buf[256], 0x100) = 0x1\n"
        "QZ571mReadFlash(0x0, 0xfffe, [ff ff], 0x2) = 0x1\n"
        "QZ571mReadFlash(0x0, 0xffff, out=-, 0x2) = 0x0\n"
        "QZ571mWriteFlash(0x0, 0x0, [00 11], 0x2) = 0x0\n"
        "QZ573mOpenDevice(0xff, 0x0, 0x1, 0x0) = 0xffffffff\n"
        "QZ573mCloseDevice(0x0) = 0x1\n";
    EXPECT_EQ(ReadFileBytes(TracePath()), expected);
}
