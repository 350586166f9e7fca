// IDD_SPI_TEST, the flash dialog: its procedure, the path it remembers and
// the one way its commands report.
#include "features/flash/flash.h"

#include "app/window_state.h"
#include "ui/dialog_keyboard.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"

WCHAR g_flashFilePath[FLASH_PATH_SIZE];

void ShowFlashBox(const char *text) { ShowPlainBox(g_hSpiTestDlg, text, CAPTION_INFO); }

void ShowFlashError(const char *text) { ShowErrorBox(g_hSpiTestDlg, text, CAPTION_INFO); }

static BOOL OnCommand(HWND window, int id)
{
    switch (id) {
    case IDCANCEL:
    case IDC_FLASH_EXIT:
        EnableWindow(GetDlgItem(g_hMainDlg, IDC_SPI_TEST), TRUE);
        EndDialog(window, 1);
        return TRUE;
    case IDC_FLASH_WRITE:
        FlashWriteFromFile();
        return TRUE;
    case IDC_FLASH_ERASE:
        FlashErase();
        return TRUE;
    case IDC_FLASH_READ:
        FlashReadToFile();
        return TRUE;
    case IDC_FLASH_OPEN:
        FlashOpenFile();
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK SpiTestDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        // The path field starts empty even when g_flashFilePath holds a path.
        g_hSpiTestDlg = window;
        // The pressed button goes grey: the main window's focus moves next door.
        HandFocusOn(g_hMainDlg, IDC_SPI_TEST, IDC_SPI_SET);
        EnableWindow(GetDlgItem(g_hMainDlg, IDC_SPI_TEST), FALSE);
        return TRUE;  // the focus goes to the first tab stop, the erase button
    case WM_COMMAND:
        return OnCommand(window, LOWORD(wParam));
    }
    return FALSE;
}
