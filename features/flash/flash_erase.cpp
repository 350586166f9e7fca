// "擦除FLASH": the whole flash, at once, without a question.
#include "features/flash/flash.h"

#include "ui/wait_cursor.h"

void FlashErase(void)
{
    BeginWaitCursor();
    if (EraseWholeFlash())
        ShowFlashBox(TEXT_FLASH_ERASED);
    else
        ShowFlashError(TEXT_FLASH_ERASE_FAILED);
}
