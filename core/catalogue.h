// Every text the programs show, by name: the catalogue/*.names files define
// each once, with its number in the string tables and the stable ASCII
// code a failure carries in qz573's JSON ("" for texts that are no
// outcome); each face's wording is its texts file's (catalogue/faces.list).
// The wordings live only in the resources; the code knows the names and
// codes.
#ifndef PROBE573_CORE_CATALOGUE_H
#define PROBE573_CORE_CATALOGUE_H

#include <windows.h>

#include <string>

#include "core/face.h"

enum TextId {
#define CATALOGUE_TEXT(name, number, code) name = (number),
#include "catalogue/all.names"
#undef CATALOGUE_TEXT
};

// The text in the face in use, as the string table holds it (UTF-16).
// Loaded once a face and kept: the pointer stays valid.
const WCHAR *Text(TextId id);
// The text in a given face, as UTF-16 (empty when the resources lack it).
std::wstring FaceText(TextId id, Face face);
// The outcome's stable code, "" for a text that names none.
const char *TextCode(TextId id);

// Every name of the catalogue, in the files' order: for checks that walk
// the whole catalogue.
extern const TextId kAllTexts[];
extern const size_t kAllTextsCount;

#endif
