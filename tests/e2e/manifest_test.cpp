// The application manifest and the version record of the shipped
// PROBE573.EXE and qz573.exe, read back from each exe: the manifest through
// an activation context made from its resource, as the loader reads it at
// start.
#include <windows.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console_run.h"
#include "probe573_version.h"
#include "program_run.h"
#include "win_text.h"

using namespace probe_test;

namespace {

// Windows' own ids of the versions the program declares it supports.
const char *const kSupportedOs[] = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
};

// The compatibility answer as current systems (and Wine) give it: each
// element also carries a MaxVersionTested the build's headers predate.
struct CompatibilityElement {
    GUID id;
    ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
    // This last member sets the stride of the array: GUID 16 bytes, type 4, padding 4, this 8, so
    // 32 per element. Without it the second element would be read from the wrong offset.
    ULONGLONG maxVersionTested;
};
// The array is declared with one element but runs on for elementCount of them, so sizes are worked
// out with offsetof(elements) and not with sizeof. Four systems take 8 + 4 * 32 = 136 bytes.
struct CompatibilityInformation {
    DWORD elementCount;
    CompatibilityElement elements[1];
};

// Writes the GUID in lower-case hex with braces, because the result is compared as text with
// kSupportedOs. That takes 38 characters and the terminator, which the 40-byte buffer holds.
std::string GuidText(const GUID &id)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                  (unsigned long)id.Data1, id.Data2, id.Data3, id.Data4[0], id.Data4[1],
                  id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
    return text;
}

// The shipped programs: the exe, the name its manifest and version record
// give it.
struct Program {
    // A function and not a path, so the exe is located when a test calls it and not while
    // kPrograms is being initialised.
    std::string (*exe)();
    const char *name;
};
const Program kPrograms[] = {{ShippedExe, "PROBE573"}, {ConsoleExe, "qz573"}};

// GoogleTest appends this to the test's name, so each entry's name must be unique and made of
// letters and digits.
std::string ProgramName(const testing::TestParamInfo<Program> &info) { return info.param.name; }

class EachProgram : public testing::TestWithParam<Program> {};

// For a resource with a numeric id the name pointer is the id itself, so the pointer's value is
// stored and never read as text. A resource named by a string would show up as an address and fail
// the comparison with 1.
BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR param)
{
    ((std::vector<ULONG_PTR> *)param)->push_back((ULONG_PTR)name);
    // TRUE keeps the enumeration going; stopping here would hide a second manifest.
    return TRUE;
}

// The vector's address travels through param, so the caller must pass a vector of WORD, the type
// this casts back to.
BOOL CALLBACK CollectLanguage(HMODULE, LPCSTR, LPCSTR, WORD language, LONG_PTR param)
{
    ((std::vector<WORD> *)param)->push_back(language);
    return TRUE;
}

TEST_P(EachProgram, TheExeHoldsOneManifestResourceId1InTheNeutralLanguage)
{
    // Loaded as data, the exe gives access to its resources without its code being run or its
    // imports resolved.
    HMODULE exe = LoadLibraryExA(GetParam().exe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(exe);
    std::vector<ULONG_PTR> names;
    // The result needs no check of its own: if the enumeration fails, names stays empty and the
    // comparison below fails.
    EnumResourceNamesA(exe, RT_MANIFEST, CollectName, (LONG_PTR)&names);
    EXPECT_EQ(names, std::vector<ULONG_PTR>{1}) << "the process manifest, and no other";
    std::vector<WORD> languages;
    EnumResourceLanguagesA(exe, RT_MANIFEST, MAKEINTRESOURCEA(1), CollectLanguage,
                           (LONG_PTR)&languages);
    EXPECT_EQ(languages, std::vector<WORD>{MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL)});
    FreeLibrary(exe);
}

