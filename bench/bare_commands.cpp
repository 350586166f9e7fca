// BARECMDS.EXE: the floor of PROBE573's short commands. PROBE573's own
// windows from the same resources, built by the same toolchain with the
// same static runtime and the same import of the device library, whose
// buttons make the library calls PROBE573's make on the board and then show
// the same box (text, caption, kind, owner) or the same window, with a
// procedure that does nothing else: what the board and this platform take
// for the command, and no more. Worked by bench_driver.exe as PROBE573 is.
#include <windows.h>

#include <commdlg.h>
#include <string.h>

#include "bench/library_side.h"
#include "device/qz573dll.h"
#include "ui/resource_ids.h"

static const char kCaption[] = "信息提示";

static HINSTANCE g_instance;

static void ShowBox(HWND owner, const char *text, bool error)
{
    MessageBoxA(owner, text, kCaption, error ? MB_OK | MB_ICONERROR : MB_OK);
}

// 擦除FLASH: protection off, the whole flash erased.
static void Erase(HWND flash)
{
    QZ571mLockFlash(kDevice, 0);
    if (QZ571mEarseFlash(kDevice, 0, kFlashSize))
        ShowBox(flash, "擦除FLASH成功", false);
    else
        ShowBox(flash, "擦除FLASH失败", true);
}

// 写FLASH: the file named in the path field read, programmed in one call,
// read back in 256-byte chunks and compared.
static void Program(HWND flash)
{
    char path[MAX_PATH] = "";
    GetDlgItemTextA(flash, IDC_FLASH_PATH, path, sizeof path);
    static UCHAR image[kFlashSize], chunk[kChunk];
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD size = 0;
    bool ok = file != INVALID_HANDLE_VALUE && ReadFile(file, image, kFlashSize, &size, NULL);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    ok = ok && QZ571mWriteFlash(kDevice, 0, image, size);
    for (DWORD address = 0; ok && address < size; address += kChunk) {
        DWORD length = size - address < kChunk ? size - address : kChunk;
        ok = QZ571mReadFlash(kDevice, address, chunk, kChunk) &&
             memcmp(chunk, image + address, length) == 0;
    }
    ShowBox(flash, ok ? "写FLASH完成" : "写FLASH失败", !ok);
}

// 读FLASH: the save dialog, then 256 reads and the image written in one call.
static void Dump(HWND flash)
{
    char target[2 * MAX_PATH] = "";
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.lpstrFilter = "Images(*.TXT)\0*.TXT; *.DIB\0All Files(*.*)\0*.*\0";
    dialog.lpstrFile = target;
    dialog.nMaxFile = sizeof target;
    dialog.lpstrTitle = "保存文件";
    dialog.Flags = OFN_EXPLORER | OFN_SHOWHELP | OFN_READONLY | OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameA(&dialog))
        return;
    static UCHAR image[kFlashSize];
    bool ok = true;
    for (ULONG address = 0; ok && address < kFlashSize; address += kChunk)
        ok = QZ571mReadFlash(kDevice, address, image + address, kChunk) != FALSE;
    HANDLE file = ok ? CreateFileA(target, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, NULL)
                     : INVALID_HANDLE_VALUE;
    DWORD written = 0;
    ok = file != INVALID_HANDLE_VALUE && WriteFile(file, image, kFlashSize, &written, NULL) &&
         written == kFlashSize;
    if (file != INVALID_HANDLE_VALUE)
        ok = CloseHandle(file) && ok;
    ShowBox(flash, ok ? "读FLASH成功" : "写文件失败", !ok);
}

static INT_PTR CALLBACK FlashDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDCANCEL:
    case IDC_FLASH_EXIT:
        EndDialog(window, 1);
        return TRUE;
    case IDC_FLASH_ERASE:
        Erase(window);
        return TRUE;
    case IDC_FLASH_WRITE:
        Program(window);
        return TRUE;
    case IDC_FLASH_READ:
        Dump(window);
        return TRUE;
    }
    return FALSE;
}

// The identity window with nothing filled in: its procedure only ends it.
static INT_PTR CALLBACK IdentityDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDC_ID_EXIT)) {
        EndDialog(window, 1);
        return TRUE;
    }
    return FALSE;
}

// SPI测试: the identification, then the flash window.
static void SpiTest(HWND main)
{
    UCHAR command[4] = {0x90, 0x00, 0x00, 0x00}, answer[4] = {0, 0, 0, 0};
    ULONG length = sizeof answer;
    QZ573StreamSPI(kDevice, sizeof command, command, &length, answer);
    if (answer[0] != 0xBF || answer[1] != 0x48 || answer[2] != 0xBF || answer[3] != 0x48) {
        ShowBox(main, "FLASH已经损坏,或者没有连接", false);
        return;
    }
    DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_SPI_TEST), NULL, FlashDlgProc, 0);
}

// 在线烧写: the image's 32 reads, then the identity window.
static void OpenIdentity(void)
{
    UCHAR image[32];
    for (UCHAR cell = 0; cell < sizeof image; ++cell)
        if (!QZ573mReadI2C(kDevice, kEepromAddress, cell, &image[cell]))
            break;
    DialogBoxParamA(g_instance, MAKEINTRESOURCEA(IDD_IDENTITY), NULL, IdentityDlgProc, 0);
}

static INT_PTR CALLBACK MainDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_OPEN_DEVICE:
        if (QZ573mOpenDevice(kDevice, QZ573_INT_LEVEL, QZ573_INT_ENABLE, QZ573_INT_ACTIVE_LOW) !=
            INVALID_HANDLE_VALUE)
            SetDlgItemTextA(window, IDC_STATUS, "设备0已经打开");
        return TRUE;
    case IDC_SPI_TEST:
        SpiTest(window);
        return TRUE;
    case IDC_IDENTITY:
        OpenIdentity();
        return TRUE;
    case IDCANCEL:
    case IDC_EXIT:
        QZ573mCloseDevice(kDevice);
        EndDialog(window, 1);
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    g_instance = instance;
    return (int)DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), NULL, MainDlgProc, 0);
}
