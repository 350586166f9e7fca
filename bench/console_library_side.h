// The library alone for qz573's commands: each command's calls made
// directly on the same simulated board, the chip opened and closed as
// qz573 does for each command, with the same file work and nothing else.
#ifndef PROBE573_BENCH_CONSOLE_LIBRARY_SIDE_H
#define PROBE573_BENCH_CONSOLE_LIBRARY_SIDE_H

#include <string>

// eeprom load FILE: the file's 256 bytes written cell by cell as qz573
// burns them (cell 0 invalidated first and written last), each write cycle
// waited for by reading the cell until the part answers, then read back
// and compared.
bool ConsoleLibraryEepromLoad(const std::string &file);
// identity write: the same for the 32 bytes of the identity image.
bool ConsoleLibraryIdentityWrite();
// flash write FILE --erase: the file read, the flash erased, programmed in
// one call, read back in 256-byte chunks and compared.
bool ConsoleLibraryFlashWrite(const std::string &file);
// flash verify FILE: the file read, the flash read in 256-byte chunks and compared.
bool ConsoleLibraryFlashVerify(const std::string &file);
// selftest: the header's reads, the 256 EEPROM cells, the flash's
// identification, and a GP0 pulse with its interrupt waited for and the
// settling wait after it.
bool ConsoleLibrarySelftest();

// The identity image qz573's identity write of these ids burns.
extern const char *const kConsoleIdentityIds[5];

#endif
