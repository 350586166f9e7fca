// The SPI group of the main window: applying the SPI mode and identifying
// the flash before the flash window opens.
#include "core/flash.h"
#include "core/texts.h"
#include "features/flash/flash.h"
#include "ui/device_state.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"
#include "ui/wait_cursor.h"
#include "ui/window_state.h"
#include "ui/face_dialog.h"

static SpiMode SpiModeFromRadios(HWND dialog)
{
    SpiMode mode = 0;
    if (IsDlgButtonChecked(dialog, IDC_SPI_CLK_HIGH) != BST_CHECKED)
        mode |= SPI_MODE_CLOCK_15M6;
    if (IsDlgButtonChecked(dialog, IDC_SPI_IO3) != BST_CHECKED)
        mode |= SPI_MODE_FOUR_LINES;
    return mode;
}

void DoSpiSet(HWND dialog)
{
    SpiMode mode = SpiModeFromRadios(dialog);
    if (!RequireOpenChip(dialog))
        return;
    if (SetSpiMode(CurrentChip(), mode))
        ShowPlainBox(dialog, Text(TEXT_SPI_SET), CAPTION_INFO);
    else
        ShowErrorBox(dialog, Text(TEXT_SPI_SET_FAILED), CAPTION_INFO);
}

void DoSpiTest(HWND dialog)
{
    // Zeros, not the expected answer: an exchange that fails without
    // writing the buffer must end in the failure box.
    UCHAR answer[4] = {0, 0, 0, 0};
    BeginWaitCursor();
    ReadSpiFlashId(CurrentChip(), answer);  // the answer bytes alone decide
    if (!IsFlashIdAnswer(answer)) {
        ShowPlainBox(dialog, Text(TEXT_NO_FLASH), CAPTION_INFO);
        return;
    }
    EndWaitCursor();
    // No owner: the main window stays usable while the flash dialog is up.
    FaceDialogBox(g_hInstance, IDD_SPI_TEST, NULL, SpiTestDlgProc, 0);
}
