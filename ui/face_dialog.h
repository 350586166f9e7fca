// The program's dialogs in the face in use: each template exists once a
// language (ui/*.rc Chinese, ui/en/*.rc English), same ids and tab order,
// and the face's one is taken, the Chinese one where a face lacks it.
#ifndef PROBE573_UI_FACE_DIALOG_H
#define PROBE573_UI_FACE_DIALOG_H

#include <windows.h>

#include "core/face.h"

// The template of dialog `id` in `face`, as the resources hold it.
const DLGTEMPLATE *FaceDialogTemplate(HINSTANCE instance, int id, Face face);
// DialogBoxParamW with the template of the face in use.
INT_PTR FaceDialogBox(HINSTANCE instance, int id, HWND owner, DLGPROC procedure, LPARAM parameter);

#endif
