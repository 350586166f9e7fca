#include "device/device_library.h"

#include <windows.h>

// Every function declared in device/qz573dll.h and listed in the .def files.
static const char *const kImportedFunctions[] = {
    "QZ573mOpenDevice",  "QZ573mCloseDevice",  "QZ573GetVersion",     "QZ573GetDrvVersion",
    "QZ573mGetIntLine",  "QZ573mGetIoBaseAddr", "QZ573mSetIntRoutine", "QZ573mReadIoByte",
    "QZ573mReadIoWord",  "QZ573mReadIoDword",  "QZ573mWriteIoByte",   "QZ573mWriteIoWord",
    "QZ573mWriteIoDword", "QZ573mReadConfig",  "QZ573mWriteConfig",   "QZ573mReadI2C",
    "QZ573mWriteI2C",    "QZ573SetStream",     "QZ573StreamSPI",      "QZ571mReadFlash",
    "QZ571mWriteFlash",  "QZ571mLockFlash",    "QZ571mEarseFlash"};

bool DeviceLibraryUsable(void)
{
    HMODULE library = LoadLibraryA(DEVICE_LIBRARY_FILE);
    if (!library)
        return false;
    for (const char *name : kImportedFunctions)
        if (!GetProcAddress(library, name))
            return false;
    return true;
}
