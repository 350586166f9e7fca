// Every command of qz573.exe against the simulated board, as a table: the
// command line, the exit code, what stdout and stderr carry, the library
// calls between the open and the close, and the memories afterwards.
#include <algorithm>
#include <functional>
#include <regex>

#include "cli_fixture.h"
#include "face_text.h"
#include "eeprom_state.h"
#include "fault_files.h"
#include "flash_fixture.h"
#include "folder_tree.h"
#include "test_board.h"
#include "win_text.h"

using namespace probe_test;

namespace {

using Calls = std::vector<std::string>;

struct CommandCase {
    const char *name;
    const char *line;  // "{dir}": the test's folder
    long exitCode;
    const char *out;   // the lines of stdout, each ended by \n; null: not checked
    const char *err;
    std::function<Calls()> calls;  // the command's library calls; null: checked in `after`
    std::function<void()> before = [] {};
    std::function<void()> after = [] {};
    const char *board = "";  // more of the board file
    int chip = 0;
};

void PrintTo(const CommandCase &c, std::ostream *os) { *os << c.name; }

std::string Hex(unsigned long value)
{
    char text[16];
    snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

std::string I2cWrite(size_t cell, unsigned char value)
{
    return "QZ573mWriteI2C(0x0, 0x50, " + Hex(cell) + ", " + Hex(value) + ") = 0x1";
}

std::string I2cRead(size_t cell, unsigned char value)
{
    return "QZ573mReadI2C(0x0, 0x50, " + Hex(cell) + ", out=" + Hex(value) + ") = 0x1";
}

// A cell written and its write cycle waited for until a read of the cell
// is answered.
void WrittenAndWaitedFor(Calls &calls, size_t cell, unsigned char value)
{
    calls.push_back(I2cWrite(cell, value));
    calls.push_back(I2cRead(cell, value));
}

// The reads of `cells` from cell `first` on.
Calls CellsRead(size_t first, const std::string &cells)
{
    Calls calls;
    for (size_t i = 0; i < cells.size(); ++i)
        calls.push_back(I2cRead(first + i, (unsigned char)cells[i]));
    return calls;
}

// The EEPROM cells from 0 on burned, each holding `before` until then: the
// cells are read first, cell 0 loses the image's mark first and gets its
// own byte last; then all are read back.
Calls WrittenAndReadBack(const std::string &cells, char before)
{
    Calls calls = CellsRead(0, std::string(cells.size(), before));
    WrittenAndWaitedFor(calls, 0, 0xff);
    for (size_t i = 1; i < cells.size(); ++i)
        WrittenAndWaitedFor(calls, i, (unsigned char)cells[i]);
    WrittenAndWaitedFor(calls, 0, (unsigned char)cells[0]);
    for (size_t i = 0; i < cells.size(); ++i)
        calls.push_back(I2cRead(i, (unsigned char)cells[i]));
    return calls;
}

// The cells of a range not from cell 0, each holding `before`: read,
// written in order, then read back.
Calls WrittenInOrderAndReadBack(size_t first, const std::string &cells, char before)
{
    Calls calls = CellsRead(first, std::string(cells.size(), before));
    for (size_t i = 0; i < cells.size(); ++i)
        WrittenAndWaitedFor(calls, first + i, (unsigned char)cells[i]);
    Calls readBack = CellsRead(first, cells);
    calls.insert(calls.end(), readBack.begin(), readBack.end());
    return calls;
}

bool IsRefusedRead(const std::string &call, const std::string &cellCall)
{
    return call.rfind(cellCall, 0) == 0 && call.find(", out=-) = 0x0") != std::string::npos;
}

// The calls without the reads the part refused during a write cycle: those
// of the cell last written, until one is answered. How many there are is
// the board's time.
Calls WithoutRefusedPolls(const Calls &calls, size_t *refused = nullptr)
{
    Calls kept;
    std::string polled;  // "QZ573mReadI2C(0x0, 0x50, CELL," after a write of CELL
    for (const std::string &call : calls) {
        if (!polled.empty() && IsRefusedRead(call, polled)) {
            if (refused)
                ++*refused;
            continue;
        }
        polled.clear();
        if (call.rfind("QZ573mWriteI2C(", 0) == 0)
            polled = "QZ573mReadI2C(" + call.substr(15, call.rfind(", ", call.find(')')) - 15) + ",";
        kept.push_back(call);
    }
    return kept;
}

// The identity image of 1A2B 3C4D 05 6E7F 9A8B.
const char kImage[] = "78 00 00 00 2b 1a 4d 3c 05 00 00 10 7f 6e 8b 9a"
                      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// The identification every flash erase, write and read asks first, and
// its answer: the 25VF512's, or another part's.
const char kIdAsked[] = "QZ573StreamSPI(0x0, 0x4, [90 00 00 00], 0x4, out=[bf 48 bf 48]) = 0x1";
const char kOtherIdAsked[] = "QZ573StreamSPI(0x0, 0x4, [90 00 00 00], 0x4, out=[bf 49 bf 49]) = 0x1";
const char kOtherPart[] = "[chip0]\nspi_id = bf 49\n";
const char *const kOtherPartRefused = InFace(u8"FLASH的标识为BF 49 BF 49,不是25VF512(BF 48),未操作;加--force仍然操作\n", "The flash identifies as BF 49 BF 49, not as the 25VF512 (BF 48); nothing done. Add --force to work on it anyway.\n");
// Text in EEPROM cells 4E to 5D.
const std::string kCellText("Hello, QZ573!\x7f\0~", 16);
// 16 bytes of a file for cells 80 to 8F.
const char kSixteen[] = "0123456789ABCDEF";

// 512 bytes of a pattern, and the flash holding it over an erased part.
std::string Pattern512() { return FlashPattern(512); }
std::string ErasedWith(const std::string &head) { return head + ErasedFlash().substr(head.size()); }

const CommandCase kCases[] = {
    // The header's ids are the defaults: the EEPROM holds no image.
    {"Info", "info", 0,
     "{library}dll_version 0000001A\ndriver_version 00000020\nirq_line 05\nio_base D000\n"
     "VID 5730\nDID 0573\nRID 01\nSVID 5730\nSID 0001\n", "",
     [] {
         const std::pair<int, int> reads[] = {{0x0, 0x30}, {0x1, 0x57}, {0x2, 0x73}, {0x3, 0x05}, {0x8, 0x01},
                                              {0x2c, 0x30}, {0x2d, 0x57}, {0x2e, 0x01}, {0x2f, 0x00}};
         Calls calls;
         for (const auto &read : reads)
             calls.push_back("QZ573mReadConfig(0x0, " + Hex(read.first) + ", out=" + Hex(read.second) + ") = 0x1");
         return calls;
     }},
    {"InfoOnChip3WithAnImage", "-d 3 info", 0,
     "{library}dll_version 0000001A\ndriver_version 00000020\nirq_line 08\nio_base D300\n"
     "VID 1A2B\nDID 3C4D\nRID 05\nSVID 6E7F\nSID 9A8B\n", "", nullptr,
     [] { WriteEeprom(3, BytesFromHex(kImage)); }, [] {}, "", 3},
    {"IoByteReadAtAnOffset", "io read 10", 0, "00\n", "",
     [] { return Calls{"QZ573mReadIoByte(0x0, 0xd010, out=0x0) = 0x1"}; }},
    // GP0 high: the word at F0 is 0x8000, printed most significant digit first.
    {"IoWordReadPrintsTheValueNotTheBytes", "io read 0xF0 -w 2", 0, "8000\n", "",
     [] { return Calls{"QZ573mReadIoWord(0x0, 0xd0f0, out=0x8000) = 0x1"}; }},
    {"IoDwordRead", "io read f0 -w 4", 0, "00008000\n", "",
     [] { return Calls{"QZ573mReadIoDword(0x0, 0xd0f0, out=0x8000) = 0x1"}; }},
    {"IoReadAtADirectAddress", "io read D0F1 --direct", 0, "80\n", "",
     [] { return Calls{"QZ573mReadIoByte(0x0, 0xd0f1, out=0x80) = 0x1"}; }},
    {"IoReadOnChip3", "-d 3 io read f1", 0, "80\n", "",
     [] { return Calls{"QZ573mReadIoByte(0x3, 0xd3f1, out=0x80) = 0x1"}; }, [] {}, [] {}, "", 3},
    {"IoByteWrite", "io write 10 5a", 0, "", InFace(u8"写数据成功!\n", "Write succeeded.\n"),
     [] { return Calls{"QZ573mWriteIoByte(0x0, 0xd010, 0x5a) = 0x1"}; }},
    {"IoWordWriteDirect", "io write 0xd012 0x1234 -w 2 --direct", 0, "", InFace(u8"写数据成功!\n", "Write succeeded.\n"),
     [] { return Calls{"QZ573mWriteIoWord(0x0, 0xd012, 0x1234) = 0x1"}; }},
    {"IoDwordWriteOptionsFirst", "io write -w 4 14 12345678", 0, "", InFace(u8"写数据成功!\n", "Write succeeded.\n"),
     [] { return Calls{"QZ573mWriteIoDword(0x0, 0xd014, 0x12345678) = 0x1"}; }},
    {"ConfigRead", "config read 3c", 0, "05\n", "",
     [] { return Calls{"QZ573mReadConfig(0x0, 0x3c, out=0x5) = 0x1"}; }},
    {"ConfigWrite", "config write 40 A5", 0, "", InFace(u8"写数据成功!\n", "Write succeeded.\n"),
     [] { return Calls{"QZ573mWriteConfig(0x0, 0x40, 0xa5) = 0x1"}; }},
    // Words and double words of bytes, lowest address least significant.
    {"ConfigWordRead", "config read 2 -w 2", 0, "0573\n", "",
     [] { return Calls{"QZ573mReadConfig(0x0, 0x2, out=0x73) = 0x1", "QZ573mReadConfig(0x0, 0x3, out=0x5) = 0x1"}; }},
    {"ConfigDwordRead", "config read 0 -w 4", 0, "05735730\n", "", nullptr, [] {},
     [] { EXPECT_EQ(TraceCalls("QZ573mReadConfig").size(), 4u); }},
    {"ConfigDwordWrite", "config write 40 12345678 -w 4", 0, "", InFace(u8"写数据成功!\n", "Write succeeded.\n"),
     [] {
         return Calls{"QZ573mWriteConfig(0x0, 0x40, 0x78) = 0x1", "QZ573mWriteConfig(0x0, 0x41, 0x56) = 0x1",
                      "QZ573mWriteConfig(0x0, 0x42, 0x34) = 0x1", "QZ573mWriteConfig(0x0, 0x43, 0x12) = 0x1"};
     }},
    {"ConfigDump", "config dump", 0, nullptr, "", nullptr, [] {},
     [] {
         EXPECT_EQ(TraceCalls("QZ573mReadConfig").size(), 256u);
         EXPECT_EQ(TraceCalls("QZ573mReadConfig").back(), "QZ573mReadConfig(0x0, 0xff, out=0x0) = 0x1");
     }},
    // Options anywhere after the program's name.
    {"OptionsAfterTheCommand", "info -d 3", 0, nullptr, "", nullptr, [] {}, [] {}, "", 3},
    {"OptionsBetweenTheArguments", "io -d 3 write -w 2 12 -- 0x1234", 0, "", InFace(u8"写数据成功!\n", "Write succeeded.\n"),
     [] { return Calls{"QZ573mWriteIoWord(0x3, 0xd312, 0x1234) = 0x1"}; }, [] {}, [] {}, "", 3},
    {"QuietSaysNothingButErrors", "-q eeprom write 7 5a", 0, "", "",
     [] { return Calls{I2cRead(7, 0xff), I2cWrite(7, 0x5a), I2cRead(7, 0x5a), I2cRead(7, 0x5a)}; }},
    // -q drops the notes, never the value asked for.
    {"QuietPrintsTheValueAlone", "eeprom read 7 -q", 0, "CC\n", "",
     [] { return Calls{"QZ573mReadI2C(0x0, 0x50, 0x7, out=0xcc) = 0x1"}; },
     [] { WriteEeprom(0, "\xCC", 7); }},
    {"QuietPrintsTheWordRead", "-q config read 2c -w 2", 0, "5730\n", "",
     [] { return Calls{"QZ573mReadConfig(0x0, 0x2c, out=0x30) = 0x1", "QZ573mReadConfig(0x0, 0x2d, out=0x57) = 0x1"}; }},
    {"EepromRead", "eeprom read 7", 0, "CC\n", "",
     [] { return Calls{"QZ573mReadI2C(0x0, 0x50, 0x7, out=0xcc) = 0x1"}; },
     [] { WriteEeprom(0, "\xCC", 7); }},
    // The cell's old byte, the write, the poll that finds its cycle over, the read-back.
    {"EepromWrite", "eeprom write 07 5a", 0, "", InFace(u8"写数据成功!\n", "Write succeeded.\n"),
     [] { return Calls{I2cRead(7, 0xff), I2cWrite(7, 0x5a), I2cRead(7, 0x5a), I2cRead(7, 0x5a)}; }, [] {},
     [] { EXPECT_EQ(HexBytes(ReadEeprom(0).substr(6, 3)), "ff 5a ff"); }},
    // With each row's bytes as text, as i2cdump shows them: a byte outside 20 to 7E is a dot.
    {"EepromDumpAsATable", "eeprom dump", 0,
     "     0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F    0123456789ABCDEF\n"
     "00: 78 00 00 00 2B 1A 4D 3C 05 00 00 10 7F 6E 8B 9A    x...+.M<.....n..\n"
     "10: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00    ................\n"
     "20: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "30: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "40: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "50: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "60: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "70: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "80: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "90: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "A0: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "B0: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "C0: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "D0: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "E0: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF    ................\n"
     "F0: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 5A    ...............Z\n",
     "", nullptr, [] { WriteEeprom(0, BytesFromHex(kImage) + std::string(0xff - 32, '\xff') + "\x5a"); }},
    {"EepromDump", "eeprom dump {dir}\\eeprom.bin", 0, "", InFace(u8"读EEPROM成功\n", "EEPROM saved to the file.\n"), nullptr,
     [] { WriteEeprom(0, BytesFromHex(kImage), 0x40); },
     [] {
         EXPECT_EQ(ReadFileBytes(TestDir() + "\\eeprom.bin"), ReadEeprom(0));
         EXPECT_EQ(TraceCalls("QZ573mReadI2C").size(), 256u);
         EXPECT_EQ(TraceCalls("QZ573mReadI2C").back(), "QZ573mReadI2C(0x0, 0x50, 0xff, out=0xff) = 0x1");
     }},
    {"EepromLoadWritesAllCellsAndVerifies", "eeprom load {dir}\\cells.bin", 0, "", InFace(u8"写EEPROM完成\n", "EEPROM programmed.\n"),
     [] { return WrittenAndReadBack(FlashPattern(256), '\xff'); },
     [] { WriteFileBytes(TestDir() + "\\cells.bin", FlashPattern(256)); },
     [] {
         EXPECT_EQ(HexBytes(ReadEeprom(0)), HexBytes(FlashPattern(256)));
         size_t refused = 0;
         WithoutRefusedPolls(CommandCalls(), &refused);
         EXPECT_GT(refused, 0u) << "the write cycles are waited for by asking the part, not by a pause";
     }},
    {"IdentityWriteBurnsTheImageAndVerifies", "identity write 1a2b 3C4D 5 0x6e7f 9a8b", 0, "",
     InFace(u8"写EEPROM完成\n", "EEPROM programmed.\n"), [] { return WrittenAndReadBack(BytesFromHex(kImage), '\xcc'); },
     [] { WriteEeprom(0, std::string(256, '\xCC')); },
     [] {
         EXPECT_EQ(HexBytes(ReadEeprom(0).substr(0, 32)), HexBytes(BytesFromHex(kImage)));
         EXPECT_EQ(HexBytes(ReadEeprom(0).substr(32, 2)), "cc cc") << "the cells past the image stay";
     }},
    // A range: only its cells are read; the rows that hold them, a cell outside left blank.
    {"EepromDumpOfARange", "eeprom dump --offset 4e --length 14", 0,
     "     0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F    0123456789ABCDEF\n"
     "40:                                           48 65                  He\n"
     "50: 6C 6C 6F 2C 20 51 5A 35 37 33 21 7F 00 7E FF FF    llo, QZ573!..~..\n"
     "60: FF FF                                              ..              \n",
     "", [] { return CellsRead(0x4e, kCellText + "\xff\xff\xff\xff"); },
     [] { WriteEeprom(0, kCellText, 0x4e); }},
    {"EepromDumpOfARangeToAFile", "eeprom dump {dir}\\part.bin --offset 4e --length 10", 0, "", InFace(u8"读EEPROM成功\n", "EEPROM saved to the file.\n"),
     [] { return CellsRead(0x4e, kCellText); }, [] { WriteEeprom(0, kCellText, 0x4e); },
     [] { EXPECT_EQ(HexBytes(ReadFileBytes(TestDir() + "\\part.bin")), HexBytes(kCellText)); }},
    // Cells past 0: written in order; only they are touched.
    {"EepromLoadOfARange", "eeprom load {dir}\\part.bin --offset 40", 0, "", InFace(u8"写EEPROM完成\n", "EEPROM programmed.\n"),
     [] { return WrittenInOrderAndReadBack(0x40, FlashPattern(16), '\xcc'); },
     [] {
         WriteEeprom(0, std::string(256, '\xCC'));
         WriteFileBytes(TestDir() + "\\part.bin", FlashPattern(16));
     },
     [] {
         std::string cells(256, '\xCC');
         cells.replace(0x40, 16, FlashPattern(16));
         EXPECT_EQ(HexBytes(ReadEeprom(0)), HexBytes(cells));
     }},
    // A range from cell 0 is burned as an image is: the mark last.
    {"EepromLoadOfARangeFromCell0", "eeprom load {dir}\\image.bin --length 20", 0, "", InFace(u8"写EEPROM完成\n", "EEPROM programmed.\n"),
     [] { return WrittenAndReadBack(BytesFromHex(kImage), '\xcc'); },
     [] {
         WriteEeprom(0, std::string(256, '\xCC'));
         WriteFileBytes(TestDir() + "\\image.bin", BytesFromHex(kImage));
     },
     [] { EXPECT_EQ(HexBytes(ReadEeprom(0).substr(32)), HexBytes(std::string(224, '\xCC'))); }},
    {"EepromVerifySame", "eeprom verify {dir}\\cells.bin", 0, "", InFace(u8"校验EEPROM成功\n", "EEPROM verified.\n"),
     [] { return CellsRead(0, FlashPattern(256)); },
     [] {
         WriteEeprom(0, FlashPattern(256));
         WriteFileBytes(TestDir() + "\\cells.bin", FlashPattern(256));
     }},
    // Only the range is read and compared: the cells around it differ too.
    {"EepromVerifyOfARangeSaysTheFirstDifferenceAndHowMany", "eeprom verify {dir}\\part.bin --offset 80 --length 10",
     1, "", InFace(u8"校验EEPROM失败,地址84: 应为34,读出58,共2个字节不同\n", "EEPROM verify failed at cell 84: expected 34, read 58; 2 byte(s) differ.\n"),
     [] { return CellsRead(0x80, "0123X56789YBCDEF"); },
     [] {
         WriteEeprom(0, "0123X56789YBCDEF", 0x80);
         WriteFileBytes(TestDir() + "\\part.bin", kSixteen);
     }},
    {"IdentityWriteFromAnImageFile", "identity write --image {dir}\\identity.bin", 0, "", InFace(u8"写EEPROM完成\n", "EEPROM programmed.\n"),
     [] { return WrittenAndReadBack(BytesFromHex(kImage), '\xff'); },
     [] { WriteFileBytes(TestDir() + "\\identity.bin", BytesFromHex(kImage)); },
     [] { EXPECT_EQ(HexBytes(ReadEeprom(0).substr(0, 32)), HexBytes(BytesFromHex(kImage))); }},
    {"IdentityShow", "identity show", 0, "VID 1A2B\nDID 3C4D\nRID 05\nSVID 6E7F\nSID 9A8B\n", "", nullptr,
     [] { WriteEeprom(0, BytesFromHex(kImage)); },
     [] { EXPECT_EQ(TraceCalls("QZ573mReadI2C").size(), 32u); }},
    // Without the mark the chip loads no image: none is shown.
    {"IdentityShowOfAnErasedPart", "identity show", 1, "", InFace(u8"EEPROM中没有标识映像\n", "The EEPROM holds no identity image.\n"), nullptr},
    {"IdentityShowOfAnImageWithoutItsMark", "identity show", 1, "", InFace(u8"EEPROM中没有标识映像\n", "The EEPROM holds no identity image.\n"), nullptr,
     [] { WriteEeprom(0, "\xff" + BytesFromHex(kImage).substr(1)); }},
    {"SpiSetDefaults", "spi set", 0, "", InFace(u8"设置SPI成功\n", "SPI settings applied.\n"),
     [] { return Calls{"QZ573SetStream(0x0, 0x0) = 0x1"}; }},
    {"SpiSetFourLinesSlowClock", "spi set --lines 4 --clock 15.6", 0, "", InFace(u8"设置SPI成功\n", "SPI settings applied.\n"),
     [] { return Calls{"QZ573SetStream(0x0, 0x3) = 0x1"}; }},
    {"SpiSetThreeLinesSlowClock", "spi set --clock 15.6 --lines 3", 0, "", InFace(u8"设置SPI成功\n", "SPI settings applied.\n"),
     [] { return Calls{"QZ573SetStream(0x0, 0x1) = 0x1"}; }},
    {"FlashId", "flash id", 0, "BF 48 BF 48\n", "",
     [] { return Calls{"QZ573StreamSPI(0x0, 0x4, [90 00 00 00], 0x4, out=[bf 48 bf 48]) = 0x1"}; }},
    // Another part: the same code and words as where it stops a command.
    {"FlashIdOfAnotherPart", "flash id", 1, "BF 49 BF 49\n",
     InFace(u8"FLASH的标识为BF 49 BF 49,不是25VF512(BF 48)\n", "The flash identifies as BF 49 BF 49, not as the 25VF512 (BF 48)\n"), nullptr,
     [] {}, [] {}, "[chip0]\nspi_id = bf 49\n"},
    {"FlashErase", "flash erase", 0, "", InFace(u8"擦除FLASH成功\n", "Flash erased.\n"),
     [] { return Calls{kIdAsked, "QZ571mLockFlash(0x0, 0x0) = 0x1", "QZ571mEarseFlash(0x0, 0x0, 0x10000) = 0x1"}; },
     [] { WriteFlash(FlashPattern()); }, [] { EXPECT_TRUE(SameBytes(ReadFlash(), ErasedFlash())); }},
    // Another part is left alone, as it answered; --force asks nothing.
    {"FlashEraseOfAnotherPart", "flash erase", 1, "", kOtherPartRefused, [] { return Calls{kOtherIdAsked}; },
     [] { WriteFlash(FlashPattern()); }, [] { EXPECT_TRUE(SameBytes(ReadFlash(), FlashPattern())); }, kOtherPart},
    {"FlashEraseOfAnotherPartForced", "flash erase --force", 0, "", InFace(u8"擦除FLASH成功\n", "Flash erased.\n"),
     [] { return Calls{"QZ571mLockFlash(0x0, 0x0) = 0x1", "QZ571mEarseFlash(0x0, 0x0, 0x10000) = 0x1"}; },
     [] { WriteFlash(FlashPattern()); }, [] { EXPECT_TRUE(SameBytes(ReadFlash(), ErasedFlash())); }, kOtherPart},
    {"FlashWriteOfAnotherPart", "flash write {dir}\\image.bin --erase", 1, "", kOtherPartRefused,
     [] { return Calls{kOtherIdAsked}; },
     [] {
         WriteFlash(FlashPattern());
         WriteFileBytes(TestDir() + "\\image.bin", Pattern512());
     },
     [] { EXPECT_TRUE(SameBytes(ReadFlash(), FlashPattern())); }, kOtherPart},
    {"FlashWriteOfAnotherPartForced", "flash write {dir}\\image.bin --erase --force", 0, "",
     InFace(u8"擦除FLASH成功\n写FLASH完成\n", "Flash erased.\nFlash written.\n"), nullptr, [] { WriteFileBytes(TestDir() + "\\image.bin", Pattern512()); },
     [] {
         EXPECT_TRUE(SameBytes(ReadFlash(), ErasedWith(Pattern512())));
         EXPECT_TRUE(TraceCalls("QZ573StreamSPI").empty());
     },
     kOtherPart},
    {"FlashReadOfAnotherPart", "flash read {dir}\\flash.bin", 1, "", kOtherPartRefused,
     [] { return Calls{kOtherIdAsked}; }, [] {},
     [] { EXPECT_FALSE(FileExists(TestDir() + "\\flash.bin")); }, kOtherPart},
    {"FlashReadOfAnotherPartForced", "--force flash read {dir}\\flash.bin", 0, "", InFace(u8"读FLASH成功\n", "Flash saved to the file.\n"), nullptr,
     [] { WriteFlash(FlashPattern()); },
     [] {
         EXPECT_TRUE(SameBytes(ReadFileBytes(TestDir() + "\\flash.bin"), FlashPattern()));
         EXPECT_TRUE(TraceCalls("QZ573StreamSPI").empty());
     },
     kOtherPart},
    // No flash fitted: nothing answers the identification, and nothing else is asked.
    {"FlashEraseWithoutAFlash", "flash erase", 1, "", InFace(u8"FLASH已经损坏,或者没有连接\n", "The flash is damaged or not connected.\n"),
     [] { return Calls{"QZ573StreamSPI(0x0, 0x4, [90 00 00 00], 0x4, out=[ff ff ff ff]) = 0x1"}; }, [] {}, [] {},
     "[chip0]\nflash = no\n"},
    {"FlashEraseWithoutAFlashForced", "flash erase --force", 1, "",
     InFace(u8"擦除FLASH失败: 不能解除FLASH的写保护,FLASH可能没有连接\n", "Flash erase failed: cannot clear the flash's write protection. The flash may not be connected.\n"),
     [] { return Calls{"QZ571mLockFlash(0x0, 0x0) = 0x0", "QZ571mEarseFlash(0x0, 0x0, 0x10000) = 0x0"}; }, [] {},
     [] {}, "[chip0]\nflash = no\n"},
    {"FlashWriteWithoutAFlash", "flash write {dir}\\image.bin --erase", 1, "", InFace(u8"FLASH已经损坏,或者没有连接\n", "The flash is damaged or not connected.\n"),
     [] { return Calls{"QZ573StreamSPI(0x0, 0x4, [90 00 00 00], 0x4, out=[ff ff ff ff]) = 0x1"}; },
     [] { WriteFileBytes(TestDir() + "\\image.bin", Pattern512()); }, [] {}, "[chip0]\nflash = no\n"},
    {"FlashReadWithoutAFlash", "flash read {dir}\\flash.bin", 1, "", InFace(u8"FLASH已经损坏,或者没有连接\n", "The flash is damaged or not connected.\n"),
     [] { return Calls{"QZ573StreamSPI(0x0, 0x4, [90 00 00 00], 0x4, out=[ff ff ff ff]) = 0x1"}; }, [] {},
     [] { EXPECT_FALSE(FileExists(TestDir() + "\\flash.bin")); }, "[chip0]\nflash = no\n"},
    {"FlashRead", "flash read {dir}\\flash.bin", 0, "", InFace(u8"读FLASH成功\n", "Flash saved to the file.\n"), nullptr,
     [] { WriteFlash(FlashPattern()); },
     [] {
         EXPECT_TRUE(SameBytes(ReadFileBytes(TestDir() + "\\flash.bin"), FlashPattern()));
         EXPECT_EQ(TraceCalls("QZ571mReadFlash").size(), 256u);
     }},
    // A Chinese folder and name: the new file beside the target must not be
    // misled by the second byte of 淺 (9C 5C in code page 936), a backslash.
    {"FlashReadToAChineseName", u8"flash read {dir}\\镜像文件夹\\读出的淺映像.bin", 0, "", InFace(u8"读FLASH成功\n", "Flash saved to the file.\n"), nullptr,
     [] {
         WriteFlash(FlashPattern());
         MakeDirs(TestDir() + u8"\\镜像文件夹");
     },
     [] {
         std::string folder = TestDir() + u8"\\镜像文件夹";
         EXPECT_TRUE(SameBytes(ReadFileBytes(folder + u8"\\读出的淺映像.bin"), FlashPattern()));
         EXPECT_EQ(NamesIn(folder), std::vector<std::string>{u8"读出的淺映像.bin"});
     }},
    {"FlashWriteEraseFirstThenProgramsAndVerifies", "flash write {dir}\\image.bin --erase", 0, "",
     InFace(u8"擦除FLASH成功\n写FLASH完成\n", "Flash erased.\nFlash written.\n"),
     [] {
         return Calls{kIdAsked, "QZ571mLockFlash(0x0, 0x0) = 0x1", "QZ571mEarseFlash(0x0, 0x0, 0x10000) = 0x1",
                      "QZ571mWriteFlash(0x0, 0x0, buf[512], 0x200) = 0x1",
                      "QZ571mReadFlash(0x0, 0x0, buf[256], 0x100) = 0x1",
                      "QZ571mReadFlash(0x0, 0x100, buf[256], 0x100) = 0x1"};
     },
     [] {
         WriteFlash(std::string(0x10000, '\x00'));
         WriteFileBytes(TestDir() + "\\image.bin", Pattern512());
     },
     [] { EXPECT_TRUE(SameBytes(ReadFlash(), ErasedWith(Pattern512()))); }},
    // Without --erase it only programs, as 写FLASH does: the part is still
    // protected since power-up, as its status register tells.
    {"FlashWriteWithoutEraseOnAProtectedPart", "flash write {dir}\\image.bin", 1, "",
     InFace(u8"写FLASH失败: FLASH写保护,擦除后才能写\n", "Flash write failed: the flash is write-protected. Erase the flash, then write again.\n"),
     [] {
         return Calls{kIdAsked, "QZ571mWriteFlash(0x0, 0x0, buf[512], 0x200) = 0x0",
                      "QZ573StreamSPI(0x0, 0x1, [05], 0x1, out=[0c]) = 0x1"};
     },
     [] { WriteFileBytes(TestDir() + "\\image.bin", Pattern512()); },
     [] { EXPECT_TRUE(SameBytes(ReadFlash(), ErasedFlash())); }},
    {"FlashVerifySame", "flash verify {dir}\\image.bin", 0, "", InFace(u8"校验FLASH成功\n", "Flash verified.\n"),
     [] {
         return Calls{"QZ571mReadFlash(0x0, 0x0, buf[256], 0x100) = 0x1",
                      "QZ571mReadFlash(0x0, 0x100, buf[256], 0x100) = 0x1"};
     },
     [] {
         WriteFlash(ErasedWith(Pattern512()));
         WriteFileBytes(TestDir() + "\\image.bin", Pattern512().substr(0, 300));
     }},
    {"FlashVerifySaysTheFirstDifferenceAndHowMany", "flash verify {dir}\\image.bin", 1, "",
     InFace(u8"校验FLASH失败,地址01AB: 应为44,读出BB,共2个字节不同\n", "Flash verify failed at address 01AB: expected 44, read BB; 2 byte(s) differ.\n"),
     [] {
         return Calls{"QZ571mReadFlash(0x0, 0x0, buf[256], 0x100) = 0x1",
                      "QZ571mReadFlash(0x0, 0x100, buf[256], 0x100) = 0x1"};
     },
     [] {
         std::string image = Pattern512();
         WriteFlash(ErasedWith(image));
         image[0x1AB] = (char)~image[0x1AB];
         image[0x1F0] = (char)~image[0x1F0];
         WriteFileBytes(TestDir() + "\\image.bin", image);
     }},
    // A block of its own: only its sectors erased, programmed and read back;
    // the flash around it keeps its bytes.
    {"FlashWriteOfABlock", "flash write {dir}\\block.bin --offset 4000 --erase", 0, "",
     InFace(u8"擦除FLASH成功\n写FLASH完成\n", "Flash erased.\nFlash written.\n"),
     [] {
         Calls calls{kIdAsked, "QZ571mLockFlash(0x0, 0x0) = 0x1", "QZ571mEarseFlash(0x0, 0x4000, 0x4000) = 0x1",
                     "QZ571mWriteFlash(0x0, 0x4000, buf[16384], 0x4000) = 0x1"};
         for (unsigned long at = 0x4000; at < 0x8000; at += 0x100)
             calls.push_back("QZ571mReadFlash(0x0, " + Hex(at) + ", buf[256], 0x100) = 0x1");
         return calls;
     },
     [] {
         WriteFlash(std::string(0x10000, '\x00'));
         WriteFileBytes(TestDir() + "\\block.bin", FlashPattern(0x4000));
     },
     [] {
         std::string flash(0x10000, '\x00');
         flash.replace(0x4000, 0x4000, FlashPattern(0x4000));
         EXPECT_TRUE(SameBytes(ReadFlash(), flash));
     }},
    {"FlashVerifyOfARangeComparesOnlyIt", "flash verify {dir}\\image.bin --offset fe00", 1, "",
     InFace(u8"校验FLASH失败,地址FFAB: 应为BB,读出44,共1个字节不同\n", "Flash verify failed at address FFAB: expected BB, read 44; 1 byte(s) differ.\n"),
     [] {
         return Calls{"QZ571mReadFlash(0x0, 0xfe00, buf[256], 0x100) = 0x1",
                      "QZ571mReadFlash(0x0, 0xff00, buf[256], 0x100) = 0x1"};
     },
     [] {
         std::string flash = ErasedFlash();
         flash.replace(0xfe00, 0x200, Pattern512());
         flash[0xffab] = '\x44';
         WriteFlash(flash);
         WriteFileBytes(TestDir() + "\\image.bin", Pattern512());
     }},
    // A read at the flash's end is as long as what is left.
    {"FlashReadOfARange", "flash read {dir}\\tail.bin --offset fe80", 0, "", InFace(u8"读FLASH成功\n", "Flash saved to the file.\n"),
     [] {
         return Calls{kIdAsked, "QZ571mReadFlash(0x0, 0xfe80, buf[256], 0x100) = 0x1",
                      "QZ571mReadFlash(0x0, 0xff80, buf[128], 0x80) = 0x1"};
     },
     [] { WriteFlash(FlashPattern()); },
     [] { EXPECT_TRUE(SameBytes(ReadFileBytes(TestDir() + "\\tail.bin"), FlashPattern().substr(0xfe80))); }},
    {"InterruptCountsEachPulse", "interrupt 3", 0, "3\n", "", nullptr, [] {},
     [] {
         EXPECT_EQ(TraceCalls("QZ573mWriteIoByte").size(), 9u) << "two writes a pulse, one per interrupt";
         std::vector<std::string> lines = TraceLines();
         long onIrqThread = std::count_if(lines.begin(), lines.end(),
                                          [](const std::string &l) { return l.rfind("irq: ", 0) == 0; });
         EXPECT_EQ(onIrqThread, 6) << "the routine's read and write, for each interrupt";
         // The open with the I/O base and the routine, GP0 read back once
         // before the first pulse, the pulses, the close: each pulse waits
         // for the last release on the routine's signal, not on reads of
         // the register.
         EXPECT_EQ(lines.size() - (size_t)onIrqThread, 3u + 1u + 12u + 1u);
     }},
    {"InterruptOnce", "interrupt", 0, "1\n", "", nullptr},
};

class Command : public testing::TestWithParam<CommandCase> {};

TEST_P(Command, Works)
{
    const CommandCase &c = GetParam();
    UseBoard(EepromBoard());  // the folder, before the memories are laid out
    c.before();
    ConsoleRun run = RunOnBoard(c.line, c.board);
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (c.out) {
        EXPECT_EQ(WithoutCr(run.out), ExpectedOut(c.out));
    }
    EXPECT_EQ(WithoutCr(run.err), c.err);
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(run.err), "") << run.err;
    }
    Calls calls = WithoutRefusedPolls(CommandCalls(c.chip));
    if (c.calls) {
        EXPECT_EQ(calls, c.calls());
    }
    c.after();
}

