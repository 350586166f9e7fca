// IDD_SPI_TEST, the flash window: its procedure and its four commands,
// which work on g_hSpiTestDlg and report in boxes captioned 信息提示 that it
// owns. The path chosen is kept for the life of the process.
#include "features/flash/flash.h"

#include <stdlib.h>
#include <string.h>

#include <string>

#include "core/flash.h"
#include "core/image_file.h"
#include "features/flash/file_dialogs.h"
#include "ui/device_state.h"
#include "ui/dialog_keyboard.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"
#include "ui/wait_cursor.h"
#include "ui/window_state.h"
#include "core/texts.h"

WCHAR g_flashFilePath[FLASH_PATH_SIZE];

static void ShowFlashBox(const WCHAR *text) { ShowPlainBox(g_hSpiTestDlg, text, CAPTION_INFO); }

static void ShowFlashError(const WCHAR *text) { ShowErrorBox(g_hSpiTestDlg, text, CAPTION_INFO); }

// "打开文件": choosing the image to program. The file itself is neither
// opened nor examined here. The pattern ends in a semicolon and a blank.
static const WCHAR kOpenPatterns[] = L"*.TXT; ";

static void FlashOpenFile(void)
{
    ChipConnection connection = CurrentConnection();
    WCHAR chosen[MAX_PATH] = L"";
    std::wstring filter = ImageFileFilter(kOpenPatterns);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    dialog.hwndOwner = g_hSpiTestDlg;
    dialog.hInstance = g_hInstance;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = chosen;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = Text(TEXT_OPEN_IMAGE_TITLE);
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_SHOWHELP | OFN_READONLY;
    if (!RunOpenFileDialog(&dialog, ShowFlashError))
        return;  // cancelled or failed: nothing changes
    if (!SameConnection(connection))
        return;  // the window that asked has gone with its chip

    // A cut path could name another file: refuse it whole.
    if (PathLength(chosen) >= FLASH_PATH_SIZE) {
        ShowFlashError(Text(TEXT_PATH_TOO_LONG));
        return;
    }
    memset(g_flashFilePath, 0, sizeof g_flashFilePath);
    memcpy(g_flashFilePath, chosen, (lstrlenW(chosen) + 1) * sizeof *chosen);
    SetDlgItemTextW(g_hSpiTestDlg, IDC_FLASH_PATH, g_flashFilePath);
}

// "读FLASH": the whole flash into a file. The file is replaced only by a
// complete image: any failure leaves the target as it was.
static const WCHAR kSavePatterns[] = L"*.TXT; *.DIB";

// The save dialog; false when cancelled or failed.
static bool ChooseTarget(WCHAR *target, DWORD size)
{
    WCHAR directory[256];
    DWORD length = GetCurrentDirectoryW(ARRAYSIZE(directory), directory);
    std::wstring filter = ImageFileFilter(kSavePatterns);

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = target;
    dialog.nMaxFile = size;
    // A folder too long for the buffer: the dialog starts where it likes.
    dialog.lpstrInitialDir = length > 0 && length < ARRAYSIZE(directory) ? directory : NULL;
    dialog.lpstrTitle = Text(TEXT_SAVE_IMAGE_TITLE);
    // A dump usually names a new file; replacing one is asked first.
    dialog.Flags = OFN_EXPLORER | OFN_SHOWHELP | OFN_READONLY | OFN_OVERWRITEPROMPT;
    return RunSaveFileDialog(&dialog, ShowFlashError);
}

static void FlashReadToFile(void)
{
    ChipConnection connection = CurrentConnection();
    // Room for more than a path holds, so that a longer choice comes back
    // whole and is refused, never cut to another file's name.
    WCHAR target[2 * MAX_PATH] = L"";
    if (!ChooseTarget(target, ARRAYSIZE(target)))
        return;
    if (!SameConnection(connection))
        return;  // the chip closed while the dialog was up: no dump, no box
    BeginWaitCursor();
    // A path too long also when no new file's name fits beside it.
    FlashDumpOutcome outcome = DumpFlashToFile(CurrentChip(), 0, FLASH_SIZE, target, NULL);
    if (outcome == FLASH_DUMPED)
        ShowFlashBox(FlashDumpText(outcome));
    else
        ShowFlashError(FlashDumpText(outcome));
}

// "写FLASH": a file of at most 64 KiB programmed from flash address 0, then
// read back and compared, so that "写FLASH完成" means the flash holds it.
//
// The path field's text, or the chosen path when the field is empty. The
// text is read whole and a path of MAX_PATH or more (counted as PathLength
// counts) refused, never cut. False (after its box) when there is nothing
// usable.
static bool TakePath(std::wstring *path)
{
    HWND field = GetDlgItem(g_hSpiTestDlg, IDC_FLASH_PATH);
    path->assign(GetWindowTextLengthW(field) + 1, L'\0');
    path->resize(GetWindowTextW(field, &(*path)[0], (int)path->size()));
    if (PathLength(path->c_str()) >= MAX_PATH) {
        ShowFlashError(Text(TEXT_PATH_TOO_LONG));
        return false;
    }
    if (path->empty())  // the stored path always fits: it is shorter than MAX_PATH
        *path = g_flashFilePath;
    if (path->empty()) {
        ShowFlashError(Text(TEXT_NO_FILE_CHOSEN));
        return false;
    }
    return true;
}

// The file's bytes in a buffer of its own size (0 allowed); null after a box.
static UCHAR *LoadFlashImage(const WCHAR *path, DWORD *size)
{
    UCHAR *image = NULL;
    ImageLoadOutcome outcome = LoadImageFile(path, FLASH_SIZE, &image, size);
    if (outcome == IMAGE_LOADED)
        return image;
    ShowFlashError(ImageLoadText(outcome, Text(TEXT_FLASH_TOO_LARGE)));
    return NULL;
}

static void FlashWriteFromFile(void)
{
    BeginWaitCursor();
    std::wstring path;
    if (!TakePath(&path))
        return;
    DWORD size = 0;
    UCHAR *image = LoadFlashImage(path.c_str(), &size);
    if (!image)
        return;

    ByteDifference difference = {};
    FlashProgramOutcome outcome = ProgramFlash(CurrentChip(), 0, image, size, &difference);
    free(image);
    std::wstring text = FlashProgramText(outcome, difference);
    if (outcome == FLASH_PROGRAMMED)
        ShowFlashBox(text.c_str());
    else
        ShowFlashError(text.c_str());
}

// "擦除FLASH": the whole flash, at once, without a question. Either failure,
// the unlock's or the erase's, is the window's one failure text.
static void FlashErase(void)
{
    BeginWaitCursor();
    if (EraseWholeFlash(CurrentChip()) == FLASH_ERASE_DONE)
        ShowFlashBox(Text(TEXT_FLASH_ERASED));
    else
        ShowFlashError(Text(TEXT_FLASH_ERASE_FAILED));
}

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
    case WM_DESTROY:
        g_hSpiTestDlg = NULL;
        return FALSE;
    case WM_COMMAND:
        return OnCommand(window, LOWORD(wParam));
    }
    return FALSE;
}
