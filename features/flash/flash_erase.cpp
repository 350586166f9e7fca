// "擦除FLASH": the whole flash, at once, without a question.
#include "features/flash/flash.h"

#include "app/device_state.h"
#include "device/qz573dll.h"
#include "ui/wait_cursor.h"

void FlashErase(void)
{
    BeginWaitCursor();
    QZ571mLockFlash(g_deviceIndex, 0);  // clears the block protection; the erase reports
    if (QZ571mEarseFlash(g_deviceIndex, 0, FLASH_SIZE))
        ShowFlashBox("擦除FLASH成功");
    else
        ShowFlashError("擦除FLASH失败");
}
