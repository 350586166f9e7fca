// Resource and control ids of PROBE573's four dialogs. Fixed numbers: the
// resource script and every handler use these names.
#ifndef PROBE573_UI_RESOURCE_IDS_H
#define PROBE573_UI_RESOURCE_IDS_H

// Included first so that its cursor name IDC_HELP is replaced below.
#include <windows.h>

#define IDD_MAIN 101
#define IDI_MAIN 102
#define IDD_IDENTITY 103
#define IDD_SPI_TEST 104
#define IDD_HELP 105

// Main window: I/O panel
#define IDC_IO_ADDR 1000
#define IDC_IO_DATA 1001
#define IDC_IO_OFFSET 1002
#define IDC_IO_DIRECT 1003
#define IDC_IO_WRITE 1004
#define IDC_IO_READ 1005
#define IDC_IO_BYTE 1006
#define IDC_IO_WORD 1007
#define IDC_IO_DWORD 1008
#define IDC_IO_GO 1014

// Main window: device information and operations
#define IDC_DLL_VERSION 1009
#define IDC_DRIVER_VERSION 1010
#define IDC_OPEN_DEVICE 1011
#define IDC_CLOSE_DEVICE 1012
// winuser.h names a cursor IDC_HELP; the program never loads it.
#undef IDC_HELP
#define IDC_HELP 1013
#define IDC_EXIT 1021
#define IDC_IRQ_LINE 1022
#define IDC_IO_BASE 1023
#define IDC_STATUS 1035
#define IDC_DEVICE_NUMBER 1074

// Main window: configuration space panel
#define IDC_CFG_GO 1015
#define IDC_CFG_WRITE 1016
#define IDC_CFG_READ 1017
#define IDC_CFG_ADDR 1018
#define IDC_CFG_DATA 1019

// Main window: I2C panel
#define IDC_I2C_READ 1036
#define IDC_I2C_WRITE 1037
#define IDC_I2C_ADDR 1039
#define IDC_I2C_GO 1040
#define IDC_I2C_DATA 1041
#define IDC_IDENTITY 1042

// Main window: SPI panel
#define IDC_SPI_TEST 1055
#define IDC_SPI_CLK_HIGH 1056
#define IDC_SPI_CLK_LOW 1057
#define IDC_SPI_IO3 1058
#define IDC_SPI_IO4 1059
#define IDC_SPI_SET 1060

// Main window: interrupt panel
#define IDC_INT_TEST 1071
#define IDC_INT_COUNT 1072

// Main window: the system menu's choice of face, one item a face (the
// item of face f is IDM_FACE_CHINESE + f * IDM_FACE_STEP). System menu
// commands: below 0xF000, whose range is the system's own, and multiples of
// 16, as Windows uses the low four bits of WM_SYSCOMMAND itself.
#define IDM_FACE_CHINESE 0x0010
#define IDM_FACE_ENGLISH 0x0020
#define IDM_FACE_STEP 0x0010

// Identity dialog
#define IDC_ID_VID 1048
#define IDC_ID_DID 1049
#define IDC_ID_RID 1050
#define IDC_ID_SVID 1051
#define IDC_ID_SID 1052
#define IDC_ID_BURN 1053
#define IDC_ID_EXIT 1054

// Flash dialog
#define IDC_FLASH_WRITE 1061
#define IDC_FLASH_ERASE 1062
#define IDC_FLASH_EXIT 1063
#define IDC_FLASH_READ 1064
#define IDC_FLASH_OPEN 1065
#define IDC_FLASH_PATH 1066

// Help dialog
#define IDC_HELP_TEXT 1075

#endif
