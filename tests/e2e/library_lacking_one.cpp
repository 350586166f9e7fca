// A QZ573DLL.DLL that loads and exports every function of the program's
// list but one: the build compiles it once per function, renaming that one
// (FUNCTION=LeftOut_FUNCTION), so that no export of its name is there. The
// functions do nothing: the program must stop at its start-up check.
#include "device/library_functions.h"

#define LIBRARY_FUNCTION(name, bytes) \
    extern "C" __declspec(dllexport) void name(void) {}
LIBRARY_FUNCTIONS
#undef LIBRARY_FUNCTION
