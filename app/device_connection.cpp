// Opening, closing and leaving: the connection to one chip, its information
// fields, the status line and the device-dependent buttons.
#include <stdio.h>

#include "app/main_dialog.h"
#include "core/format.h"
#include "core/interrupt.h"
#include "core/texts.h"
#include "device/qz573dll.h"
#include "ui/device_state.h"
#include "ui/dialog_keyboard.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"
#include "ui/window_state.h"

static const int kDeviceButtons[] = {IDC_IO_GO,    IDC_CFG_GO,  IDC_INT_TEST, IDC_I2C_GO,
                                     IDC_IDENTITY, IDC_SPI_SET, IDC_SPI_TEST, IDC_CLOSE_DEVICE};

void EnableDeviceButtons(HWND window, BOOL enable)
{
    for (int id : kDeviceButtons)
        EnableWindow(GetDlgItem(window, id), enable);
}

void SetDeviceControls(HWND window, const WCHAR *text, BOOL enableFeatures, BOOL enableOpen)
{
    SetDlgItemTextW(window, IDC_STATUS, text);
    EnableDeviceButtons(window, enableFeatures);
    EnableWindow(GetDlgItem(window, IDC_OPEN_DEVICE), enableOpen);
}

static void ShowVersion(HWND window, int fieldId, ULONG version, const WCHAR *failureText)
{
    WCHAR text[16];
    swprintf(text, ARRAYSIZE(text), L"%lx", version);
    if (!SetDlgItemTextW(window, fieldId, text))
        ShowErrorBox(window, failureText, CAPTION_NOTE);
}

void ShowDllVersion(HWND window)
{
    ShowVersion(window, IDC_DLL_VERSION, QZ573GetVersion(), Text(TEXT_NO_DLL_VERSION));
}

void ShowDriverVersion(HWND window)
{
    ShowVersion(window, IDC_DRIVER_VERSION, QZ573GetDrvVersion(), Text(TEXT_NO_DRIVER_VERSION));
}

void ShowDeviceResources(HWND window)
{
    WCHAR text[16];
    ULONG line = 0;
    if (QZ573mGetIntLine(g_deviceIndex, &line)) {
        swprintf(text, ARRAYSIZE(text), L"%02lX", line);
        SetDlgItemTextW(window, IDC_IRQ_LINE, text);
    } else {
        ShowErrorBox(window, Text(TEXT_NO_INT_LINE), CAPTION_NOTE);
        SetDlgItemTextW(window, IDC_IRQ_LINE, L"");
    }

    // The library writes straight into g_ioBase; on failure it keeps
    // whatever it then holds, and g_ioBaseKnown says it means nothing.
    g_ioBaseKnown = QZ573mGetIoBaseAddr(g_deviceIndex, &g_ioBase) != FALSE;
    if (g_ioBaseKnown) {
        swprintf(text, ARRAYSIZE(text), L"%04lX", g_ioBase);
        SetDlgItemTextW(window, IDC_IO_BASE, text);
    } else {
        ShowErrorBox(window, Text(TEXT_NO_IO_BASE), CAPTION_NOTE);
        SetDlgItemTextW(window, IDC_IO_BASE, L"");
    }
}

void DoOpenDevice(HWND window)
{
    if (g_deviceOpen) {
        ShowPlainBox(window, g_openText.c_str(), CAPTION_INFO);
        return;
    }
    // No selection answers -1, whose low 8 bits give device number 255.
    LRESULT selection = SendDlgItemMessageW(window, IDC_DEVICE_NUMBER, CB_GETCURSEL, 0, 0);
    if (!OpenDeviceChip((UCHAR)selection)) {
        g_openText = Format(Text(TEXT_OPEN_FAILED), (int)g_deviceIndex);
        ShowErrorBox(window, g_openText.c_str(), CAPTION_INFO);
        return;
    }

    ShowDllVersion(window);
    ShowDriverVersion(window);
    ShowDeviceResources(window);
    // Only now: the routine works on g_ioBase, which the line above fetched.
    // Without it no routine is registered: its release of the interrupt
    // would write a port that is not the chip's.
    ArmInterrupts(CurrentChip());

    g_openText = Format(Text(TEXT_DEVICE_OPENED), (int)g_deviceIndex);
    // Open disables itself: the keyboard goes on to the next step, the I/O address.
    HandFocusOn(window, IDC_OPEN_DEVICE, IDC_IO_ADDR);
    SetDeviceControls(window, g_openText.c_str(), TRUE, FALSE);
}

// Ends a secondary dialog that is still up, without its own exit steps.
static void EndSecondaryDialog(HWND dialog)
{
    if (dialog && IsWindow(dialog))
        EndDialog(dialog, 1);
}

void DoCloseDevice(HWND window)
{
    if (!g_deviceOpen) {
        g_statusText = Format(Text(TEXT_NOT_OPEN), (int)g_deviceIndex);
        ShowPlainBox(window, g_statusText.c_str(), CAPTION_INFO);
        return;
    }
    CloseDeviceChip();

    g_statusText = Format(Text(TEXT_DEVICE_CLOSED), (int)g_deviceIndex);
    // Close disables itself: Open, enabled first, takes the keyboard.
    EnableWindow(GetDlgItem(window, IDC_OPEN_DEVICE), TRUE);
    HandFocusOn(window, IDC_CLOSE_DEVICE, IDC_OPEN_DEVICE);
    SetDeviceControls(window, g_statusText.c_str(), FALSE, TRUE);

    EndSecondaryDialog(g_hSpiTestDlg);
    EndSecondaryDialog(g_hIdentityDlg);
}

void DoExit(HWND window)
{
    // The secondary dialogs run in modal loops nested inside the main
    // one: left up, they would keep the program running after its window
    // has gone, and the flash and identity dialogs working on a closed chip.
    EndSecondaryDialog(g_hHelpDlg);
    EndSecondaryDialog(g_hIdentityDlg);
    EndSecondaryDialog(g_hSpiTestDlg);
    CloseDeviceChip();  // whether or not a chip is open; the waiting commands now end
    // A file dialog or a box of a secondary window may be up, its loop
    // nested between this one and the main window's. Every modal loop ends
    // on WM_QUIT and posts it again, so they all end, innermost first.
    PostQuitMessage(EXIT_CODE_NORMAL);
    EndDialog(window, EXIT_CODE_NORMAL);
}