INSTANTIATE_TEST_SUITE_P(Lines, Command, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CommandCase> &info) {
                             return std::string(info.param.name);
                         });

// A file named in Korean, which code page 936 cannot write, is dumped and
// verified under its own name; the messages reach the pipe in code page 936,
// or in UTF-8 after --utf8 (which may stand after the command's words), the
// same bytes on every system.
TEST(CommandOutput, AKoreanFileNameWorksAndTheMessagesAreCodePage936OrUtf8)
{
    UseBoard(EepromBoard());
    WriteFlash(FlashPattern());
    const std::string file = u8"{dir}\\읽은덤프.bin";
    ConsoleRun run = RunOnBoard(u8"--utf8 flash read " + file);
    EXPECT_EQ(run.exitCode, 0) << run.rawErr;
    EXPECT_EQ(run.rawErr, InFace(u8"读FLASH成功\r\n", "Flash saved to the file.\r\n"));
    EXPECT_TRUE(SameBytes(ReadFileBytes(TestDir() + u8"\\읽은덤프.bin"), FlashPattern()));

    run = RunOnBoard(u8"flash verify " + file);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.rawErr, GbkFromUtf8(InFace(u8"校验FLASH成功\r\n", "Flash verified.\r\n")));
    run = RunOnBoard(u8"flash verify " + file + " --utf8");
    EXPECT_EQ(run.rawErr, InFace(u8"校验FLASH成功\r\n", "Flash verified.\r\n"));
}

