// The texts both programs say of the same outcomes, each defined here once:
// PROBE573's boxes and qz573's messages use the same words. Texts that
// belong to one operation's outcomes stand beside it (core/flash.cpp,
// core/image_file.cpp); those of one window, or of the console alone,
// stand with it.
#ifndef PROBE573_CORE_TEXTS_H
#define PROBE573_CORE_TEXTS_H

// The device library and the connection. TEXT_OPEN_FAILED takes the device number (int).
#define TEXT_NO_LIBRARY "无法加载QZ573的DLL"
#define TEXT_OPEN_FAILED "无法打开设备%d,请确保设备已经插入"
#define TEXT_NOT_OPEN "设备%d没有打开"
#define TEXT_NO_DLL_VERSION "未能成功获得DLL版本号!"
#define TEXT_NO_DRIVER_VERSION "未能成功获得驱动版本号!"
#define TEXT_NO_INT_LINE "获得中断号失败!"
#define TEXT_NO_IO_BASE "获得I/O基址失败!"

// A byte, word or double word read or written by one library call: the
// main window's byte panels and qz573's register and cell commands.
#define TEXT_READ_FAILED "读数据失败!"
// A double word read at an absolute port has always carried a full-width mark.
#define TEXT_DIRECT_DWORD_READ_FAILED "读数据失败！"
#define TEXT_WRITE_DONE "写数据成功!"
#define TEXT_WRITE_FAILED "写数据失败!"
// A word or double word is read or written only at an address that holds it whole.
#define TEXT_WORD_ADDRESS "请输入能存储字的起始地址"
#define TEXT_DWORD_ADDRESS "请输入能存储双字的起始地址!"

// The EEPROM. The cell texts take the cell (unsigned long).
#define TEXT_EEPROM_READ_FAILED "读EEPROM失败,可能EEPROM损坏或没有连接"
#define TEXT_EEPROM_CELL_READ_FAILED "读EEPROM失败,地址%02lX,可能EEPROM损坏或没有连接"
#define TEXT_EEPROM_CELL_WRITE_FAILED "写EEPROM失败,地址%02lX,可能EEPROM损坏或没有连接"
#define TEXT_EEPROM_DIFFERENT "校验EEPROM失败,地址%02lX"
#define TEXT_EEPROM_WRITTEN "写EEPROM完成"
#define TEXT_NO_IDENTITY_IMAGE "EEPROM中没有标识映像"

// The SPI master and the flash's identification.
#define TEXT_SPI_SET "设置SPI成功"
#define TEXT_SPI_SET_FAILED "设置SPI失败"
#define TEXT_NO_FLASH "FLASH已经损坏,或者没有连接"

// The interrupt test: the wiring a pulse needs to raise the interrupt.
#define TEXT_INT_WIRING "请确保INT#与A15连接,否则将不会产生中断"

#endif
