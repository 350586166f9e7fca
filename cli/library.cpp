// Which QZ573DLL.DLL the commands drive. A station must never test boards
// against the simulated board by mistake (a demo folder on PATH, a copy
// left beside the program): every board would pass.
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "cli/cli.h"
#include "device/device_library.h"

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

// The module's path in UTF-16, however long; empty when it cannot be had.
static std::wstring ModulePath(HMODULE module)
{
    std::vector<WCHAR> path(MAX_PATH);
    for (;;) {
        DWORD length = GetModuleFileNameW(module, path.data(), (DWORD)path.size());
        if (length == 0)
            return std::wstring();
        if (length < path.size())
            return std::wstring(path.data(), length);
        if (path.size() >= 32768)  // no path of the system is longer
            return std::wstring();
        path.resize(path.size() * 4);
    }
}

void DescribeLibrary(LibraryDescription *library)
{
    *library = LibraryDescription();
    // Loaded by the start-up check, which keeps it. The path stays UTF-16,
    // so a folder named in any language is said as it is.
    HMODULE module = GetModuleHandleA(DEVICE_LIBRARY_FILE);
    library->path = module ? ModulePath(module) : std::wstring();
    if (library->path.empty())
        library->path = Format(L"%s", DEVICE_LIBRARY_FILE);
    else  // never by the bare name, which the version functions would look for anew
        ReadFileVersion(library->path.c_str(), library->version, sizeof library->version);
    for (const char *name : kSimulatorExports)
        if (module && GetProcAddress(module, name))
            library->simulated = true;
}

void PrintLibraryLine(const LibraryDescription &library)
{
    JsonString("library", "%ls", library.path.c_str());
    if (library.version[0])
        JsonString("library_version", "%s", library.version);
    JsonBool("simulated_board", library.simulated);
    PrintResult("library %ls%ls%s%s%ls", library.path.c_str(), library.version[0] ? Text(TEXT_LIBRARY_VERSION) : L"",
                library.version, library.simulated ? ", " : "", library.simulated ? Text(TEXT_SIMULATED_BOARD) : L"");
}
