// "擦除FLASH": the whole flash, at once, without a question.
#include "features/flash/flash.h"

#include "ui/wait_cursor.h"

void FlashErase(void)
{
    BeginWaitCursor();
    if (EraseWholeFlash())
        ShowFlashBox("擦除FLASH成功");
    else
        ShowFlashError("擦除FLASH失败");
}
