// Keeps a Wine prefix's desktop in use while a test run lasts. Wine starts
// the desktop's process (explorer.exe) for the first program that needs a
// window, ends it about a second after the last such program has gone, and
// the desktop's process keeps the standard error of the program that
// started it open. Had a test program started it, CTest, which reads that
// program's output until it closes, would wait for a process of a busy
// desktop long after the test had ended (till the test's time-out). The
// scripts start this program first, with its output away from CTest's, so
// that it starts the desktop's process and keeps it: no test program does.
// It prints "ready" once the desktop is up, and runs until the prefix's
// wineserver ends it.
#include <windows.h>

#include <stdio.h>

int main()
{
    // A message-only window: the desktop comes up for it, and nothing
    // shows on a virtual desktop's pictures or takes the focus there.
    HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    if (!window || !GetDesktopWindow()) {
        fprintf(stderr, "desktop_holder: no window (error %lu)\n", GetLastError());
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}
