// The I2C EEPROM: byte access from the main window and the identity dialog.
#ifndef PROBE573_FEATURES_EEPROM_H
#define PROBE573_FEATURES_EEPROM_H

#include <windows.h>

#include "features/eeprom/eeprom_operations.h"

// IDC_I2C_GO: one byte read or written through the main window's I2C panel.
void DoI2cByteAccess(HWND dialog);

// IDD_IDENTITY, run from IDC_IDENTITY with no owner window.
INT_PTR CALLBACK IdentityDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Fill the five fields of g_hIdentityDlg from the EEPROM (at opening only).
void ReadIdentityImage(void);
// Build a fresh image from the five fields and write it, byte by byte.
void WriteIdentityImage(void);

#endif