// A save that fails names the file as it was given and the system's reason:
// in code page 936 a '?' stands only for what that code page cannot write
// (the Hangul, not the Chinese), after --utf8 and in JSON the name is exact.
TEST(CommandOutput, AFailedSaveNamesAKoreanFileAsItCan)
{
    UseBoard(EepromBoard());
    const std::string folder = TestDir() + "\\nonexist";
    const std::string reason = SystemReason(ERROR_PATH_NOT_FOUND);
    ASSERT_NE(reason, "");

    ConsoleRun run = RunOnBoard(u8"flash read {dir}\\nonexist\\映像덤프.bin");
    EXPECT_EQ(run.exitCode, 1);
    const std::string said = GbkFromUtf8(InFace(u8"写文件失败: ", "Cannot write the file: ") + folder + u8"\\映像") + "??" +
                             GbkFromUtf8(".bin: " + reason) + "\r\n";
    EXPECT_EQ(run.rawErr, said);

    run = RunOnBoard(u8"--utf8 flash read {dir}\\nonexist\\映像덤프.bin");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.rawErr, InFace(u8"写文件失败: ", "Cannot write the file: ") + folder + u8"\\映像덤프.bin: " + reason + "\r\n");

    run = RunOnBoard(u8"flash read {dir}\\nonexist\\映像덤프.bin --json");
    EXPECT_EQ(run.exitCode, 1);
    const std::string file = JsonText(folder) + R"(\\\u6620\u50cf\ub364\ud504.bin)";
    EXPECT_EQ(std::regex_replace(run.out, std::regex("\"seconds\":[0-9]+\\.[0-9][0-9]"), "\"seconds\":S"),
              R"({"command":"flash read","chip":0,"ok":false,"file":")" + file +
                  R"(","bytes":65536,"seconds":S,"error":")" + JsonText(InFace(u8"写文件失败", "Cannot write the file")) +
                  ": " + file + ": " + JsonText(reason) + R"(","code":"file-write-failed","exit":1})" "\r\n");
    EXPECT_EQ(run.rawErr, said) << "said on stderr as well";
    EXPECT_FALSE(FileExists(folder));
}

