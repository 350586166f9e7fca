// The main window's SPI group and the flash window it opens.
#ifndef PROBE573_FEATURES_FLASH_H
#define PROBE573_FEATURES_FLASH_H

#include <windows.h>

// The path last chosen with "打开文件", kept for the life of the process:
// at most 255, counted as PathLength counts (core/image_file.h).
#define FLASH_PATH_SIZE 256
extern WCHAR g_flashFilePath[FLASH_PATH_SIZE];

// IDC_SPI_SET: reads the radio buttons, then passes the open-chip guard itself.
void DoSpiSet(HWND dialog);
// IDC_SPI_TEST (past the guard): identifies the flash, then runs IDD_SPI_TEST.
void DoSpiTest(HWND dialog);

// IDD_SPI_TEST, the flash window.
INT_PTR CALLBACK SpiTestDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
