/*
 * Gives each chip its memory and state bytes, and the named objects by which processes agree on
 * them. A ChipStorage starts on buffers of its own; UseFolder then moves each pointer to a mapped
 * view of a file where MapFile succeeds, so code reading through the pointers works the same
 * either way. The local buffers also supply the contents of missing memory files. HeldLocks
 * gathers the mutexes one call needs and gives them back together.
 */
#include "sim/board_storage.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "sim/files.h"

namespace qz573sim {

namespace {
// 64-bit FNV-1a.
uint64_t Hash(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// The view of `path` mapped for writing, the file made first with the
// `size` bytes of `shipped` when missing; null with a note when it cannot
// be used.
uint8_t* MapFile(const std::string& path, const uint8_t* shipped, size_t size, std::vector<std::string>& notes) {
    std::string error;
    if (!CreateWholeFile(path, shipped, size, error)) {
        notes.push_back(error + "; kept in this process only");
        return nullptr;
    }
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        notes.push_back("cannot open " + path + " (Windows error " + std::to_string(GetLastError()) +
                        "); kept in this process only");
        return nullptr;
    }
    LARGE_INTEGER length = {};
    uint8_t* view = nullptr;
    // The size is checked before mapping because callers reach the view as exactly `size` bytes.
    // `length` starts at zero, so the note has a defined number even if the query fails.
    if (!GetFileSizeEx(file, &length) || static_cast<uint64_t>(length.QuadPart) != size) {
        notes.push_back(path + " has " + std::to_string(length.QuadPart) + " bytes, not " + std::to_string(size) +
                        "; refused: kept in this process only, the file is left as it is");
    } else {
        HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
        if (mapping) {
            view = static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, size));
            CloseHandle(mapping);  // the view keeps it
        }
        if (!view)
            notes.push_back("cannot map " + path + " (Windows error " + std::to_string(GetLastError()) +
                            "); kept in this process only");
    }
    CloseHandle(file);
    return view;
}
}  // namespace

std::string FileObjectPrefix(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION identity;
    if (!GetFileInformationByHandle(file, &identity)) return std::string();
    char prefix[48];
    std::snprintf(prefix, sizeof prefix, "QZ573SIM.%08lx.%08lx%08lx",
                  static_cast<unsigned long>(identity.dwVolumeSerialNumber),
                  static_cast<unsigned long>(identity.nFileIndexHigh),
                  static_cast<unsigned long>(identity.nFileIndexLow));
    return prefix;
}

std::string BoardObjectPrefix(const std::string& stateDir, std::vector<std::string>& notes) {
    HANDLE folder = CreateFileA(stateDir.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);  // the flag opens a folder
    std::string prefix = folder != INVALID_HANDLE_VALUE ? FileObjectPrefix(folder) : std::string();
    // Read before CloseHandle, which could overwrite it.
    DWORD error = GetLastError();
    if (folder != INVALID_HANDLE_VALUE) CloseHandle(folder);
    if (!prefix.empty()) return prefix;
    notes.push_back("cannot open the folder " + stateDir + " (Windows error " + std::to_string(error) +
                    "): its locks are named after its path, which other spellings of it do not share");
    char full[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(stateDir.c_str(), sizeof full, full, nullptr);
    std::string path = length > 0 && length < sizeof full ? std::string(full, length) : stateDir;
    // Folds spellings together before hashing: "c:/sim/" and "C:\SIM" both become "C:\SIM", while
    // the length limit below leaves a root such as "C:\" its backslash.
    for (char& c : path) c = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    char hashed[48];
    std::snprintf(hashed, sizeof hashed, "QZ573SIM.%016llx", static_cast<unsigned long long>(Hash(path)));
    return hashed;
}

uint64_t MachineStart() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    uint64_t time = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // GetTickCount64 where the system has it (not XP), else the tick count
    // that wraps after 49 days.
    typedef ULONGLONG(WINAPI * TickCount64)(void);
    // Looked up at run time, since importing it directly would keep the DLL from loading on a
    // system without it.
    static TickCount64 tickCount64 = reinterpret_cast<TickCount64>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
    uint64_t ticks = tickCount64 ? tickCount64() : GetTickCount();
    // A tick is a millisecond, which is 10000 FILETIME units of 100 ns: 5000 ticks take off
    // 50000000 units, or 5 s.
    return time - ticks * 10000;
}

