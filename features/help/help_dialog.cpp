// HelpDlgProc: the help window. It has no owner, so the main window stays
// usable; IDC_HELP is disabled meanwhile so only one help window exists.
#include "features/help/help.h"
#include "ui/dialog_keyboard.h"
#include "ui/resource_ids.h"
#include "ui/window_state.h"
#include "ui/window_text.h"

// The help text: what the tool does and how the board is wired for the
// interrupt test, 23 lines joined by CR LF, each but the last ending in a
// space. Kept in one constant so the dialog shows it exactly as written.
static const char HELP_TEXT[] =
    "1-支持多个设备 \r\n"
    "  通过设备号选择操作哪个设备 \r\n"
    "  0为第一个设备(靠CPU最近的设备) \r\n"
    "  1为第二个设备 \r\n"
    "  ... \r\n"
    "  n为第n-1个设备 \r\n"
    "2-I/O读写 \r\n"
    "  支持以字节/字/双字模式对I/O端口访问,默认为字节方式访问 \r\n"
    "  支持直接地址/偏移地址访问I/O端口 \r\n"
    "      直接地址可以访问其他设备的I/O空间 \r\n"
    "      偏移地址只能访问QZ573的I/O空间 \r\n"
    "  支持读/写访问 \r\n"
    "3-配置空间读写 \r\n"
    "  支持字节读/写访问,详细说明请查阅QZ573芯片手册 \r\n"
    "4-EEPROM读写 \r\n"
    "  QZ573支持I2C接口与外设通讯,QZ573评估板演示操作24C02,支持读/写EEPROM \r\n"
    "5-SPI接口FLASH操作 \r\n"
    "  QZ573支持SPI接口与外设通讯,QZ573评估板演示操作25VF512,支持读/编程/擦除FLASH \r\n"
    "6-中断测试 \r\n"
    "  电平/边沿中断类型可选(在打开设备时设置) \r\n"
    "  该程序通过输出引脚GP0来控制INT#触发中断,在测试时请把INT#与A15短接 \r\n"
    "  该程序使用低电平有效的电平触发方式,如采用其他方式请在打开设备时设置 \r\n"
    "  该程序通过\"测试中断\"按键来控制GP0产生一个下降沿脉冲信号和一个上升沿脉冲信号从而触发中断";


static void EnableHelpButton(BOOL enable)
{
    EnableWindow(GetDlgItem(g_hMainDlg, IDC_HELP), enable);
}

INT_PTR CALLBACK HelpDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        g_hHelpDlg = window;
        // The pressed button goes grey: the main window's focus moves to its
        // first tab stop (the buttons beside Help may be disabled, or leave).
        HandFocusOn(g_hMainDlg, IDC_HELP, IDC_DEVICE_NUMBER);
        EnableHelpButton(FALSE);
        SetDlgItemText936(window, IDC_HELP_TEXT, HELP_TEXT);
        // No window keeps the focus and FALSE asks the dialog manager for
        // none, so the text does not come up selected.
        SetFocus(NULL);
        return FALSE;
    case WM_SETFOCUS:
        // Activation hands the focus to the dialog itself, and the dialog
        // manager would pass it on to the text with all of it selected.
        // Keeping it here leaves nothing selected while Escape still
        // reaches the dialog; a click or Tab still moves it into the text.
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDCANCEL:  // Escape and the close box; the dialog has no button
            EnableHelpButton(TRUE);
            EndDialog(window, 1);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
