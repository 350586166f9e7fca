// I/O port and configuration-space access from the main window.
#ifndef PROBE573_FEATURES_REGISTERS_H
#define PROBE573_FEATURES_REGISTERS_H

#include <windows.h>

// Width codes of IsAddressAligned: the number of hex digits of the value.
#define ALIGN_WORD 4
#define ALIGN_DWORD 8

// IDC_IO_GO, with a chip open: one port read or write.
void DoIoPortAccess(HWND dialog);
// 1 when the low 16 bits of `address` suit a value of `widthCode`
// (ALIGN_WORD or ALIGN_DWORD), else 0.
int IsAddressAligned(ULONG address, int widthCode);
// IDC_CFG_GO, with a chip open: one configuration-space byte.
void DoConfigAccess(HWND dialog);

#endif
