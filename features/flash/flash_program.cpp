// "写FLASH": a file of at most 64 KiB programmed from flash address 0, then
// read back and compared, so that "写FLASH完成" means the flash holds it.
#include "features/flash/flash.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/window_state.h"
#include "ui/resource_ids.h"
#include "ui/wait_cursor.h"

// Room for a path of MAX_PATH - 1 bytes, and for enough more of a longer
// text that no cut between the two bytes of a character can hide it.
#define PATH_FIELD_SIZE (MAX_PATH + 2)

// The path field's text, or the chosen path when the field is empty.
// False (after its box) when there is nothing usable.
static bool TakePath(char *path)
{
    int length = GetDlgItemTextA(g_hSpiTestDlg, IDC_FLASH_PATH, path, PATH_FIELD_SIZE);
    if (length >= MAX_PATH) {
        ShowFlashError(TEXT_PATH_TOO_LONG);
        return false;
    }
    if (length == 0)  // the stored path always fits: it is shorter than the field's buffer
        memcpy(path, g_flashFilePath, sizeof g_flashFilePath);
    if (path[0] == '\0') {
        ShowFlashError("请打开文件");
        return false;
    }
    return true;
}

// The file's bytes in a buffer of its own size (0 allowed); null after a box.
static UCHAR *LoadFlashImage(const char *path, DWORD *size)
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
    char path[PATH_FIELD_SIZE] = "";
    if (!TakePath(path))
        return;
    DWORD size = 0;
    UCHAR *image = LoadFlashImage(path, &size);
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
