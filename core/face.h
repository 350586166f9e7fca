// Which face the programs show: Chinese, their own texts, or English. A
// user's own choice is remembered in HKCU\Software\PROBE573, value
// Language ("zh" or "en"); without one, Windows' display language decides:
// any Chinese gives the Chinese face, every other language the English.
#ifndef PROBE573_CORE_FACE_H
#define PROBE573_CORE_FACE_H

#include <windows.h>

enum Face { FACE_CHINESE, FACE_ENGLISH, FACE_COUNT };

#define FACE_SETTINGS_KEY L"Software\\PROBE573"
#define FACE_SETTINGS_VALUE L"Language"

// The language of a face's resources (LANGUAGE blocks of the catalogue
// and the dialogs).
LANGID FaceLanguage(Face face);
// The face for a display language: Chinese for every Chinese one.
Face FaceForDisplayLanguage(LANGID language);
// "zh" or "en" as a face; false for anything else.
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