// The exe's manifest as an activation context: what the loader understood.
class ManifestContext : public testing::TestWithParam<Program> {
protected:
    void SetUp() override
    {
        // request keeps only a pointer to this string, so it must live until CreateActCtxW has
        // returned.
        std::wstring exe = WideFromUtf8(GetParam().exe());
        ACTCTXW request = {};
        request.cbSize = sizeof request;
        // Without this flag lpResourceName is ignored.
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = exe.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);
        context = CreateActCtxW(&request);
        ASSERT_NE(context, INVALID_HANDLE_VALUE)
            << "the manifest does not parse (error " << GetLastError() << ")";
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, when there is no context
        // to release.
        if (context != INVALID_HANDLE_VALUE)
            ReleaseActCtx(context);
    }

    // The context's answer to one query class, as raw bytes.
    std::vector<char> Query(ULONG infoClass, PVOID subInstance = nullptr) const
    {
        // Asks twice: the first call has no buffer and only reports the size, the second fills a
        // buffer of that size. A failure of either gives an empty vector, so callers check the
        // size before they cast the bytes to a structure.
        SIZE_T needed = 0;
        QueryActCtxW(0, context, subInstance, infoClass, nullptr, 0, &needed);
        std::vector<char> answer(needed);
        if (needed == 0 ||
            !QueryActCtxW(0, context, subInstance, infoClass, answer.data(), needed, &needed))
            answer.clear();
        return answer;
    }

    // A windowsSettings value of the manifest ("" when it sets none).
    std::string Setting(const wchar_t *nameSpace, const wchar_t *name) const
    {
        // Windows 7's function: the build's headers declare Windows XP's.
        typedef BOOL(WINAPI * QuerySettings)(DWORD, HANDLE, PCWSTR, PCWSTR, PWSTR, SIZE_T, SIZE_T *);
        // Looked up at run time; on a system without the function each setting reads as "".
        auto query = (QuerySettings)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                           "QueryActCtxSettingsW");
        // The size passed below counts wide characters, not bytes. A value that does not fit makes
        // the call fail and reads as "".
        wchar_t value[64] = {};
        SIZE_T written = 0;
        if (!query || !query(0, context, nameSpace, name, value, 64, &written))
            return "";
        return Utf8FromWide(value);
    }

    HANDLE context = INVALID_HANDLE_VALUE;
};

TEST_P(ManifestContext, SystemDpiAwareAndNothingThatWouldOverrideIt)
{
    // This also shows that the query works, which the next check cannot: there "" would come from
    // a failed query as well as from an unset value.
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"), "true");
    // Windows 10 takes dpiAwareness over dpiAware; per-monitor awareness
    // would ask for window rebuilding the program does not do.
    EXPECT_EQ(Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"), "");
}

TEST_P(ManifestContext, SupportsWindows7To11)
{
    std::vector<char> answer = Query(CompatibilityInformationInActivationContext);
    // Makes sure that elementCount itself lies within the answer before it is read.
    ASSERT_GE(answer.size(), offsetof(CompatibilityInformation, elements));
    const auto *info = (const CompatibilityInformation *)answer.data();
    // An exact match confirms the element layout declared above and keeps the loop below inside
    // the buffer.
    ASSERT_EQ(answer.size(), offsetof(CompatibilityInformation, elements) +
                                 info->elementCount * sizeof(CompatibilityElement));
    std::vector<std::string> systems;
    for (DWORD i = 0; i < info->elementCount; ++i) {
        EXPECT_EQ(info->elements[i].type, ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS);
        systems.push_back(GuidText(info->elements[i].id));
    }
    // The comparison is ordered: a missing, extra, repeated or reordered id fails it.
    EXPECT_EQ(systems, std::vector<std::string>(std::begin(kSupportedOs), std::end(kSupportedOs)));
}

TEST_P(ManifestContext, RunsAsInvokerWithoutUiAccess)
{
    std::vector<char> answer = Query(RunlevelInformationInActivationContext);
    ASSERT_EQ(answer.size(), sizeof(ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION));
    const auto *info = (const ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION *)answer.data();
    EXPECT_EQ(info->RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER) << "no elevation prompt";
    EXPECT_EQ(info->UiAccess, 0u);
}

TEST_P(ManifestContext, TheProgramItselfAndNoDependentAssembly)
{
    std::vector<char> answer = Query(ActivationContextDetailedInformation);
    ASSERT_GE(answer.size(), sizeof(ACTIVATION_CONTEXT_DETAILED_INFORMATION));
    // This local hides the fixture's handle of the same name; Query is a member function and still
    // uses the handle.
    const auto *context = (const ACTIVATION_CONTEXT_DETAILED_INFORMATION *)answer.data();
    // The program's own assembly is counted too, so 1 means that it depends on none.
    EXPECT_EQ(context->ulAssemblyCount, 1u) << "no common controls 6: the classic controls";

    DWORD index = 1;
    // Replaces the buffer that the local context points into, so that pointer must not be used
    // from here on.
    answer = Query(AssemblyDetailedInformationInActivationContext, &index);
    ASSERT_GE(answer.size(), sizeof(ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION));
    const auto *assembly = (const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION *)answer.data();
    std::string identity = Utf8FromWide(assembly->lpAssemblyEncodedAssemblyIdentity);
    // rfind from position 0 tests for a prefix; the comma keeps a longer name that merely starts
    // the same from matching.
    EXPECT_EQ(identity.rfind(std::string(GetParam().name) + ",", 0), 0u) << identity;
    EXPECT_NE(identity.find("version=\"" PROBE_VERSION_TEXT "\""), std::string::npos) << identity;
    // Follows the pointer size of this test's own build, so the test and the programs must be
    // built for the same architecture.
    const char *processor = sizeof(void *) == 8 ? "processorArchitecture=\"amd64\""
                                                : "processorArchitecture=\"x86\"";
    EXPECT_NE(identity.find(processor), std::string::npos) << identity;
}

// The version record carries the project's version, as numbers and texts.
TEST_P(EachProgram, FileAndProductVersionAreTheProjectVersion)
{
    std::string exe = GetParam().exe();
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> record(size);
    ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, record.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    // The pointer returned leads into record, which must therefore outlive it.
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\", (void **)&fixed, &length));
    auto dotted = [](DWORD high, DWORD low) {
        char text[32];
        std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", (unsigned long)HIWORD(high),
                      (unsigned long)LOWORD(high), (unsigned long)HIWORD(low),
                      (unsigned long)LOWORD(low));
        return std::string(text);
    };
    EXPECT_EQ(dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS), PROBE_VERSION_TEXT);
    EXPECT_EQ(dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS), PROBE_VERSION_TEXT);

    // The translation the record is read in (this system's language, or
    // the loader's fallback), and its texts.
    WORD *translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\VarFileInfo\\Translation", (void **)&translation, &length));
    // The length is in bytes here: 4 is one pair of language and code page.
    ASSERT_GE(length, 4u);
    char block[16];
    // The pair names the text block to read: 0x0804 and 0x04b0 give "080404b0".
    std::snprintf(block, sizeof block, "%04x%04x", translation[0], translation[1]);
    EXPECT_TRUE(std::string(block) == "080404b0" || std::string(block) == "040904b0") << block;
    for (const char *name : {"FileVersion", "ProductVersion"}) {
        char *text = nullptr;
        std::string path = std::string("\\StringFileInfo\\") + block + "\\" + name;
        ASSERT_TRUE(VerQueryValueA(record.data(), path.c_str(), (void **)&text, &length)) << name;
        std::string digits = text;
        for (size_t comma; (comma = digits.find(", ")) != std::string::npos;)
            digits.replace(comma, 2, ".");
        EXPECT_EQ(digits, PROBE_VERSION_TEXT) << name << ": " << text;
    }
}

