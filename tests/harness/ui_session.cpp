/*
 * Runs the main dialog on a thread of its own and lets the test thread drive it through window
 * messages. StartMain creates the thread and waits for the window; input methods then act on a
 * control and call Sync, which posts a numbered marker and waits until SyncHook has seen it.
 * RunOnUiThread sends a function through the same hook. The two threads share the file's globals,
 * so a process has one session, and Stop has to close whatever is still open at the end.
 */
#include "ui_session.h"

#include "app/main_dialog.h"
#include "ui/window_state.h"
#include "ui/resource_ids.h"
#include "ui/face_dialog.h"

namespace probe_test {

// The sync marker is a thread message; a WH_GETMESSAGE hook on the UI
// thread sees it taken from the queue by whichever loop is running there.
static UINT g_syncMessage;
static UINT g_runMessage;
// g_syncSent is the last ticket handed out by Sync, g_syncSeen the last one the UI thread took
// from its queue.
static volatile LONG g_syncSent;
static volatile LONG g_syncSeen;
// StartMain waits on this once, to learn that the queue and the hook exist. Later waits poll
// g_syncSeen instead.
static HANDLE g_syncEvent;
static HHOOK g_hook;
static volatile INT_PTR g_dialogResult = -1;
static volatile LONG g_dialogEnded;

static LRESULT CALLBACK SyncHook(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG *msg = (const MSG *)lParam;
    // PM_REMOVE skips messages that are merely peeked at, which would be counted early. A thread
    // message has no window, so DispatchMessage would deliver it nowhere; the hook is what catches
    // it, in modal loops too.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->hwnd == nullptr &&
        msg->message == g_syncMessage) {
        InterlockedExchange(&g_syncSeen, (LONG)msg->wParam);
        SetEvent(g_syncEvent);
    }
    // wParam points at the caller's own function object, which must still exist when the message
    // is taken.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->hwnd == nullptr &&
        msg->message == g_runMessage)
        (*(const std::function<void()> *)msg->wParam)();
    return CallNextHookEx(g_hook, code, wParam, lParam);
}

static DWORD WINAPI UiThread(LPVOID)
{
    // Make the queue before anyone posts to it, then signal.
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    // Installed before the event is set, so that no marker can pass unseen.
    g_hook = SetWindowsHookExA(WH_GETMESSAGE, SyncHook, nullptr, GetCurrentThreadId());
    SetEvent(g_syncEvent);
    INT_PTR result =
        FaceDialogBox(g_hInstance, IDD_MAIN, nullptr, MainDlgProc, 0);
    // The result is stored before the flag, because WaitForEnd reads it once the flag is up.
    g_dialogResult = result;
    InterlockedExchange(&g_dialogEnded, 1);
    return 0;
}

void UiSession::StartMain()
{
    // The program's globals start as at launch only in a fresh process.
    static bool started;
    ASSERT_FALSE(started) << "one main window per process: run one test per process (ctest does)";
    started = true;
    g_hInstance = GetModuleHandleA(nullptr);
    // The message numbers and the event must exist before the thread starts, since the hook and
    // UiThread use them. Registered numbers do not clash with the program's own messages.
    g_syncMessage = RegisterWindowMessageA("PROBE573 test sync");
    g_runMessage = RegisterWindowMessageA("PROBE573 test run");
    g_syncEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, UiThread, nullptr, 0, &threadId_);
    WaitForSingleObject(g_syncEvent, 10000);
    // A dialog that ends during start-up also stops the wait, so a test can check for that with
    // Ended or WaitForEnd.
    bool up = WaitFor([&] {
        return g_dialogEnded || (g_hMainDlg && IsWindowVisible(g_hMainDlg));
    });
    ASSERT_TRUE(up) << "the main window did not come up";
    main_ = g_hMainDlg;
    if (!g_dialogEnded)
        Sync();
}

bool UiSession::Ended() const { return g_dialogEnded != 0; }

INT_PTR UiSession::WaitForEnd(DWORD ms)
{
    if (!WaitFor([] { return g_dialogEnded != 0; }, ms))
        return -1;
    // The flag is set just before the thread returns, so this wait is normally short; at worst the
    // call takes twice ms.
    WaitForSingleObject(thread_, ms);
    return g_dialogResult;
}

void UiSession::Stop()
{
    if (!thread_)
        return;
    // Closing one window may bring up another, so this goes round again, up to 50 times 200 ms,
    // about 10 s.
    for (int round = 0; round < 50 && !Ended(); ++round) {
        for (HWND window : ThreadWindows(threadId_)) {
            if (!IsWindowVisible(window))
                continue;
            // Message boxes have the class #32770 too, so they must be told apart before the
            // general dialog case.
            if (IsMessageBox(window)) {
                MessageBoxInfo box = ReadMessageBox(window);
                ADD_FAILURE() << "a message box was left open: \"" << box.text << "\" ("
                              << box.caption << ")";
                PressOk(window);
            } else if (ClassName(window) == "#32770") {
                PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
            }
        }
        WaitFor([] { return g_dialogEnded != 0; }, 200);
    }
    WaitForSingleObject(thread_, 5000);
    CloseHandle(thread_);
    thread_ = nullptr;
}

