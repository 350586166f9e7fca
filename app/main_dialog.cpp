// MainDlgProc: the main window's start-up and its command dispatch.
#include "app/main_dialog.h"

#include <stdio.h>

#include "app/face_menu.h"
#include "core/interrupt.h"
#include "core/texts.h"
#include "device/device_library.h"
#include "features/eeprom/eeprom.h"
#include "features/flash/flash.h"
#include "features/help/help.h"
#include "features/interrupt/interrupt.h"
#include "features/registers/registers.h"
#include "ui/device_state.h"
#include "ui/dialog_keyboard.h"
#include "ui/hex_field.h"
#include "ui/message_box.h"
#include "ui/resource_ids.h"
#include "ui/window_state.h"
#include "ui/window_text.h"
#include "ui/face_dialog.h"

// The program's icon in the title bar (small) and for Alt+Tab (big): the
// title-bar icon opens the system menu, where the choice of face is. Each
// is loaded at its own size, not shared (a shared icon is the first size
// loaded), and lives as long as the program.
static void ShowProgramIcon(HWND window)
{
    static const struct {
        WPARAM which;
        int width, height;
    } kSizes[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
    for (const auto &size : kSizes) {
        HANDLE icon = LoadImageW(g_hInstance, MAKEINTRESOURCEW(IDI_MAIN), IMAGE_ICON, GetSystemMetrics(size.width),
                                 GetSystemMetrics(size.height), 0);
        SendMessageW(window, WM_SETICON, size.which, (LPARAM)icon);
    }
}

void InitMainDialog(HWND window)
{
    ShowProgramIcon(window);
    static const int defaultRadios[] = {IDC_IO_OFFSET,    IDC_IO_BYTE,     IDC_IO_READ,
                                        IDC_CFG_READ,     IDC_I2C_READ,    IDC_SPI_CLK_HIGH,
                                        IDC_SPI_IO3};
    for (int id : defaultRadios)
        CheckDlgButton(window, id, BST_CHECKED);

    for (int device = 0; device < 16; ++device) {
        char entry[8];
        snprintf(entry, sizeof entry, "%d", device);
        SendDlgItemMessageW(window, IDC_DEVICE_NUMBER, CB_ADDSTRING, 0, (LPARAM)WideFrom936(entry).c_str());
    }
    SendDlgItemMessageW(window, IDC_DEVICE_NUMBER, CB_SETCURSEL, 0, 0);

    InitHexField(window, IDC_IO_ADDR, 4);
    InitHexField(window, IDC_IO_DATA, 8);
    InitHexField(window, IDC_I2C_ADDR, 2);
    InitHexField(window, IDC_I2C_DATA, 2);
    InitHexField(window, IDC_CFG_ADDR, 2);
    InitHexField(window, IDC_CFG_DATA, 2);

    EnableDeviceButtons(g_hMainDlg, FALSE);
}

// The interrupt routine's notification, on the library's thread: the main
// window reads the count when it handles the message.
static void PostCountChanged(void)
{
    // Posting returns at once, so the library's thread does not wait for the window. The message
    // carries no number: if the count goes from 5 to 7 before the first message is handled, both
    // show 7.
    PostMessageA(g_hMainDlg, WM_INT_COUNT, 0, 0);
}

static void ShowInterruptCount(HWND window)
{
    // An int takes at most 11 characters and the terminator, which fits the 16 bytes of
    // g_countText.
    snprintf(g_countText, sizeof g_countText, "%d", (int)InterruptCount());
    SetDlgItemText936(window, IDC_INT_COUNT, g_countText);
}

// Returns FALSE for ids the main window does not handle (IDOK among them).
static BOOL OnCommand(HWND window, int id)
{
    switch (id) {
    // Escape and the window's close box arrive as IDCANCEL, so they leave by the same steps as the
    // Exit button.
    case IDCANCEL:
    case IDC_EXIT:
        DoExit(window);
        return TRUE;
    case IDC_OPEN_DEVICE:
        DoOpenDevice(window);
        return TRUE;
    case IDC_CLOSE_DEVICE:
        DoCloseDevice(window);
        return TRUE;
    // Help works without a chip, hence no guard.
    case IDC_HELP:
        FaceDialogBox(g_hInstance, IDD_HELP, NULL, HelpDlgProc, 0);
        return TRUE;
    case IDC_IO_GO:
        if (RequireOpenChip(window))
            DoIoPortAccess(window);
        return TRUE;
    case IDC_CFG_GO:
        if (RequireOpenChip(window))
            DoConfigAccess(window);
        return TRUE;
    case IDC_I2C_GO:
        if (RequireOpenChip(window))
            DoI2cByteAccess(window);
        return TRUE;
    case IDC_IDENTITY:
        if (RequireOpenChip(window))
            FaceDialogBox(g_hInstance, IDD_IDENTITY, NULL, IdentityDlgProc, 0);
        return TRUE;
    case IDC_SPI_TEST:
        if (RequireOpenChip(window))
            DoSpiTest(window);
        return TRUE;
    case IDC_SPI_SET:
        DoSpiSet(window);  // reads its radio buttons before the guard
        return TRUE;
    case IDC_INT_TEST:
        if (RequireOpenChip(window))
            DoInterruptTest(window);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK MainDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        g_hMainDlg = window;
        SetInterruptNotification(PostCountChanged);
        InitMainDialog(window);
        if (!DeviceLibraryUsable()) {  // before anything else happens
            ShowErrorBox(window, Text(TEXT_NO_LIBRARY), CAPTION_INFO);
            // Ending the dialog during WM_INITDIALOG keeps it from being shown; the code becomes
            // the exit code of the program.
            EndDialog(window, EXIT_CODE_NO_LIBRARY);
            return TRUE;
        }
        SetDlgItemText936(window, IDC_STATUS, Text(TEXT_NO_DEVICE_OPEN));
        AddFaceMenu(window);
        RouteDialogKeys();
        return TRUE;  // the focus goes to the first tab stop, the selector
    case WM_COMMAND:
        return OnCommand(window, LOWORD(wParam));
    case WM_SYSCOMMAND:
        // FALSE leaves the command to the system, so Move, Minimize and Close keep working.
        return OnFaceMenuCommand(window, wParam);
    case WM_DESTROY:
        // This also runs after a start that ended for want of the library, where RouteDialogKeys
        // was not called.
        StopRoutingDialogKeys();
        return FALSE;
    case WM_INT_COUNT:
        ShowInterruptCount(window);
        return TRUE;
    }
    return FALSE;
}
