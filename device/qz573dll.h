// The program's declarations of the QZ573 device library, QZ573DLL.DLL.
// Written from the library's documented behaviour; the simulated board in
// sim/ exports the same functions, so either file can sit beside the exe.
// All functions are stdcall and exported under their plain names.
#ifndef PROBE573_DEVICE_QZ573DLL_H
#define PROBE573_DEVICE_QZ573DLL_H

#include <windows.h>

#ifdef QZ573_BUILDING_DLL
#define QZ573API extern "C" __declspec(dllexport)
#else
#define QZ573API extern "C"
#endif

// The routine the library calls once per interrupt, on a thread of its own.
typedef VOID(WINAPI *QZ573_INT_ROUTINE)(VOID);

// Open options: the program opens with (0, 1, 0), level-triggered,
// interrupts enabled, active low.
enum {
    QZ573_INT_LEVEL = 0,  // trigger: 0 level, 1 edge
    QZ573_INT_EDGE = 1,
    QZ573_INT_DISABLE = 0,  // enable: 0 off, 1 on
    QZ573_INT_ENABLE = 1,
    QZ573_INT_ACTIVE_LOW = 0,  // polarity: 0 low / falling, 1 high / rising
    QZ573_INT_ACTIVE_HIGH = 1
};

// Returns INVALID_HANDLE_VALUE (all ones) on failure.
QZ573API HANDLE WINAPI QZ573mOpenDevice(ULONG device, ULONG triggerMode, ULONG enableInt,
                                        ULONG polarity);
QZ573API BOOL WINAPI QZ573mCloseDevice(ULONG device);
QZ573API ULONG WINAPI QZ573GetVersion(VOID);
QZ573API ULONG WINAPI QZ573GetDrvVersion(VOID);
QZ573API BOOL WINAPI QZ573mGetIntLine(ULONG device, PULONG line);
QZ573API BOOL WINAPI QZ573mGetIoBaseAddr(ULONG device, PULONG ioBase);
QZ573API BOOL WINAPI QZ573mSetIntRoutine(ULONG device, QZ573_INT_ROUTINE routine);

QZ573API BOOL WINAPI QZ573mReadIoByte(ULONG device, ULONG port, PUCHAR value);
QZ573API BOOL WINAPI QZ573mReadIoWord(ULONG device, ULONG port, PUSHORT value);
QZ573API BOOL WINAPI QZ573mReadIoDword(ULONG device, ULONG port, PULONG value);
QZ573API BOOL WINAPI QZ573mWriteIoByte(ULONG device, ULONG port, UCHAR value);
QZ573API BOOL WINAPI QZ573mWriteIoWord(ULONG device, ULONG port, USHORT value);
QZ573API BOOL WINAPI QZ573mWriteIoDword(ULONG device, ULONG port, ULONG value);

QZ573API BOOL WINAPI QZ573mReadConfig(ULONG device, ULONG offset, PUCHAR value);
QZ573API BOOL WINAPI QZ573mWriteConfig(ULONG device, ULONG offset, UCHAR value);

QZ573API BOOL WINAPI QZ573mReadI2C(ULONG device, UCHAR deviceAddress, UCHAR cell, PUCHAR value);
QZ573API BOOL WINAPI QZ573mWriteI2C(ULONG device, UCHAR deviceAddress, UCHAR cell, UCHAR value);

// mode: bit 0 clock (0 = 31.3 MHz, 1 = 15.6 MHz), bit 1 lines (0 = SPI3, 1 = SPI4).
QZ573API BOOL WINAPI QZ573SetStream(ULONG device, ULONG mode);
// Writes writeLength bytes, then reads *readLength bytes into readBuffer.
QZ573API BOOL WINAPI QZ573StreamSPI(ULONG device, ULONG writeLength, PVOID writeBuffer,
                                    PULONG readLength, PVOID readBuffer);

// The 25VF512 flash behind the SPI master. "Earse" is the library's own spelling.
QZ573API BOOL WINAPI QZ571mReadFlash(ULONG device, ULONG address, PVOID buffer, ULONG length);
QZ573API BOOL WINAPI QZ571mWriteFlash(ULONG device, ULONG address, PVOID buffer, ULONG length);
QZ573API BOOL WINAPI QZ571mLockFlash(ULONG device, ULONG lock);
QZ573API BOOL WINAPI QZ571mEarseFlash(ULONG device, ULONG address, ULONG length);

#endif
