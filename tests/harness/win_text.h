// Reading what a window shows, as UTF-8 read through the wide functions, so
// a check sees the text exactly as the user sees it (and prints legibly).
#ifndef PROBE573_TESTS_WIN_TEXT_H
#define PROBE573_TESTS_WIN_TEXT_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace probe_test {

std::string Utf8FromWide(const std::wstring &wide);
std::wstring WideFromUtf8(const std::string &utf8);
// Code page 936 bytes (what qz573 writes to a redirected stream), shown as UTF-8.
std::string Utf8FromGbk(const std::string &gbk);
std::wstring WideFromGbk(const std::string &gbk);
// UTF-8 as code page 936 bytes ('?' for a character code page 936 lacks).
std::string GbkFromUtf8(const std::string &utf8);

std::string WindowTextUtf8(HWND window);
std::string ItemTextUtf8(HWND dialog, int id);
// The raw bytes an ANSI reader gets (GetWindowTextA, code page 936).
std::string WindowTextAnsi(HWND window);
std::string ClassName(HWND window);

// The top-level windows of a thread, visible or not.
std::vector<HWND> ThreadWindows(DWORD threadId);
// The visible top-level windows of a process.
std::vector<HWND> ProcessWindows(DWORD processId);
// Polls `condition` every few milliseconds; false when `ms` passed first.
bool WaitUntil(const std::function<bool()> &condition, DWORD ms);

// A message box as the user sees it.
struct MessageBoxInfo {
    HWND window = nullptr;
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    enum Icon { kNone, kError, kOther } icon = kNone;
    HWND owner = nullptr;
};

bool IsMessageBox(HWND window);
MessageBoxInfo ReadMessageBox(HWND box);
// Clicks the box's OK button (id 1).
void PressOk(HWND box);

}  // namespace probe_test

#endif
