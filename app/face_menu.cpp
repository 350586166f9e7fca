#include "app/face_menu.h"

#include <string>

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
        ShowErrorBox(window, FaceText(TEXT_FACE_NOT_STORED, face).c_str(), FaceText(TEXT_CAPTION_INFO, face).c_str());
        return true;
    }
    CheckFaceItem(window, face);
    ShowPlainBox(window, FaceText(TEXT_FACE_NEXT_START, face).c_str(), FaceText(TEXT_CAPTION_INFO, face).c_str());
    return true;
}