// Programming only clears bits: over old contents the flash reads old AND
// new, and the verify says the flash was not erased, in text and in JSON.
TEST(FlashWrite, OverOldContentsSaysTheFlashWasNotErased)
{
    UseBoard(EepromBoard());
    ASSERT_EQ(RunOnBoard("flash erase").exitCode, 0) << "the protection cleared";
    std::string old = ErasedFlash();
    old[0x12AB] = '\x00';
    old[0x12AC] = '\x0F';
    WriteFlash(old);
    WriteFileBytes(TestDir() + "\\image.bin", std::string(0x2000, '\x5A'));
    ConsoleRun run = RunOnBoard("flash write {dir}\\image.bin");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(WithoutCr(run.err), InFace(u8"校验FLASH失败,地址12AB: 应为5A,读出00,共2个字节不同,写之前FLASH没有擦除\n", "Flash verify failed at address 12AB: expected 5A, read 00; 2 byte(s) differ. The flash was not erased before the write. Erase the flash, then write again.\n"));
    EXPECT_EQ((unsigned char)ReadFlash()[0x12AC], 0x0A) << "0F AND 5A";

    run = RunOnBoard("flash write {dir}\\image.bin --json");
    EXPECT_EQ(run.exitCode, 1);
    std::string out = std::regex_replace(run.out, std::regex("\"seconds\":[0-9]+\\.[0-9][0-9]"), "\"seconds\":S");
    std::string file = std::regex_replace(TestDir(), std::regex("\\\\"), "\\\\");
    EXPECT_EQ(out, R"({"command":"flash write","chip":0,"ok":false,"file":")" + file +
                       R"(\\image.bin","bytes":8192,"erase":false,"written":true,"verified":false,"first":"12AB","expected":"5A","found":"00",)"
                       R"("differing":2,"seconds":S,"error":")" +
                       JsonText(InFace(u8"校验FLASH失败,地址12AB: 应为5A,读出00,共2个字节不同,写之前FLASH没有擦除",
                                       "Flash verify failed at address 12AB: expected 5A, read 00; 2 byte(s) differ. "
                                       "The flash was not erased before the write. Erase the flash, then write again.")) +
                       R"(","code":"flash-not-erased","exit":1})" "\r\n");
}

