// The board's 25VF512 SPI flash: 64 KiB, 0xFF when erased, programming
// only clears bits, block protection set at power-up. The bytes and the
// protection are the board's (ChipStorage), seen here.
#ifndef QZ573SIM_FLASH_25VF512_H
#define QZ573SIM_FLASH_25VF512_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qz573sim {

class Flash25VF512 {
public:
    static constexpr uint32_t kSize = 0x10000;

    void Bind(uint8_t* bytes, uint32_t* protection) {
        bytes_ = bytes;
        protected_ = protection;
    }

    static bool InRange(uint32_t address, uint32_t length) {
        return static_cast<uint64_t>(address) + length <= kSize;
    }
    // Ranges are checked by the caller with InRange.
    void Read(uint32_t address, uint8_t* buffer, uint32_t length) const;
    void Program(uint32_t address, const uint8_t* data, uint32_t length);
    void Erase(uint32_t address, uint32_t length);

    bool Protected() const { return *protected_ != 0; }
    void SetProtected(bool on) { *protected_ = on; }
    // Status register: BUSY and WEL clear, BP0 and BP1 set while protected.
    uint8_t Status() const { return Protected() ? 0x0C : 0x00; }

    // One SPI transaction (chip select held for its length): the `written`
    // bytes are clocked in first, then `readLength` more bytes while the
    // master sends 0x00; `read` receives what the flash drives during
    // those. `id` is what read-id answers with, repeated.
    void Transfer(const uint8_t* written, size_t writeLength, uint8_t* read, size_t readLength,
                  const std::vector<uint8_t>& id) const;

private:
    uint8_t* bytes_ = nullptr;
    uint32_t* protected_ = nullptr;
};

}  // namespace qz573sim

#endif
