// "打开文件": choosing the image to program. The file itself is neither
// opened nor examined here.
#include "features/flash/flash.h"

#include <string.h>

#include "app/window_state.h"
#include "device/chip_connection.h"
#include "device/text_936.h"
#include "features/flash/file_dialogs.h"
#include "ui/resource_ids.h"

// The first pattern ends in a semicolon and a blank.
static const WCHAR kOpenFilter[] = L"Images(*.TXT)\0*.TXT; \0All Files(*.*)\0*.*\0";

void FlashOpenFile(void)
{
    ChipConnection connection = CurrentConnection();
    WCHAR chosen[MAX_PATH] = L"";
    std::wstring title = WideFrom936("选择将下载的目标文件");
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    dialog.hwndOwner = g_hSpiTestDlg;
    dialog.hInstance = g_hInstance;
    dialog.lpstrFilter = kOpenFilter;
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_READONLY;
    if (!RunOpenFileDialog(&dialog))
        return;  // cancelled or failed: nothing changes
    if (!SameConnection(connection))
        return;  // the window that asked has gone with its chip

    // A cut path could name another file: refuse it whole.
    if (Length936(chosen) >= FLASH_PATH_SIZE) {
        ShowFlashError(TEXT_PATH_TOO_LONG);
        return;
    }
    memset(g_flashFilePath, 0, sizeof g_flashFilePath);
    memcpy(g_flashFilePath, chosen, (lstrlenW(chosen) + 1) * sizeof *chosen);
    SetDlgItemTextW(g_hSpiTestDlg, IDC_FLASH_PATH, g_flashFilePath);
}
