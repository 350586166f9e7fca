#include "device/device_library.h"

#include <windows.h>

#include "device/library_functions.h"

#define LIBRARY_FUNCTION(name, bytes) #name,
static const char *const kImportedFunctions[] = {LIBRARY_FUNCTIONS};
#undef LIBRARY_FUNCTION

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
