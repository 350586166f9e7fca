// The program's texts are code page 936 bytes (its literals and what it
// composes from them), while every window and console shows UTF-16. These
// convert between the two with code page 936 itself, never the system's
// ANSI code page, so that a text reads the same on every Windows.
#ifndef PROBE573_CORE_TEXT_936_H
#define PROBE573_CORE_TEXT_936_H

#include <windows.h>

#include <string>

#define CP_PROGRAM 936

// `length` bytes of `text` (-1: up to its zero) as UTF-16.
std::wstring WideFrom936(const char *text, int length = -1);
// `length` UTF-16 units of `wide` (-1: up to its zero) as code page 936
// bytes; a character code page 936 lacks becomes '?'.
std::string Text936FromWide(const WCHAR *wide, int length = -1);
// How long a name counts in the limits kept in code page 936 bytes: its
// bytes in code page 936, or its UTF-16 length for a name that code page
// 936 cannot write.
size_t Length936(const WCHAR *wide);

#endif
