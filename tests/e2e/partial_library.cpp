// A QZ573DLL.DLL that loads but holds only the two version functions: an
// incomplete or foreign library in the program's folder.
#define QZ573_BUILDING_DLL
#include "device/qz573dll.h"

QZ573API ULONG WINAPI QZ573GetVersion(VOID) { return 0x1a; }

QZ573API ULONG WINAPI QZ573GetDrvVersion(VOID) { return 0x20; }
