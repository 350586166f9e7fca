// Prints its arguments as a program that takes them as UTF-16 (wmain, as
// qz573 does) receives them, one a line between brackets, in code page 936
// as qz573 writes to a pipe, and exits with their count: what a console
// program started by the tests' harness receives.
#include <windows.h>

#include <stdio.h>

int wmain(int argc, wchar_t **argv)
{
    for (int i = 1; i < argc; ++i) {
        char bytes[1024];
        WideCharToMultiByte(936, 0, argv[i], -1, bytes, sizeof bytes, NULL, NULL);
        printf("[%s]\n", bytes);
    }
    return argc - 1;
}
