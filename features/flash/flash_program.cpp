// "写FLASH": a file of at most 64 KiB programmed from flash address 0, then
// read back and compared, so that "写FLASH完成" means the flash holds it.
#include "features/flash/flash.h"

#include <stdio.h>
#include <stdlib.h>

#include "app/device_state.h"
#include "app/text_936.h"
#include "features/flash/image_file.h"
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
        ShowFlashError(FLASH_PATH_TOO_LONG);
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
    switch (LoadImageFile(path, FLASH_SIZE, &image, size)) {
    case IMAGE_OPEN_FAILED:
        ShowFlashError("创建/打开文件出错");
        break;
    case IMAGE_SIZE_FAILED:
        ShowFlashError("获取文件的大小错误");
        break;
    case IMAGE_TOO_LARGE:
        ShowFlashError("只能打开小于64K的文件");  // 65,536 bytes still pass
        break;
    case IMAGE_NO_MEMORY:
        ShowFlashError("分配缓冲区错误");
        break;
    case IMAGE_READ_FAILED:
        ShowFlashError("读文件出错");
        break;
    case IMAGE_LOADED:
        return image;
    }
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
    switch (ProgramFlash(image, size, &difference)) {
    case FLASH_WRITE_FAILED:
        ShowFlashError("写FLASH失败");
        break;
    case FLASH_READ_BACK_FAILED:
        ShowFlashError("读FLASH失败");
        break;
    case FLASH_VERIFY_FAILED: {
        char text[32];
        snprintf(text, sizeof text, "校验FLASH失败,地址%04lX", difference);
        ShowFlashError(text);
        break;
    }
    case FLASH_PROGRAMMED:
        ShowFlashBox("写FLASH完成");
        break;
    }
    free(image);
}
