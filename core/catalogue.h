// Every text the programs show, by name: the catalogue/*.texts files define
// each once, with its number in the string tables, the stable ASCII code a
// failure carries in qz573's JSON ("" for texts that are no outcome), and
// its Chinese and English wording. The wordings live only in the
// resources (catalogue/catalogue.rc); the code knows the names and codes.
#ifndef PROBE573_CORE_CATALOGUE_H
#define PROBE573_CORE_CATALOGUE_H

#include <windows.h>

#include <string>

#include "core/face.h"

enum TextId {
#define CATALOGUE_TEXT(name, number, code, chinese, english) name = (number),
#include "catalogue/all.texts"
#undef CATALOGUE_TEXT
};

// The text in the face in use, as the code page 936 bytes the program
// holds its texts in (English is ASCII, which code page 936 writes as it
// is). Loaded once a face and kept: the pointer stays valid.
const char *Text(TextId id);
// The same text as UTF-16.
const WCHAR *WideText(TextId id);
// The text in a given face, as UTF-16 (empty when the resources lack it).
std::wstring FaceText(TextId id, Face face);
// The outcome's stable code, "" for a text that names none.
const char *TextCode(TextId id);

// Every name of the catalogue, in the files' order: for checks that walk
// the whole catalogue.
extern const TextId kAllTexts[];
extern const size_t kAllTextsCount;

#endif
