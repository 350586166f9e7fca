// The test programs' main: GoogleTest's, and an end that waits for every
// thread of the process to have started before the process ends.
//
// GoogleTest starts a thread of its own for each thread that first uses
// one of its thread-local values (SCOPED_TRACE, a failure, a reporter
// caught by EXPECT_NONFATAL_FAILURE): it waits for that thread's end. A
// test that passes within a millisecond of its first SCOPED_TRACE ends
// the process while that thread is still being set up, and Wine (8.0)
// then crashes the whole process with SIGSEGV, after the test's output
// said PASSED (a thread killed while it waits, suspended, to be resumed
// at its start). A thread has started once it has been told of its
// attach; until every thread of the process has been, the end waits.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

namespace {

volatile LONG g_threadsAttached;  // the threads but the first one that have started and not yet ended

void NTAPI CountThreads(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_THREAD_ATTACH)
        InterlockedIncrement(&g_threadsAttached);
    else if (reason == DLL_THREAD_DETACH)
        InterlockedDecrement(&g_threadsAttached);
}

// The loader calls the callbacks of this section for every thread.
extern "C" __attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK g_countThreads = CountThreads;

LONG ThreadsOfThisProcess()
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return -1;
    LONG threads = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        threads += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snapshot);
    return threads;
}

// Waits until every thread but this one has started (or ended). A thread
// that never starts would hold the end up: after 10 s the process ends
// all the same.
void WaitForStartingThreads()
{
    for (int i = 0; i < 10000; ++i, Sleep(1)) {
        LONG threads = ThreadsOfThisProcess();
        if (threads < 0 || threads - 1 <= g_threadsAttached)
            return;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // Also at an exit() of a test (a child process in a role of its own).
    atexit(WaitForStartingThreads);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
