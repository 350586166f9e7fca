/*
 * Looks up a dialog template by language and runs it as a modal dialog.
 */
#include "ui/face_dialog.h"

const DLGTEMPLATE *FaceDialogTemplate(HINSTANCE instance, int id, Face face)
{
    HRSRC found = FindResourceExW(instance, (LPCWSTR)RT_DIALOG, MAKEINTRESOURCEW(id), FaceLanguage(face));
    if (!found)
        found = FindResourceExW(instance, (LPCWSTR)RT_DIALOG, MAKEINTRESOURCEW(id), FaceLanguage(FACE_CHINESE));
    if (!found)
        return NULL;
    // Resource memory lives as long as its module; nobody frees it.
    return (const DLGTEMPLATE *)LockResource(LoadResource(instance, found));
}

INT_PTR FaceDialogBox(HINSTANCE instance, int id, HWND owner, DLGPROC procedure, LPARAM parameter)
{
    const DLGTEMPLATE *dialog = FaceDialogTemplate(instance, id, CurrentFace());
    // The same -1 that DialogBoxIndirectParamW gives when it fails.
    if (!dialog)
        return -1;
    return DialogBoxIndirectParamW(instance, dialog, owner, procedure, parameter);
}