// The range and image commands take their files by the same road: a name in
// Korean, as a positional or as --image's value, is the file worked on and
// is named exactly in a refusal (after --utf8) and in JSON.
TEST(CommandOutput, KoreanFileNamesReachTheRangeAndImageCommands)
{
    UseBoard(EepromBoard());
    WriteFileBytes(TestDir() + u8"\\표지.bin", BytesFromHex(kImage));
    ConsoleRun run = RunOnBoard(u8"identity write --image {dir}\\표지.bin");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(HexBytes(ReadEeprom(0).substr(0, 32)), HexBytes(BytesFromHex(kImage)));

    const std::string cells = TestDir() + u8"\\셀.bin";
    run = RunOnBoard(u8"eeprom dump {dir}\\셀.bin --offset 4 --length 10");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(HexBytes(ReadFileBytes(cells)), HexBytes(BytesFromHex(kImage).substr(4, 16)));

    run = RunOnBoard(u8"--utf8 eeprom verify {dir}\\셀.bin --offset 4 --length 11");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.rawErr, InFace(u8"文件应为--length的17个字节: ", "The file must hold the 17 bytes of --length: ") + cells + "\r\n");
    run = RunOnBoard(u8"--utf8 identity write --image {dir}\\셀.bin");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.rawErr, InFace(u8"标识映像文件必须是32字节: ", "An identity image file must be 32 bytes: ") + cells + "\r\n");

    run = RunOnBoard(u8"eeprom verify {dir}\\셀.bin --offset 4 --json");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(R"("file":")" + JsonText(cells) + R"(","bytes":16,"offset":"04","length":"10")"),
              std::string::npos)
        << run.out;
}

