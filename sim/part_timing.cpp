#include "sim/part_timing.h"

#include <windows.h>

namespace qz573sim {

namespace {
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr nanoseconds kI2cBitTime{10000};   // 100 kHz
constexpr nanoseconds kSpiFastBitTime{32};  // 31.25 MHz
constexpr nanoseconds kSpiSlowBitTime{64};  // 15.625 MHz
constexpr uint32_t kSpiSlowClockBit = 0x1;

// 25VF512 typical figures.
constexpr Duration kByteProgram = microseconds(14);
constexpr Duration kSectorErase = milliseconds(18);
constexpr Duration kChipErase = milliseconds(70);
constexpr uint32_t kSectorSize = 0x1000;
constexpr uint32_t kChipSize = 0x10000;

// Instructions as the library sends them: write enable (1 byte) before
// each byte program (instruction, 3 address bytes, data) and each erase;
// a read is the instruction and 3 address bytes before the data; clearing
// or setting the protection is enable-write-status (1) then write-status (2).
constexpr unsigned kWriteEnableBytes = 1;
constexpr unsigned kByteProgramBytes = kWriteEnableBytes + 5;
constexpr unsigned kReadHeaderBytes = 4;
constexpr unsigned kChipEraseBytes = kWriteEnableBytes + 1;
constexpr unsigned kSectorEraseBytes = kWriteEnableBytes + 4;
constexpr unsigned kStatusWriteBytes = 3;

// Sleeping closer to the deadline than this risks waking after it.
constexpr Duration kSleepMargin = milliseconds(2);
}  // namespace

Duration I2cTime(unsigned bytes) { return kI2cBitTime * 9 * bytes; }

Duration SpiTime(uint32_t spiMode, uint64_t bytes) {
    nanoseconds bit = (spiMode & kSpiSlowClockBit) ? kSpiSlowBitTime : kSpiFastBitTime;
    return bit * 8 * static_cast<int64_t>(bytes);
}

Duration FlashReadTime(uint32_t spiMode, uint32_t length) {
    return SpiTime(spiMode, uint64_t{kReadHeaderBytes} + length);
}

Duration FlashProgramTime(uint32_t spiMode, uint32_t length) {
    return (SpiTime(spiMode, kByteProgramBytes) + kByteProgram) * length;
}

// The whole part at once is a chip erase; a smaller range erases each 4 KiB
// sector it touches.
Duration FlashEraseTime(uint32_t spiMode, uint32_t address, uint32_t length) {
    if (length == 0) return Duration::zero();
    if (address == 0 && length == kChipSize) return SpiTime(spiMode, kChipEraseBytes) + kChipErase;
    uint32_t sectors = (address + length - 1) / kSectorSize - address / kSectorSize + 1;
    return (SpiTime(spiMode, kSectorEraseBytes) + kSectorErase) * sectors;
}

Duration FlashProtectTime(uint32_t spiMode) { return SpiTime(spiMode, kStatusWriteBytes); }

void WaitUntil(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        Duration left = deadline - std::chrono::steady_clock::now();
        if (left <= Duration::zero()) return;
        if (left > kSleepMargin)
            Sleep(static_cast<DWORD>(std::chrono::duration_cast<milliseconds>(left - kSleepMargin).count()));
        else
            SwitchToThread();  // the last stretch: give up the processor, never the deadline
    }
}

}  // namespace qz573sim
