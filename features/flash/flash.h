// SPI settings, flash identification and the flash dialog.
#ifndef PROBE573_FEATURES_FLASH_H
#define PROBE573_FEATURES_FLASH_H

#include <windows.h>

// IDC_SPI_SET: reads the radio buttons, then passes the open-chip guard itself.
void DoSpiSet(HWND dialog);
// IDC_SPI_TEST (past the guard): identifies the flash, then runs IDD_SPI_TEST.
void DoSpiTest(HWND dialog);
INT_PTR CALLBACK SpiTestDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
