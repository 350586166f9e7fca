// The I2C EEPROM: byte access from the main window and the identity dialog.
#ifndef PROBE573_FEATURES_EEPROM_H
#define PROBE573_FEATURES_EEPROM_H

#include <windows.h>

// The board's 24C02 answers at this I2C device address.
#define EEPROM_I2C_ADDRESS 0x50

// The identity image fills EEPROM cells 0x00 to 0x1F, byte n in cell n.
#define IDENTITY_IMAGE_SIZE 32
typedef UCHAR IdentityImage[IDENTITY_IMAGE_SIZE];

// After each byte written the part is busy with its write cycle and
// acknowledges nothing; the image writer waits this long per byte.
#define EEPROM_WRITE_DELAY_MS 20

// IDC_I2C_GO: one byte read or written through the main window's I2C panel.
void DoI2cByteAccess(HWND dialog);

// IDD_IDENTITY, run from IDC_IDENTITY with no owner window.
INT_PTR CALLBACK IdentityDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Fill the five fields of g_hIdentityDlg from the EEPROM (at opening only).
void ReadIdentityImage(void);
// Build a fresh image from the five fields and write it, byte by byte.
void WriteIdentityImage(void);

#endif