// A failure's JSON object carries a stable code beside its error's text,
// the same code whatever the face: this table runs in the Chinese and in
// the English face alike. The error's text is the face's.
struct CodeCase {
    const char *line;   // --json is added; {dir} the test's folder
    const char *board;  // more of the board file
    long exitCode;
    const char *code;
    const char *error;  // the whole "error" as UTF-8 (before JSON escapes); null: not checked
};

TEST(FailureCodes, AreTheSameInEveryFace)
{
    const CodeCase cases[] = {
        {"eeprom write 7 5a", "[chip0]\neeprom_wp = yes\n", 1, "eeprom-write-protected",
         InFace(u8"校验EEPROM失败,地址07: 应为5A,读出FF,共1个字节不同,可能EEPROM写保护",
                "EEPROM verify failed at cell 07: expected 5A, read FF; 1 byte(s) differ. The EEPROM may be write-protected.")},
        {"identity show", "", 1, "identity-missing", InFace(u8"EEPROM中没有标识映像", "The EEPROM holds no identity image.")},
        // The burns say it as eeprom write does.
        {"identity write 1a2b 3c4d 5 6e7f 9a8b", "[chip0]\neeprom_wp = yes\n", 1, "eeprom-write-protected", nullptr},
        {"eeprom load {dir}\\cells.bin", "[chip0]\neeprom_wp = yes\n", 1, "eeprom-write-protected", nullptr},
        // One EEPROM fault, one code, whichever command met it.
        {"eeprom read 7", "[chip0]\neeprom = no\n", 1, "eeprom-read-failed",
         InFace(u8"读EEPROM失败,可能EEPROM损坏或没有连接 (地址07)",
                "EEPROM read failed. The EEPROM may be damaged or not connected. (cell 07)")},
        {"eeprom dump", "[chip0]\neeprom = no\n", 1, "eeprom-read-failed", nullptr},
        {"identity show", "[chip0]\neeprom = no\n", 1, "eeprom-read-failed", nullptr},
        {"eeprom write 7 5a", "[chip0]\neeprom = no\n", 1, "eeprom-write-failed",
         InFace(u8"写EEPROM失败,可能EEPROM损坏或没有连接 (地址07)",
                "EEPROM programming failed. The EEPROM may be damaged or not connected. (cell 07)")},
        {"identity write 1a2b 3c4d 5 6e7f 9a8b", "[chip0]\neeprom = no\n", 1, "eeprom-write-failed", nullptr},
        {"eeprom load {dir}\\cells.bin", "[chip0]\neeprom = no\n", 1, "eeprom-write-failed", nullptr},
        // Another part answering is wrong-flash wherever it is met.
        {"flash id", kOtherPart, 1, "wrong-flash",
         InFace(u8"FLASH的标识为BF 49 BF 49,不是25VF512(BF 48)", "The flash identifies as BF 49 BF 49, not as the 25VF512 (BF 48)")},
        {"flash erase", kOtherPart, 1, "wrong-flash",
         InFace(u8"FLASH的标识为BF 49 BF 49,不是25VF512(BF 48),未操作;加--force仍然操作",
                "The flash identifies as BF 49 BF 49, not as the 25VF512 (BF 48); nothing done. Add --force to work on it anyway.")},
        {"flash id", "[chip0]\nflash = no\n", 1, "flash-not-found",
         InFace(u8"FLASH已经损坏,或者没有连接", "The flash is damaged or not connected.")},
        {"-d 5 info", "", 1, "open-failed",
         InFace(u8"无法打开设备5,请确保设备已经插入", "Cannot open device 5. Make sure the board is plugged in.")},
        {"interrupt 2", "[chip0]\nint_wired = no\n", 1, "interrupt-missing",
         InFace(u8"请确保INT#与A15连接,否则将不会产生中断", "Make sure INT# is wired to A15; without that wire no interrupt occurs.")},
        {"eeprom load {dir}\\three.bin", "", 1, "eeprom-image-size", nullptr},
        {"eeprom verify {dir}\\three.bin --length 4", "", 1, "file-not-length", nullptr},
        {"flash verify {dir}\\three.bin", "", 1, "flash-verify-failed",
         InFace(u8"校验FLASH失败,地址0000: 应为01,读出FF,共3个字节不同",
                "Flash verify failed at address 0000: expected 01, read FF; 3 byte(s) differ.")},
        {"flash verify {dir}\\none.bin", "", 1, "file-open-failed", nullptr},
        {"selftest", "[chip0]\neeprom = no\n", 1, "eeprom-read-failed", nullptr},
        {"--hardware info", "", 3, "simulated-board", nullptr},
        {"io read 100", "", 2, "usage", nullptr},
    };
    UseBoard(EepromBoard());
    WriteFileBytes(TestDir() + "\\three.bin", "\x01\x02\x03");
    WriteFileBytes(TestDir() + "\\cells.bin", FlashPattern(256));
    for (const CodeCase &c : cases) {
        std::string line = c.line;
        for (size_t at; (at = line.find("{dir}")) != std::string::npos;)
            line.replace(at, 5, TestDir());
        ConsoleRun run = RunOnBoard(line + " --json", c.board);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.line;
        EXPECT_NE(run.out.find(std::string(R"(","code":")") + c.code + R"(","exit":)" + std::to_string(c.exitCode) + "}"),
                  std::string::npos)
            << c.line << ": " << run.out;
        // (An error not checked here names a path or the system's reason.)
        if (c.error) {
            EXPECT_NE(run.out.find(R"("error":")" + JsonText(c.error) + R"(","code":")"), std::string::npos)
                << c.line << ": " << run.out;
            if (EnglishFace()) {
                EXPECT_EQ(FirstCjk(run.err), "") << c.line << ": " << run.err;
            }
        }
    }
}

