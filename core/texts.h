// The texts both programs say: the catalogue's names (catalogue/*.names)
// and Text(), which gives each in the face in use.
#ifndef PROBE573_CORE_TEXTS_H
#define PROBE573_CORE_TEXTS_H

#include "core/catalogue.h"

#endif
