// Prints its arguments as the C runtime hands them to main, one a line
// between brackets, and exits with their count: what a console program
// started by the tests' harness receives.
#include <stdio.h>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        printf("[%s]\n", argv[i]);
    return argc - 1;
}
