// The library alone: the calls each PROBE573 command makes, made directly
// on the same simulated board, with the same file work and nothing else.
#ifndef PROBE573_BENCH_LIBRARY_SIDE_H
#define PROBE573_BENCH_LIBRARY_SIDE_H

#include <windows.h>

#include <string>

// The board as both sides use it: chip 0, its 64 KiB flash read in chunks
// of 256 bytes as the program reads it, the EEPROM at I2C address 0x50.
static const ULONG kDevice = 0;
static const ULONG kFlashSize = 0x10000;
static const ULONG kChunk = 256;
static const UCHAR kEepromAddress = 0x50;

// Why the library side's last call that failed did ("QZ573mWriteI2C of
// cell 05 refused"), for the line that names the failing measure; empty
// once taken, and when nothing failed.
void LibraryFails(const std::string &why);
std::string TakeLibraryFailure();

// The burn of `count` cells as PROBE573 and qz573 make it: cell 0 loses the
// image's mark first, cells 1 on follow, cell 0 gets its byte last, each
// write made and waited for by `write`; then every cell read back and
// compared.
bool LibraryBurnCells(const UCHAR *cells, ULONG count, bool (*write)(UCHAR cell, UCHAR value));

// Opens chip 0 with the program's options.
bool LibraryOpen();
// 擦除FLASH: lock off, erase 64 KiB.
bool LibraryErase();
// 写FLASH: the file read, programmed in one call, read back in 256-byte
// chunks and compared.
bool LibraryProgram(const std::string &imagePath);
// 读FLASH: 256 reads of 256 bytes, the image written to the file in one call.
bool LibraryDump(const std::string &targetPath);
// 在线烧写's opening: the 32 reads of the identity image.
bool LibraryReadIdentity();
// 烧写EEPROM: the burn of the image the fields of an EEPROM as shipped
// give (FFFF, FFFF, FF, FFFF, FFFF), its 33 writes each followed by the
// program's pause of 20 ms, then its read-back.
bool LibraryBurn();
// SPI测试's identification: read-id 0x90 and address 0, 4 bytes back.
bool LibrarySpiTest();

#endif
