// Every function the program imports from the device library, once: the
// start-up check of the library, the simulator's table of functions that
// [faults] may name, and (held by the build, cmake/CheckDefFiles.cmake) both
// .def files from which the import libraries are made are all this list.
//
// An entry is LIBRARY_FUNCTION(name, argumentBytes): the function's name as
// exported, and the bytes its arguments take on 32-bit Windows, the number
// of its stdcall decoration (name@bytes) in qz573dll-i686.def. The list is
// used by defining LIBRARY_FUNCTION, expanding LIBRARY_FUNCTIONS and
// undefining it again, e.g. a table of the names:
//   #define LIBRARY_FUNCTION(name, bytes) #name,
//   static const char *const kNames[] = {LIBRARY_FUNCTIONS};
//   #undef LIBRARY_FUNCTION
// Its order is the .def files' order. No declarations: those are in
// device/qz573dll.h.
#ifndef PROBE573_DEVICE_LIBRARY_FUNCTIONS_H
#define PROBE573_DEVICE_LIBRARY_FUNCTIONS_H

// clang-format off
#define LIBRARY_FUNCTIONS \
    LIBRARY_FUNCTION(QZ573mOpenDevice, 16) \
    LIBRARY_FUNCTION(QZ573mCloseDevice, 4) \
    LIBRARY_FUNCTION(QZ573GetVersion, 0) \
    LIBRARY_FUNCTION(QZ573GetDrvVersion, 0) \
    LIBRARY_FUNCTION(QZ573mGetIntLine, 8) \
    LIBRARY_FUNCTION(QZ573mGetIoBaseAddr, 8) \
    LIBRARY_FUNCTION(QZ573mSetIntRoutine, 8) \
    LIBRARY_FUNCTION(QZ573mReadIoByte, 12) \
    LIBRARY_FUNCTION(QZ573mReadIoWord, 12) \
    LIBRARY_FUNCTION(QZ573mReadIoDword, 12) \
    LIBRARY_FUNCTION(QZ573mWriteIoByte, 12) \
    LIBRARY_FUNCTION(QZ573mWriteIoWord, 12) \
    LIBRARY_FUNCTION(QZ573mWriteIoDword, 12) \
    LIBRARY_FUNCTION(QZ573mReadConfig, 12) \
    LIBRARY_FUNCTION(QZ573mWriteConfig, 12) \
    LIBRARY_FUNCTION(QZ573mReadI2C, 16) \
    LIBRARY_FUNCTION(QZ573mWriteI2C, 16) \
    LIBRARY_FUNCTION(QZ573SetStream, 8) \
    LIBRARY_FUNCTION(QZ573StreamSPI, 20) \
    LIBRARY_FUNCTION(QZ571mReadFlash, 16) \
    LIBRARY_FUNCTION(QZ571mWriteFlash, 16) \
    LIBRARY_FUNCTION(QZ571mLockFlash, 8) \
    LIBRARY_FUNCTION(QZ571mEarseFlash, 12)
// clang-format on

#endif
