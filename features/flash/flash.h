// SPI settings, flash identification and the flash dialog.
#ifndef PROBE573_FEATURES_FLASH_H
#define PROBE573_FEATURES_FLASH_H

#include <windows.h>

#include "features/flash/flash_operations.h"
#include "features/flash/image_file.h"

// The path last chosen with "打开文件", kept for the life of the process:
// at most 255 in code page 936 bytes, counted as Length936 counts.
#define FLASH_PATH_SIZE 256
extern WCHAR g_flashFilePath[FLASH_PATH_SIZE];

// IDC_SPI_SET: reads the radio buttons, then passes the open-chip guard itself.
void DoSpiSet(HWND dialog);
// IDC_SPI_TEST (past the guard): identifies the flash, then runs IDD_SPI_TEST.
void DoSpiTest(HWND dialog);

INT_PTR CALLBACK SpiTestDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The flash dialog's commands; they work on g_hSpiTestDlg.
void FlashOpenFile(void);
void FlashReadToFile(void);
void FlashWriteFromFile(void);
void FlashErase(void);

// Every message of the flash dialog: caption 信息提示, owned by the dialog.
void ShowFlashBox(const char *text);
void ShowFlashError(const char *text);

#endif
