// "擦除FLASH": the whole flash, at once, without a question.
#include "features/flash/flash.h"

void FlashErase(void)
{
    if (EraseWholeFlash())
        ShowFlashBox("擦除FLASH成功");
    else
        ShowFlashError("擦除FLASH失败");
}
