// The I2C EEPROM: byte access from the main window and the identity dialog.
#ifndef PROBE573_FEATURES_EEPROM_H
#define PROBE573_FEATURES_EEPROM_H

#include <windows.h>

#define EEPROM_I2C_ADDRESS 0x50

void DoI2cByteAccess(HWND dialog);
INT_PTR CALLBACK IdentityDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

#endif
