// The shipped PROBE573.EXE in a process of its own, worked from outside
// through its windows, and the simulator's trace read as it grows.
#ifndef PROBE573_TESTS_SOAK_PROGRAM_H
#define PROBE573_TESTS_SOAK_PROGRAM_H

#include <windows.h>

#include <string>
#include <vector>

#include "soak_model.h"

namespace soak {

class Program {
public:
    ~Program() { Kill(); }
    // Starts `exe` in `folder` and waits for its main window.
    bool Start(const std::string &exe, const std::string &folder);
    // Starts `exe` in `folder` and returns at once.
    bool Launch(const std::string &exe, const std::string &folder);
    bool Running() const;
    // The main window answers a message within 10 s.
    bool Answers() const;
    // Returns once the UI thread has taken everything posted so far: the
    // handler is done or waits in a modal loop. False when it did not answer.
    bool Sync() const;
    // Visible top-level windows of the process.
    std::vector<HWND> Windows() const;
    // The visible dialog (not a box, not a file dialog) with this caption.
    HWND Window(const std::string &captionUtf8) const;
    HWND Box() const;
    // Exit code, or -1 when the process did not end in `ms`.
    long WaitForExit(DWORD ms);
    void Kill();

    HWND main = nullptr;
    DWORD threadId = 0;

private:
    PROCESS_INFORMATION info_ = {};
};

// The calls appended to the trace since the last Take, by thread.
class TraceReader {
public:
    explicit TraceReader(const std::string &path) : path_(path) {}
    void Poll();
    std::vector<Call> ui, irq;

private:
    std::string path_, partial_;
    unsigned long long offset_ = 0;
};

}  // namespace soak

#endif
