// "写FLASH": a file of at most 64 KiB programmed from flash address 0, then
// read back and compared, so that "写FLASH完成" means the flash holds it.
#include "features/flash/flash.h"

#include <stdio.h>
#include <stdlib.h>

#include "app/window_state.h"
#include "device/text_936.h"
#include "ui/resource_ids.h"
#include "ui/wait_cursor.h"

// The path field's text, or the chosen path when the field is empty. The
// text is read whole and a path of MAX_PATH or more (counted as Length936
// counts) refused, never cut. False (after its box) when there is nothing
// usable.
static bool TakePath(std::wstring *path)
{
    HWND field = GetDlgItem(g_hSpiTestDlg, IDC_FLASH_PATH);
    path->assign(GetWindowTextLengthW(field) + 1, L'\0');
    path->resize(GetWindowTextW(field, &(*path)[0], (int)path->size()));
    if (Length936(path->c_str()) >= MAX_PATH) {
        ShowFlashError(TEXT_PATH_TOO_LONG);
        return false;
    }
    if (path->empty())  // the stored path always fits: it is shorter than MAX_PATH
        *path = g_flashFilePath;
    if (path->empty()) {
        ShowFlashError("请打开文件");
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
    ShowFlashError(ImageLoadText(outcome, TEXT_FLASH_TOO_LARGE));
    return NULL;
}

void FlashWriteFromFile(void)
{
    BeginWaitCursor();
    std::wstring path;
    if (!TakePath(&path))
        return;
    DWORD size = 0;
    UCHAR *image = LoadFlashImage(path.c_str(), &size);
    if (!image)
        return;

    DWORD difference = 0;
    FlashProgramOutcome outcome = ProgramFlash(image, size, &difference);
    free(image);
    char text[32];
    snprintf(text, sizeof text, FlashProgramText(outcome), difference);
    if (outcome == FLASH_PROGRAMMED)
        ShowFlashBox(text);
    else
        ShowFlashError(text);
}
