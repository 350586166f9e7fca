// I/O port and configuration-space access from the main window.
#ifndef PROBE573_FEATURES_REGISTERS_H
#define PROBE573_FEATURES_REGISTERS_H

#include <windows.h>

// Width codes of IsAddressAligned.
#define ALIGN_WORD 4
#define ALIGN_DWORD 8

void DoIoPortAccess(HWND dialog);
int IsAddressAligned(ULONG address, int widthCode);
void DoConfigAccess(HWND dialog);

#endif
