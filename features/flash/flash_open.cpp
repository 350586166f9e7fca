// "打开文件": choosing the image to program. The file itself is neither
// opened nor examined here.
#include "features/flash/flash.h"

#include <string.h>

#include "app/window_state.h"
#include "device/chip_connection.h"
#include "features/flash/file_dialogs.h"
#include "ui/resource_ids.h"

// The first pattern ends in a semicolon and a blank.
static const char kOpenFilter[] = "Images(*.TXT)\0*.TXT; \0All Files(*.*)\0*.*\0";

void FlashOpenFile(void)
{
    ChipConnection connection = CurrentConnection();
    char chosen[MAX_PATH] = "";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = g_hSpiTestDlg;
    dialog.hInstance = g_hInstance;
    dialog.lpstrFilter = kOpenFilter;
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = sizeof chosen;
    dialog.lpstrTitle = "选择将下载的目标文件";
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_READONLY;
    if (!RunOpenFileDialog(&dialog))
        return;  // cancelled or failed: nothing changes
    if (!SameConnection(connection))
        return;  // the window that asked has gone with its chip

    // A cut path could name another file: refuse it whole.
    if (strlen(chosen) >= sizeof g_flashFilePath) {
        ShowFlashError(TEXT_PATH_TOO_LONG);
        return;
    }
    memset(g_flashFilePath, 0, sizeof g_flashFilePath);
    memcpy(g_flashFilePath, chosen, strlen(chosen) + 1);
    SetDlgItemTextA(g_hSpiTestDlg, IDC_FLASH_PATH, g_flashFilePath);
}
