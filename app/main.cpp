// PROBE573: a test tool for the QZ573 bus interface chip on its evaluation board.
#include <windows.h>

#include "app/main_dialog.h"
#include "device/device_library.h"
#include "ui/resource_ids.h"
#include "ui/window_state.h"
#include "ui/face_dialog.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    LeaveCurrentFolderOutOfLibrarySearch();
    g_hInstance = instance;
    UseFace(ChosenFace());
    return (int)FaceDialogBox(instance, IDD_MAIN, NULL, MainDlgProc, 0);
}
