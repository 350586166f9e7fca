// Through the UI: PROBE573.EXE (or its floor, BARECMDS.EXE) in a process
// of its own on the simulated board, worked from outside as a user works
// it, each command timed from the click that starts it to what the user
// waits for.
#ifndef PROBE573_BENCH_UI_SIDE_H
#define PROBE573_BENCH_UI_SIDE_H

#include <windows.h>

#include <string>

#include "bench/child_process.h"

struct ProbeSession {
    std::string exe;  // "PROBE573.EXE"
    bool fillsFields = true;  // false for the floor, whose windows stay empty
    ChildProcess child;
    DWORD uiThread = 0;
    HWND main = nullptr;
    HWND flash = nullptr;     // the flash dialog while it is open
    HWND identity = nullptr;  // the identity dialog while it is open
};

// Starts the program `exe`, opens chip 0. False after a line on stderr.
bool StartProbe(ProbeSession *session, const std::string &binDir, const std::string &workDir,
                const char *exe = "PROBE573.EXE");
// SPI测试: identifies the flash and opens the flash dialog; 退出 closes it.
bool OpenFlashDialog(ProbeSession *session);
bool CloseFlashDialog(ProbeSession *session);
// 退出程序; false unless the program ended with 1.
bool EndProbe(ProbeSession *session);

// Each gives the time in microseconds, or a negative value after a line on
// stderr. The box that ends a command is checked and answered.
// 擦除FLASH, to "擦除FLASH成功".
double UiErase(ProbeSession *session);
// 写FLASH with `imagePath` in the path field, to "写FLASH完成".
double UiProgram(ProbeSession *session, const std::string &imagePath);
// 读FLASH: the save dialog is answered with `targetPath` (which must not
// exist) and timed from its OK button to "读FLASH成功".
double UiDump(ProbeSession *session, const std::string &targetPath);
// 在线烧写, to the identity dialog on screen with the image read; then 退出.
double UiOpenIdentity(ProbeSession *session);
// SPI测试, to the flash dialog on screen; then 退出.
double UiSpiTest(ProbeSession *session);
// 在线烧写 opened and left open for the burns; 退出 closes it.
bool OpenIdentityDialog(ProbeSession *session);
bool CloseIdentityDialog(ProbeSession *session);
// 烧写EEPROM with the fields as opened, to "写EEPROM完成".
double UiBurn(ProbeSession *session);

#endif
