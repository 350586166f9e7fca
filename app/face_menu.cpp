#include "app/face_menu.h"

#include <string>

#include "core/format.h"
#include "core/text_936.h"
#include "core/texts.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"

// The face the menu checks: the one in use until the user chooses another.
static Face s_checkedFace;

static UINT FaceItem(Face face)
{
    return IDM_FACE_CHINESE + face * IDM_FACE_STEP;
}

static void CheckFaceItem(HWND window, Face face)
{
    s_checkedFace = face;
    CheckMenuRadioItem(GetSystemMenu(window, FALSE), FaceItem(FACE_CHINESE), FaceItem((Face)(FACE_COUNT - 1)),
                       FaceItem(face), MF_BYCOMMAND);
}

void AddFaceMenu(HWND window)
{
    HMENU menu = GetSystemMenu(window, FALSE);
    AppendMenuW(menu, MF_SEPARATOR, 0, NULL);
    // Each face's name in its own language: the same items in every face.
    for (int face = 0; face < FACE_COUNT; face++)
        AppendMenuW(menu, MF_STRING, FaceItem((Face)face), FaceText(TEXT_FACE_NAME, (Face)face).c_str());
    CheckFaceItem(window, CurrentFace());
}

// A text of the catalogue in `face`, as the code page 936 bytes a box takes.
static std::string TextIn(TextId id, Face face)
{
    return Text936FromWide(FaceText(id, face).c_str());
}

// Each face's language by name, in whichever face it is said.
static const TextId kLanguageNames[FACE_COUNT] = {TEXT_LANGUAGE_CHINESE, TEXT_LANGUAGE_ENGLISH};

// `id` of the face chosen, said in `face`.
static std::string SaidIn(TextId id, Face chosen, Face face)
{
    return Format(TextIn(id, face).c_str(), TextIn(kLanguageNames[chosen], face).c_str());
}

// In the face chosen and, below it, in the face in use, so that a user who
// chose by mistake can read it.
static std::string InBothFaces(TextId id, Face chosen)
{
    std::string text = SaidIn(id, chosen, chosen);
    if (CurrentFace() != chosen)
        text += "\n" + SaidIn(id, chosen, CurrentFace());
    return text;
}

bool OnFaceMenuCommand(HWND window, WPARAM command)
{
    UINT item = (UINT)(command & 0xFFF0);
    if (item < FaceItem(FACE_CHINESE) || item > FaceItem((Face)(FACE_COUNT - 1)) || item % IDM_FACE_STEP)
        return false;
    Face face = (Face)((item - FaceItem(FACE_CHINESE)) / IDM_FACE_STEP);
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