// selftest's checks each carry a code: "passed", or the reason's code of a
// check that failed or was skipped; the object's own is the first failure's.
TEST(FailureCodes, NameEachSelftestCheck)
{
    UseBoard(EepromBoard());
    ConsoleRun run = RunOnBoard("selftest --json", "[chip0]\neeprom = no\nflash = no\nint_wired = no\n");
    EXPECT_EQ(run.exitCode, 1);
    const char *const checks[] = {
        R"({"name":"open","ok":true,"code":"passed"})",
        R"({"name":"config","ok":true,"code":"passed"})",
        R"({"name":"eeprom","ok":false,"code":"eeprom-read-failed","reason":")",
        R"({"name":"identity","ok":true,"code":"eeprom-check-failed","skipped":true,"reason":")",
        R"({"name":"flash","ok":false,"code":"flash-not-found","reason":")",
        R"({"name":"interrupt","ok":false,"code":"interrupt-missing","reason":")",
    };
    for (const char *check : checks)
        EXPECT_NE(run.out.find(check), std::string::npos) << check << "\n" << run.out;
    EXPECT_NE(run.out.find(R"(","code":"eeprom-read-failed","exit":1})"), std::string::npos) << run.out;

    ConsoleRun text = RunOnBoard("selftest", "[chip0]\neeprom = no\nflash = no\nint_wired = no\n");
    EXPECT_NE(text.out.find(InFace(u8"SKIP identity: EEPROM不可读\r\n", "SKIP identity: The EEPROM cannot be read.\r\n")),
              std::string::npos)
        << text.out;
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(text.out), "") << text.out;
    }
}

}  // namespace
