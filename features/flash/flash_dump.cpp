// "读FLASH": the whole flash into a file. The file is replaced only by a
// complete image: any failure leaves the target as it was.
#include "features/flash/flash.h"

#include "device/chip_connection.h"
#include "device/text_936.h"
#include "features/flash/file_dialogs.h"
#include "ui/wait_cursor.h"

static const WCHAR kSaveFilter[] = L"Images(*.TXT)\0*.TXT; *.DIB\0All Files(*.*)\0*.*\0";

// The save dialog; false when cancelled or failed.
static bool ChooseTarget(WCHAR *target, DWORD size)
{
    WCHAR directory[256];
    DWORD length = GetCurrentDirectoryW(ARRAYSIZE(directory), directory);
    std::wstring title = WideFrom936("保存文件");

    OPENFILENAMEW dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    dialog.lpstrFilter = kSaveFilter;
    dialog.lpstrFile = target;
    dialog.nMaxFile = size;
    // A folder too long for the buffer: the dialog starts where it likes.
    dialog.lpstrInitialDir = length > 0 && length < ARRAYSIZE(directory) ? directory : NULL;
    dialog.lpstrTitle = title.c_str();
    // A dump usually names a new file; replacing one is asked first.
    dialog.Flags = OFN_EXPLORER | OFN_SHOWHELP | OFN_READONLY | OFN_OVERWRITEPROMPT;
    return RunSaveFileDialog(&dialog);
}

void FlashReadToFile(void)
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
    FlashDumpOutcome outcome = DumpFlashToFile(target, NULL);
    if (outcome == FLASH_DUMPED)
        ShowFlashBox(FlashDumpText(outcome));
    else
        ShowFlashError(FlashDumpText(outcome));
}
