/*
 * Formats library calls as text and appends them to the trace file. CallLine joins argument texts
 * such as those of Bytes and Out; Call and Note both end in Append, the one place that writes the
 * file. While no file is open, Call drops its line and Note reaches stderr only.
 */
#include "sim/trace.h"

#include <cstdio>

#include "sim/text_util.h"

namespace qz573sim {

const char* const kNoOut = "out=-";

std::string Bytes(const void* data, size_t length) {
    // Past 16 bytes only the length is told and `data` is not read.
    if (length > 16) return "buf[" + std::to_string(length) + "]";
    const unsigned char* p = static_cast<const unsigned char*>(data);
    std::string text = "[";
    for (size_t i = 0; i < length; ++i) {
        // Holds the longest piece exactly: a space, two digits and the terminating zero.
        char pair[4];
        std::snprintf(pair, sizeof pair, i ? " %02x" : "%02x", p[i]);
        text += pair;
    }
    return text + "]";
}

std::string Out(const std::string& value) {
    return "out=" + value;
}

// With name "F", arguments "0x0" and "out=0x5" and result 1 the line is "F(0x0, out=0x5) = 0x1".
std::string CallLine(const char* name, std::initializer_list<std::string> args, unsigned long result) {
    std::string line = name;
    line += '(';
    bool first = true;
    for (const std::string& a : args) {
        if (!first) line += ", ";
        line += a;
        first = false;
    }
    return line + ") = " + Hex(result);
}

void TraceWriter::Open(const std::string& path) {
    if (path.empty()) return;
    // Append-only access: every line lands at the end, also when several
    // processes share one trace file.
    file_ = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE)
        Note("cannot open the trace file " + path + " (Windows error " + std::to_string(GetLastError()) + ")");
}

void TraceWriter::Call(const std::string& line, bool onInterruptThread) {
    if (file_ == INVALID_HANDLE_VALUE) return;
    Append(onInterruptThread ? "irq: " + line : line);
}

void TraceWriter::Note(const std::string& text) {
    std::string line = "QZ573SIM: " + text + "\n";
    DWORD written;
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err && err != INVALID_HANDLE_VALUE) WriteFile(err, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    if (file_ != INVALID_HANDLE_VALUE) Append("# " + text);
}

void TraceWriter::Append(const std::string& line) {
    // The mutex orders this process's threads only. The newline joins the text before the write,
    // so a line goes out in one piece beside those of other processes.
    std::lock_guard<std::mutex> hold(mutex_);
    std::string text = line + "\n";
    DWORD written;
    // Unbuffered: the line is in the file, for any reader, once this returns.
    WriteFile(file_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace qz573sim
