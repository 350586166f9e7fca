// SPI settings, flash identification and the flash dialog.
#ifndef PROBE573_FEATURES_FLASH_H
#define PROBE573_FEATURES_FLASH_H

#include <windows.h>

// The mode handed to QZ573SetStream: bit 0 the clock, bit 1 the I/O lines.
typedef ULONG SpiMode;
#define SPI_MODE_CLOCK_15M6 0x1  // clear: 31.3 MHz
#define SPI_MODE_FOUR_LINES 0x2  // clear: SPI3

// The 25VF512: 64 KiB, read in chunks of 256 bytes.
#define FLASH_SIZE 0x10000
#define FLASH_READ_CHUNK 256

// The path last chosen with "打开文件", kept for the life of the process.
#define FLASH_PATH_SIZE 256
extern char g_flashFilePath[FLASH_PATH_SIZE];

// IDC_SPI_SET: reads the radio buttons, then passes the open-chip guard itself.
void DoSpiSet(HWND dialog);
// IDC_SPI_TEST (past the guard): identifies the flash, then runs IDD_SPI_TEST.
void DoSpiTest(HWND dialog);
// The read-identification exchange; `answer` receives the 4 bytes read.
bool ReadSpiFlashId(UCHAR *answer);

INT_PTR CALLBACK SpiTestDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The flash dialog's commands; they work on g_hSpiTestDlg.
void FlashOpenFile(void);
void FlashReadToFile(void);
void FlashWriteFromFile(void);
void FlashErase(void);

// Every message of the flash dialog: caption 信息提示, owned by the dialog.
void ShowFlashBox(const char *text);
void ShowFlashError(const char *text);
// A path is never cut: a longer one is refused with this text.
#define FLASH_PATH_TOO_LONG "文件路径太长"

#endif
