// "写FLASH": a file of at most 64 KiB programmed from flash address 0, then
// read back and compared, so that "写FLASH完成" means the flash holds it.
#include "features/flash/flash.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "app/device_state.h"
#include "device/qz573dll.h"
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
        ShowFlashError(FLASH_PATH_TOO_LONG);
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
static UCHAR *LoadImageFile(const char *path, DWORD *size)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        ShowFlashError("创建/打开文件出错");
        return NULL;
    }
    *size = GetFileSize(file, NULL);
    const char *failure = NULL;
    UCHAR *image = NULL;
    if (*size == INVALID_FILE_SIZE) {
        failure = "获取文件的大小错误";
    } else if (*size > FLASH_SIZE) {
        failure = "只能打开小于64K的文件";  // 65,536 bytes still pass
    } else if (!(image = (UCHAR *)calloc(*size ? *size : 1, 1))) {
        failure = "分配缓冲区错误";
    } else {
        DWORD got = 0;
        if (!ReadFile(file, image, *size, &got, NULL) || got != *size) {
            failure = "读文件出错";
            free(image);
            image = NULL;
        }
    }
    if (failure)
        ShowFlashError(failure);
    CloseHandle(file);
    return image;
}

// Reads the programmed range back; false after its box.
static bool VerifyFlash(const UCHAR *image, DWORD size)
{
    UCHAR chunk[FLASH_READ_CHUNK];
    for (DWORD address = 0; address < size; address += FLASH_READ_CHUNK) {
        DWORD length = size - address < FLASH_READ_CHUNK ? size - address : FLASH_READ_CHUNK;
        if (!QZ571mReadFlash(g_deviceIndex, address, chunk, length)) {
            ShowFlashError("读FLASH失败");
            return false;
        }
        for (DWORD i = 0; i < length; ++i) {
            if (chunk[i] != image[address + i]) {
                char text[32];
                snprintf(text, sizeof text, "校验FLASH失败,地址%04lX", address + i);
                ShowFlashError(text);
                return false;
            }
        }
    }
    return true;
}

void FlashWriteFromFile(void)
{
    BeginWaitCursor();
    char path[PATH_FIELD_SIZE] = "";
    if (!TakePath(path))
        return;
    DWORD size = 0;
    UCHAR *image = LoadImageFile(path, &size);
    if (!image)
        return;

    // Programming does not erase first: erasing is a command of its own.
    if (!QZ571mWriteFlash(g_deviceIndex, 0, image, size))
        ShowFlashError("写FLASH失败");
    else if (VerifyFlash(image, size))
        ShowFlashBox("写FLASH完成");
    free(image);
}
