// What both programs say of a byte, word or double word read or written by
// one library call: the main window's byte panels and the console
// companion's register and EEPROM cell commands.
#ifndef PROBE573_DEVICE_ACCESS_TEXTS_H
#define PROBE573_DEVICE_ACCESS_TEXTS_H

#define TEXT_READ_FAILED "读数据失败!"
#define TEXT_WRITE_DONE "写数据成功!"
#define TEXT_WRITE_FAILED "写数据失败!"
// A word or double word is read or written only at an address that holds it whole.
#define TEXT_WORD_ADDRESS "请输入能存储字的起始地址"
#define TEXT_DWORD_ADDRESS "请输入能存储双字的起始地址!"

#endif
