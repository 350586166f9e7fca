// The call trace: one line per library call, appended and flushed as the
// call returns. Notes of the simulator itself (a refused state file, a bad
// board-file line) go to stderr and into the trace as lines starting "# ".
#ifndef QZ573SIM_TRACE_H
#define QZ573SIM_TRACE_H

#include <windows.h>

#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>

namespace qz573sim {

// Argument texts of the trace format.
std::string Bytes(const void* data, size_t length);  // "[aa bb]" up to 16 bytes, else "buf[N]"
std::string Out(const std::string& value);            // "out=VALUE"
extern const char* const kNoOut;                      // "out=-"

// "NAME(a, b) = RESULT"
std::string CallLine(const char* name, std::initializer_list<std::string> args, unsigned long result);

class TraceWriter {
public:
    // An empty path: calls are not traced, notes go to stderr only.
    void Open(const std::string& path);
    void Call(const std::string& line, bool onInterruptThread);
    void Note(const std::string& text);

private:
    void Append(const std::string& line);

    std::mutex mutex_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace qz573sim

#endif
