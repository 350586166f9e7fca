// Which QZ573DLL.DLL the commands drive. A station must never test boards
// against the simulated board by mistake (a demo folder on PATH, a copy
// left beside the program): every board would pass.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "cli/cli.h"
#include "device/device_library.h"
#include "core/text_936.h"

// The simulated board exports its test interface besides the library's
// functions (sim/sim_test_api.h); the maker's library has none of them.
static const char *const kSimulatorExports[] = {"QZ573SimRaiseInterrupts", "QZ573SimWaitIdle",
                                                "QZ573SimHoldCalls"};

// The file version of the record's fixed part; empty without a record.
static void ReadFileVersion(const WCHAR *path, char *version, size_t size)
{
    DWORD ignored = 0;
    DWORD recordSize = GetFileVersionInfoSizeW(path, &ignored);
    if (recordSize == 0)
        return;
    void *record = malloc(recordSize);
    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;
    bool found = record && GetFileVersionInfoW(path, 0, recordSize, record) &&
                 VerQueryValueW(record, L"\\", (void **)&fixed, &length) && length >= sizeof *fixed &&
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
    // The path in UTF-16, said in code page 936 whatever the system's is.
    HMODULE module = GetModuleHandleA(DEVICE_LIBRARY_FILE);
    WCHAR path[MAX_PATH];
    DWORD length = module ? GetModuleFileNameW(module, path, MAX_PATH) : 0;
    if (length == 0 || length >= MAX_PATH) {
        snprintf(library->path, sizeof library->path, "%s", DEVICE_LIBRARY_FILE);
    } else {  // never by the bare name, which the version functions would look for anew
        snprintf(library->path, sizeof library->path, "%s", Text936FromWide(path).c_str());
        ReadFileVersion(path, library->version, sizeof library->version);
    }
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
