// Which QZ573DLL.DLL the commands drive. A station must never test boards
// against the simulated board by mistake (a demo folder on PATH, a copy
// left beside the program): every board would pass.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cli/cli.h"
#include "device/device_library.h"

// The simulated board exports its test interface besides the library's
// functions (sim/sim_test_api.h); the maker's library has none of them.
static const char *const kSimulatorExports[] = {"QZ573SimRaiseInterrupts", "QZ573SimWaitIdle",
                                                "QZ573SimHoldCalls"};

// The file version of the record's fixed part; empty without a record.
static void ReadFileVersion(const char *path, char *version, size_t size)
{
    DWORD ignored = 0;
    DWORD recordSize = GetFileVersionInfoSizeA(path, &ignored);
    if (recordSize == 0)
        return;
    void *record = malloc(recordSize);
    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;
    bool found = record && GetFileVersionInfoA(path, 0, recordSize, record) &&
                 VerQueryValueA(record, "\\", (void **)&fixed, &length) && length >= sizeof *fixed &&
                 fixed->dwSignature == VS_FFI_SIGNATURE;
    if (found)
        snprintf(version, size, "%u.%u.%u.%u", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                 HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    free(record);
}

void DescribeLibrary(LibraryDescription *library)
{
    memset(library, 0, sizeof *library);
    // Loaded by the start-up check, which keeps it.
    HMODULE module = GetModuleHandleA(DEVICE_LIBRARY_FILE);
    DWORD length = module ? GetModuleFileNameA(module, library->path, sizeof library->path) : 0;
    if (length == 0 || length >= sizeof library->path)
        snprintf(library->path, sizeof library->path, "%s", DEVICE_LIBRARY_FILE);
    else  // never by the bare name, which the version functions would look for anew
        ReadFileVersion(library->path, library->version, sizeof library->version);
    for (const char *name : kSimulatorExports)
        if (module && GetProcAddress(module, name))
            library->simulated = true;
}

void PrintLibraryLine(const LibraryDescription &library)
{
    JsonString("library", "%s", library.path);
    if (library.version[0])
        JsonString("library_version", "%s", library.version);
    JsonBool("simulated_board", library.simulated);
    PrintResult("library %s%s%s%s", library.path, library.version[0] ? ", 版本" : "", library.version,
                library.simulated ? ", " TEXT_SIMULATED_BOARD : "");
}