// Both translations, Chinese (PRC) and English (US), each with its block and
// the same texts.
TEST_P(EachProgram, HasAChineseAndAnEnglishTranslationWithTheSameTexts)
{
    const std::string name = GetParam().name;
    HMODULE exe = LoadLibraryExA(GetParam().exe().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(exe);
    const struct {
        LANGID language;
        const char *block;
    } translations[] = {{0x804, "080404b0"}, {0x409, "040904b0"}};
    const struct {
        const char *name;
        std::string value;
    } values[] = {{"FileDescription", name},
                  {"InternalName", name},
                  {"ProductName", "PROBE573"},
                  {"FileVersion", PROBE_VERSION_RECORD_TEXT},
                  {"ProductVersion", PROBE_VERSION_RECORD_TEXT}};
    for (const auto &translation : translations) {
        SCOPED_TRACE(translation.block);
        HRSRC found = FindResourceExW(exe, (LPCWSTR)RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO),
                                      translation.language);
        ASSERT_TRUE(found);
        const char *data = (const char *)LockResource(LoadResource(exe, found));
        // A copy of the raw resource, whose texts are UTF-16, so it is read with the W functions.
        std::vector<char> record(data, data + SizeofResource(exe, found));
        WORD *pair = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(record.data(), L"\\VarFileInfo\\Translation", (void **)&pair, &length));
        EXPECT_EQ(pair[0], translation.language);
        // 1200 is 0x04b0, the second half of both block names: UTF-16.
        EXPECT_EQ(pair[1], 1200);
        for (const auto &value : values) {
            wchar_t *text = nullptr;
            std::string path = std::string("\\StringFileInfo\\") + translation.block + "\\" + value.name;
            // The path is plain ASCII, so widening it character by character is exact.
            std::wstring widePath(path.begin(), path.end());
            ASSERT_TRUE(VerQueryValueW(record.data(), widePath.c_str(), (void **)&text, &length)) << value.name;
            std::string narrow;
            for (const wchar_t *at = text; *at; at++)
                narrow += (char)*at;
            EXPECT_EQ(narrow, value.value) << value.name;
        }
    }
    FreeLibrary(exe);
}

// Each TEST_P runs once per entry of kPrograms, under names such as
// Shipped/EachProgram.<test>/qz573. A program added to the table goes through both suites.
INSTANTIATE_TEST_SUITE_P(Shipped, EachProgram, testing::ValuesIn(kPrograms), ProgramName);
INSTANTIATE_TEST_SUITE_P(Shipped, ManifestContext, testing::ValuesIn(kPrograms), ProgramName);

}  // namespace
