// Prints its arguments as a program that takes them as UTF-16 (wmain, as
// qz573 does) receives them, one a line between brackets, in UTF-8 on
// stderr, and exits with their count: what a console program started by
// the tests' harness receives, whatever the system's code page.
#include <windows.h>

#include <stdio.h>

int wmain(int argc, wchar_t **argv)
{
    for (int i = 1; i < argc; ++i) {
        char bytes[1024];
        WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, bytes, sizeof bytes, NULL, NULL);
        fprintf(stderr, "[%s]\n", bytes);
    }
    return argc - 1;
}