bool SameMachineStart(uint64_t recorded, uint64_t now) {
    constexpr uint64_t kDrift = 10ull * 10000000;  // 10 s in FILETIME units
    // Takes the smaller from the larger, as an unsigned difference below zero would wrap to a huge
    // number. Starts 9 s apart match, 11 s apart do not.
    return recorded > now ? recorded - now <= kDrift : now - recorded <= kDrift;
}

ChipStorage::ChipStorage()
    : state_(&localState_),
      localEeprom_(kEepromSize, 0xFF),
      localFlash_(kFlashSize, 0xFF) {
    // Set here and not in the initializer list: the pointers are declared before the buffers, so
    // the buffers do not exist yet when the pointers' turn comes.
    eeprom_ = localEeprom_.data();
    flash_ = localFlash_.data();
}

// Writes in place, so `eeprom_` stays valid. Three cells leave the other 253 at 0xFF; cells past
// 256 are dropped.
void ChipStorage::ShipEeprom(const std::vector<uint8_t>& cells) {
    std::fill(localEeprom_.begin(), localEeprom_.end(), 0xFF);
    std::copy_n(cells.begin(), std::min(cells.size(), localEeprom_.size()), localEeprom_.begin());
}

void ChipStorage::UseFolder(const std::string& dir, const std::string& objectPrefix, unsigned chip, bool eeprom,
                            bool flash, std::vector<std::string>& notes) {
    std::string name = "chip" + std::to_string(chip);
    std::string prefix = JoinPath(dir, name);
    const std::vector<uint8_t> unpowered(sizeof(ChipState), 0);
    // An existing file must have the size of ChipState too, so changing the struct's size makes
    // MapFile refuse state files made earlier.
    if (uint8_t* view = MapFile(prefix + "-state.bin", unpowered.data(), unpowered.size(), notes)) {
        state_ = reinterpret_cast<ChipState*>(view);
        inUseName_ = objectPrefix + "." + name + ".in-use";
    }
    if (eeprom)
        if (uint8_t* view = MapFile(prefix + "-eeprom.bin", localEeprom_.data(), kEepromSize, notes)) eeprom_ = view;
    if (flash)
        if (uint8_t* view = MapFile(prefix + "-flash.bin", localFlash_.data(), kFlashSize, notes)) flash_ = view;
    static const char* const kPartNames[kPartCount] = {"registers", "eeprom", "spi"};
    for (unsigned part = 0; part < kPartCount; ++part) {
        std::string lockName = objectPrefix + "." + name + "." + kPartNames[part];
        locks_[part] = CreateMutexA(nullptr, FALSE, lockName.c_str());
        if (!locks_[part]) notes.push_back("cannot make the lock " + lockName);
    }
}

bool ChipStorage::MarkInUse(std::vector<std::string>& notes) {
    if (inUseName_.empty()) return false;  // nobody else sees this state
    // Kept open until the process ends.
    HANDLE mark = CreateEventA(nullptr, TRUE, FALSE, inUseName_.c_str());
    if (!mark) {
        notes.push_back("cannot make " + inUseName_ + " (Windows error " + std::to_string(GetLastError()) +
                        "): the chip's state is taken as in use by another program");
        return true;
    }
    // CreateEventA succeeds on an existing event too and only the last error tells, so nothing may
    // be called in between. The event is never signaled here: its existence is the mark, and a
    // second call in this process would find its own.
    return GetLastError() == ERROR_ALREADY_EXISTS;
}

bool HeldLocks::Take(HANDLE lock) {
    if (!lock) return true;
    // Room for every lock a call takes: each part of one chip, or the
    // registers of the chips a port access reaches.
    if (count_ == sizeof held_ / sizeof held_[0]) {
        // No system call failed here, so the error that LockFailure prints is set by hand.
        SetLastError(ERROR_TOO_MANY_POSTS);
        return false;
    }
    DWORD got = WaitForSingleObject(lock, INFINITE);
    // After WAIT_ABANDONED this thread owns the mutex, so it needs a slot and a release like one
    // got normally.
    if (got != WAIT_OBJECT_0 && got != WAIT_ABANDONED) return false;
    held_[count_++] = lock;
    return true;
}

// Has to run straight after the failed Take: another system call in between could change the error
// it prints.
std::string LockFailure(unsigned chip) {
    return "cannot take a lock of chip " + std::to_string(chip) + " (Windows error " +
           std::to_string(GetLastError()) + ")";
}

// A mutex can be released only by the thread that took it. The count ends at zero, so the
// destructor does nothing after an earlier Release.
void HeldLocks::Release() {
    while (count_ > 0) ReleaseMutex(held_[--count_]);
}

}  // namespace qz573sim
