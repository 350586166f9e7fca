// The I2C EEPROM: byte access from the main window and the identity dialog.
#ifndef PROBE573_FEATURES_EEPROM_H
#define PROBE573_FEATURES_EEPROM_H

#include <windows.h>

// IDC_I2C_GO: one byte read or written through the main window's I2C panel.
void DoI2cByteAccess(HWND dialog);

// IDD_IDENTITY, run from IDC_IDENTITY with no owner window.
INT_PTR CALLBACK IdentityDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
