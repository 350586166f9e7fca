#include "core/face.h"

#include <wchar.h>

// Set once the first text or window asks for a face, or by UseFace.
static volatile LONG s_face = -1;

namespace {
struct FaceEntry {
    const WCHAR *name;
    LANGID language;
    bool offered;
    bool forOtherLanguages;
};
}  // namespace

static const FaceEntry kFaces[FACE_COUNT] = {
#define FACE_ENTRY(face, name, language, offered, other, called) {name, language, offered, other},
    FACE_LIST(FACE_ENTRY)
#undef FACE_ENTRY
};

static Face KnownFace(Face face)
{
    return face >= 0 && face < FACE_COUNT ? face : FACE_CHINESE;
}

LANGID FaceLanguage(Face face)
{
    return kFaces[KnownFace(face)].language;
}

Face FaceForDisplayLanguage(LANGID language)
{
    Face other = FACE_CHINESE;
    for (int face = 0; face < FACE_COUNT; face++) {
        if (!kFaces[face].offered)
            continue;
        if (PRIMARYLANGID(kFaces[face].language) == PRIMARYLANGID(language))
            return (Face)face;
        if (kFaces[face].forOtherLanguages)
            other = (Face)face;
    }
    return other;
}

bool FaceOffered(Face face)
{
    return kFaces[KnownFace(face)].offered;
}

bool FaceFromName(const WCHAR *name, Face *face)
{
    for (int at = 0; at < FACE_COUNT; at++) {
        if (wcscmp(name, kFaces[at].name) == 0) {
            *face = (Face)at;
            return true;
        }
    }
    return false;
}

const WCHAR *FaceName(Face face)
{
    return kFaces[KnownFace(face)].name;
}

bool RememberedFace(Face *face)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, FACE_SETTINGS_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    WCHAR name[32] = L"";
    DWORD type = 0, size = sizeof name - sizeof name[0];
    LONG status = RegQueryValueExW(key, FACE_SETTINGS_VALUE, NULL, &type, (BYTE *)name, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return false;
    name[size / sizeof name[0]] = L'\0';
    return FaceFromName(name, face);
}

bool RememberFace(Face face)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, FACE_SETTINGS_KEY, 0, NULL, 0, KEY_SET_VALUE, NULL, &key, NULL) !=
        ERROR_SUCCESS)
        return false;
    const WCHAR *name = FaceName(face);
    const size_t bytes = (wcslen(name) + 1) * sizeof name[0];  // with its terminating null
    LONG status = RegSetValueExW(key, FACE_SETTINGS_VALUE, 0, REG_SZ, (const BYTE *)name, (DWORD)bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

Face ChosenFace()
{
    Face face;
    if (RememberedFace(&face))
        return face;
    return FaceForDisplayLanguage(GetUserDefaultUILanguage());
}

void UseFace(Face face)
{
    InterlockedExchange(&s_face, face);
    // Windows Vista and later: the system's own dialogs and strings of this
    // thread follow the face. Windows XP has no such call; its system texts
    // stay in the system's language there.
    typedef LANGID(WINAPI * SetThreadUILanguageFunction)(LANGID);
    SetThreadUILanguageFunction setLanguage = (SetThreadUILanguageFunction)(void *)GetProcAddress(
        GetModuleHandleW(L"kernel32.dll"), "SetThreadUILanguage");
    if (setLanguage)
        setLanguage(FaceLanguage(face));
}

Face CurrentFace()
{
    LONG face = s_face;
    if (face < 0) {
        face = ChosenFace();
        // Stores only over -1, so a UseFace on another thread meanwhile wins, and the reread
        // returns its face.
        InterlockedCompareExchange(&s_face, face, -1);
        face = s_face;
    }
    return (Face)face;
}
