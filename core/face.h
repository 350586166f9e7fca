// Which face the programs show, of those catalogue/faces.list lists (the
// first, Chinese, is the program's own texts). A user's own choice is
// remembered in HKCU\Software\PROBE573, value Language (the face's name:
// "zh", "en"...); without one, Windows' display language decides: the face
// of its primary language, else the face the list names for every other.
#ifndef PROBE573_CORE_FACE_H
#define PROBE573_CORE_FACE_H

#include <windows.h>

#include "face_list.h"

enum Face {
#define FACE_ENUM(face, name, language, offered, other, called) FACE_##face,
    FACE_LIST(FACE_ENUM)
#undef FACE_ENUM
        FACE_COUNT
};

#define FACE_SETTINGS_KEY L"Software\\PROBE573"
#define FACE_SETTINGS_VALUE L"Language"

// The language of a face's resources (LANGUAGE blocks of the catalogue
// and the dialogs).
LANGID FaceLanguage(Face face);
// The face for a display language: the offered face of its primary
// language, else the one for every other language.
Face FaceForDisplayLanguage(LANGID language);
// True for a face the system menu offers; the others are chosen by name.
bool FaceOffered(Face face);
// A face by its name ("zh", "en", "qps-ploc"...); false for anything else.
bool FaceFromName(const WCHAR *name, Face *face);
const WCHAR *FaceName(Face face);

// The remembered choice; false when there is none (or an unknown value).
bool RememberedFace(Face *face);
// Remembers the choice for the current user; false when it cannot be stored.
bool RememberFace(Face face);
// The remembered choice, else the face of GetUserDefaultUILanguage.
Face ChosenFace();

// Makes `face` the one every text and window comes in from now on, and
// sets the thread's UI language to it where Windows has one to set, so
// that the system's own resources follow where they can.
void UseFace(Face face);
// The face in use: the chosen one until UseFace says otherwise.
Face CurrentFace();

#endif
