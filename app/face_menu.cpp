#include "app/face_menu.h"

#include <string>

#include "core/format.h"
#include "core/texts.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"

// The face the menu checks: the one in use until the user chooses another.
static Face s_checkedFace;

static UINT FaceItem(Face face)
{
    return IDM_FACE_CHINESE + face * IDM_FACE_STEP;
}

// Checks the item of `face`, and no other: a face the menu does not offer
// (chosen by its name) checks none.
static void CheckFaceItem(HWND window, Face face)
{
    s_checkedFace = face;
    HMENU menu = GetSystemMenu(window, FALSE);
    for (int each = 0; each < FACE_COUNT; each++) {
        if (FaceOffered((Face)each))
            CheckMenuItem(menu, FaceItem((Face)each), MF_BYCOMMAND | (each == face ? MF_CHECKED : MF_UNCHECKED));
    }
}

void AddFaceMenu(HWND window)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, NULL);
    // Each face's name in its own language: the same items in every face.
    for (int face = 0; face < FACE_COUNT; face++) {
        if (FaceOffered((Face)face))
            AppendMenuW(menu, MF_STRING | MFT_RADIOCHECK, FaceItem((Face)face),
                        FaceText(TEXT_FACE_NAME, (Face)face).c_str());
    }
    CheckFaceItem(window, CurrentFace());
}

// Each face's language by name, in whichever face it is said.
static const TextId kLanguageNames[FACE_COUNT] = {
#define FACE_CALLED(face, name, language, offered, other, called) called,
    FACE_LIST(FACE_CALLED)
#undef FACE_CALLED
};

// `id` of the face chosen, said in `face`.
static std::wstring SaidIn(TextId id, Face chosen, Face face)
{
    return Format(FaceText(id, face).c_str(), FaceText(kLanguageNames[chosen], face).c_str());
}

// In the face chosen and, below it, in the face in use, so that a user who
// chose by mistake can read it.
static std::wstring InBothFaces(TextId id, Face chosen)
{
    std::wstring text = SaidIn(id, chosen, chosen);
    if (CurrentFace() != chosen)
        text += L"\n" + SaidIn(id, chosen, CurrentFace());
    return text;
}

bool OnFaceMenuCommand(HWND window, WPARAM command)
{
    UINT item = (UINT)(command & 0xFFF0);
    if (item < FaceItem(FACE_CHINESE) || item > FaceItem((Face)(FACE_COUNT - 1)) || item % IDM_FACE_STEP)
        return false;
    Face face = (Face)((item - FaceItem(FACE_CHINESE)) / IDM_FACE_STEP);
    if (!FaceOffered(face))
        return false;
    if (face == s_checkedFace)
        return true;
    if (!RememberFace(face)) {
        ShowErrorBox(window, InBothFaces(TEXT_FACE_NOT_STORED, face).c_str(), CAPTION_INFO);
        return true;
    }
    CheckFaceItem(window, face);
    ShowPlainBox(window, InBothFaces(TEXT_FACE_NEXT_START, face).c_str(), CAPTION_INFO);
    return true;
}