void UiSession::Sync()
{
    if (Ended())
        return;
    // Posted messages are taken in order, so once ticket 3 is seen, all that was posted before it
    // has been taken as well. Paints and timers come after posted messages and may still be
    // pending.
    LONG ticket = InterlockedIncrement(&g_syncSent);
    PostThreadMessageA(threadId_, g_syncMessage, (WPARAM)ticket, 0);
    bool seen = WaitFor([&] { return g_syncSeen >= ticket || Ended(); }, 30000);
    if (!seen)
        ADD_FAILURE() << "the UI thread did not answer within 30 s";
}

// If the dialog has already ended, Sync returns at once and the work is not waited for.
void UiSession::RunOnUiThread(const std::function<void()> &work)
{
    PostThreadMessageA(threadId_, g_runMessage, (WPARAM)&work, 0);
    Sync();  // the work is done before the sync marker is taken
}

void UiSession::Click(HWND dialog, int id)
{
    // Posted, not sent: a handler that opens a message box would hold a sent message until the box
    // is answered, and the test thread could never answer it.
    PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
    Sync();
}

void UiSession::Command(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
    Sync();
}

void UiSession::Type(HWND dialog, int id, const std::string &characters)
{
    HWND field = GetDlgItem(dialog, id);
    // The unsigned type keeps bytes above 0x7F from being sign-extended: 0xC4 arrives as 0xC4.
    for (unsigned char c : characters)
        PostMessageA(field, WM_CHAR, c, 1);
    Sync();
}

void UiSession::Paste(HWND dialog, int id, const std::string &utf8)
{
    SetWindowTextW(GetDlgItem(dialog, id), WideFromUtf8(utf8).c_str());
    Sync();
}

void UiSession::SetCheck(HWND dialog, int id, bool checked)
{
    // BM_SETCHECK sends the dialog no BN_CLICKED, so its click handler does not run.
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    Sync();
}

void UiSession::SelectDevice(int index)
{
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the dialog is not told of the new selection.
    SendDlgItemMessageA(main_, IDC_DEVICE_NUMBER, CB_SETCURSEL, (WPARAM)index, 0);
    Sync();
}

std::string UiSession::Text(HWND dialog, int id) const { return ItemTextUtf8(dialog, id); }

bool UiSession::Enabled(HWND dialog, int id) const
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

bool UiSession::Checked(HWND dialog, int id) const
{
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::vector<HWND> UiSession::Boxes() const
{
    std::vector<HWND> boxes;
    for (HWND window : ThreadWindows(threadId_))
        if (IsWindowVisible(window) && IsMessageBox(window))
            boxes.push_back(window);
    return boxes;
}

MessageBoxInfo UiSession::ExpectBox(DWORD ms)
{
    std::vector<HWND> boxes;
    // The condition also fills boxes, so the list that ended the wait is the one read below.
    if (!WaitFor([&] { return !(boxes = Boxes()).empty(); }, ms)) {
        ADD_FAILURE() << "expected a message box, none came";
        return {};
    }
    MessageBoxInfo box = ReadMessageBox(boxes.front());
    PressOk(box.window);
    // Syncing only after the box is gone lets the code that showed it run on to its next wait.
    WaitFor([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); }, ms);
    Sync();
    return box;
}

void UiSession::ExpectNoBox()
{
    for (HWND window : Boxes()) {
        MessageBoxInfo box = ReadMessageBox(window);
        ADD_FAILURE() << "unexpected message box: \"" << box.text << "\" (" << box.caption << ")";
    }
}

HWND UiSession::WaitForDialog(const HWND &dialog, DWORD ms)
{
    HWND found = nullptr;
    WaitFor([&] {
        // The UI thread writes this global, so it is taken by reference and read afresh on each
        // poll. IsWindow rejects a handle left over from a closed dialog.
        HWND window = *(const volatile HWND *)&dialog;
        if (window && IsWindow(window) && IsWindowVisible(window))
            found = window;
        return found != nullptr;
    }, ms);
    if (found)
        Sync();
    return found;
}

bool UiSession::WaitFor(const std::function<bool()> &condition, DWORD ms)
{
    return WaitUntil(condition, ms);
}

void MainWindowTest::Start(const std::string &boardIni)
{
    UseBoard(boardIni);
    ui.StartMain();
    main = ui.Main();
}

void MainWindowTest::Open(int device)
{
    ui.SelectDevice(device);
    ui.Click(main, IDC_OPEN_DEVICE);
    ui.ExpectNoBox();
    // The Open button going grey is the sign that the device opened.
    ASSERT_FALSE(ui.Enabled(main, IDC_OPEN_DEVICE)) << "device " << device << " did not open";
}

void MainWindowTest::TearDown() { ui.Stop(); }

static const char *IconName(MessageBoxInfo::Icon icon)
{
    switch (icon) {
    case MessageBoxInfo::kNone: return "none";
    case MessageBoxInfo::kError: return "error";
    default: return "other";
    }
}

void CheckBox(const MessageBoxInfo &box, const ExpectedBox &expected, HWND owner)
{
    // EXPECT rather than ASSERT, so one run reports all differences of a box.
    EXPECT_EQ(box.text, expected.text);
    EXPECT_EQ(box.caption, expected.caption) << "box \"" << box.text << "\"";
    EXPECT_STREQ(IconName(box.icon), IconName(expected.icon)) << "box \"" << box.text << "\"";
    EXPECT_EQ(box.owner, owner) << "box \"" << box.text << "\"";
    if (EnglishFace()) {
        EXPECT_EQ(FirstCjk(box.text), "") << "box \"" << box.text << "\" in the English face";
        EXPECT_EQ(FirstCjk(box.caption), "") << "caption \"" << box.caption << "\" in the English face";
    }
}

}  // namespace probe_test
