// PROBE573: a test tool for the QZ573 bus interface chip on its evaluation board.
#include <windows.h>

#include "app/main_dialog.h"
#include "device/device_library.h"
#include "ui/resource_ids.h"
#include "ui/window_state.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    LeaveCurrentFolderOutOfLibrarySearch();
    g_hInstance = instance;
    return (int)DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MAIN), NULL, MainDlgProc, 0);
}
