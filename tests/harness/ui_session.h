// Drives the program's real dialogs, from the real resources, as a user
// works them: the dialog runs on a UI thread of its own while the test
// thread types, clicks, reads fields and answers message boxes.
#ifndef PROBE573_TESTS_UI_SESSION_H
#define PROBE573_TESTS_UI_SESSION_H

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "face_text.h"
#include "test_board.h"
#include "win_text.h"

namespace probe_test {

class UiSession {
public:
    // Runs IDD_MAIN with MainDlgProc, as WinMain does, on the UI thread and
    // waits until the window is visible or the dialog has already ended.
    void StartMain();
    HWND Main() const { return main_; }
    DWORD ThreadId() const { return threadId_; }

    bool Ended() const;
    // Waits for the main dialog to end and returns its result (-1: still running).
    INT_PTR WaitForEnd(DWORD ms = 10000);
    // Answers leftover boxes, ends every dialog and reports what was left open.
    void Stop();

    // Returns once the UI thread has handled everything posted so far: the
    // handler is done, or it waits in a modal loop (a box, a dialog).
    void Sync();

    // Runs `work` on the UI thread, between two messages, and returns after it.
    void RunOnUiThread(const std::function<void()> &work);

    // Input, each followed by Sync().
    void Click(HWND dialog, int id);    // BM_CLICK, as a mouse click
    void Command(HWND dialog, int id);  // WM_COMMAND as the control sends it (works when disabled)
    void Type(HWND dialog, int id, const std::string &characters);  // one WM_CHAR per byte
    void Paste(HWND dialog, int id, const std::string &utf8);       // text set past the filter
    void SetCheck(HWND dialog, int id, bool checked);  // BM_SETCHECK: the group is not touched
    void SelectDevice(int index);                      // CB_SETCURSEL on the selector (-1: none)

    std::string Text(HWND dialog, int id) const;  // UTF-8
    bool Enabled(HWND dialog, int id) const;
    bool Checked(HWND dialog, int id) const;

    // The visible message boxes of the UI thread.
    std::vector<HWND> Boxes() const;
    // Waits for a message box, reads it, presses OK and syncs. A missing box
    // fails the test (the returned info is then empty).
    MessageBoxInfo ExpectBox(DWORD ms = 10000);
    // Fails the test when a message box is up.
    void ExpectNoBox();

    // Waits until `dialog` names a visible window (a secondary dialog that
    // stores its handle in a global), and returns it (null on time-out).
    HWND WaitForDialog(const HWND &dialog, DWORD ms = 10000);
    static bool WaitFor(const std::function<bool()> &condition, DWORD ms = 10000);

private:
    HWND main_ = nullptr;
    DWORD threadId_ = 0;
    HANDLE thread_ = nullptr;
};

// A fresh main window on a board of the test's own.
class MainWindowTest : public ::testing::Test {
protected:
    // Writes the board file (see UseBoard) and starts the main window.
    void Start(const std::string &boardIni = "");
    // Selects `device` and presses Open; expects no message box.
    void Open(int device = 0);
    void TearDown() override;

    UiSession ui;
    HWND main = nullptr;
};

// Expected outcome of a command that shows a box.
struct ExpectedBox {
    const char *text;     // UTF-8 (u8"...")
    const char *caption;  // UTF-8
    MessageBoxInfo::Icon icon;
};
// Compares a box with what was expected, owner included; in the English
// face its text and caption hold no CJK character.
void CheckBox(const MessageBoxInfo &box, const ExpectedBox &expected, HWND owner);

// The caption texts in the face here, for checks.
#define U8_CAPTION_INFO InFace(u8"信息提示", "PROBE573")
#define U8_CAPTION_NOTE InFace(u8"提示", "PROBE573")

}  // namespace probe_test

#endif
