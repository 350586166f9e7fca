/*
 * Plays the flash chip over bytes bound from outside: Read, Program and Erase act on whole ranges,
 * while Transfer walks one raw SPI transaction byte by byte and answers reads, status and id
 * without changing anything.
 */
#include "sim/flash_25vf512.h"

#include <cstring>

namespace qz573sim {

void Flash25VF512::Read(uint32_t address, uint8_t* buffer, uint32_t length) const {
    std::memcpy(buffer, bytes_ + address, length);
}

void Flash25VF512::Program(uint32_t address, const uint8_t* data, uint32_t length) {
    // ANDing leaves a 0 bit at 0: 0xF0 programmed with 0x3C becomes 0x30.
    for (uint32_t i = 0; i < length; ++i) bytes_[address + i] &= data[i];
}

void Flash25VF512::Erase(uint32_t address, uint32_t length) {
    std::memset(bytes_ + address, 0xFF, length);
}

namespace {
enum : uint8_t {
    kRead = 0x03,
    kHighSpeedRead = 0x0B,
    kReadStatus = 0x05,
    kReadId = 0x90,
    kReadIdAlt = 0xAB,
};
}  // namespace

void Flash25VF512::Transfer(const uint8_t* written, size_t writeLength, uint8_t* read, size_t readLength,
                            const std::vector<uint8_t>& id) const {
    uint8_t opcode = 0;
    uint32_t address = 0;
    size_t total = writeLength + readLength;
    for (size_t i = 0; i < total; ++i) {
        uint8_t in = i < writeLength ? written[i] : 0x00;
        uint8_t out = 0xFF;  // nothing driven: the line idles high
        if (i == 0) {
            opcode = in;
        } else if (opcode == kReadStatus) {
            out = Status();
        } else if (opcode == kRead || opcode == kHighSpeedRead || opcode == kReadId ||
                   opcode == kReadIdAlt) {
            size_t dataStart = opcode == kHighSpeedRead ? 5 : 4;  // fast read has a dummy byte
            if (i <= 3) {
                address = (address << 8) | in;
            } else if (i >= dataStart) {
                size_t k = i - dataStart;
                // The modulo wraps a read past the top, so 0xFFFF + 1 gives cell 0. For an id the
                // lowest address bit picks the starting byte; id must not be empty, as its size is
                // the divisor.
                if (opcode == kRead || opcode == kHighSpeedRead)
                    out = bytes_[(address + k) % kSize];
                else
                    out = id[((address & 1) + k) % id.size()];
            }
        }
        // Output during the written bytes is dropped: after a 4-byte read header, read[0] gets i =
        // 4.
        if (i >= writeLength) read[i - writeLength] = out;
    }
}

}  // namespace qz573sim
