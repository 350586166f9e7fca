// The chip's 256-byte configuration space, a type-0 header. The identity
// fields, class code, header type, BAR0 and interrupt pin ignore writes;
// everything else is plain storage.
#ifndef QZ573SIM_CONFIG_SPACE_H
#define QZ573SIM_CONFIG_SPACE_H

#include <array>
#include <cstdint>

namespace qz573sim {

struct Identity {
    uint16_t vendor;
    uint16_t device;
    uint8_t revision;
    uint16_t subsystemVendor;
    uint16_t subsystem;
};

// What the chip answers when its EEPROM holds no identity image.
constexpr Identity kDefaultIdentity{0x5730, 0x0573, 0x01, 0x5730, 0x0001};

// The 32-byte identity image starts with 0x78; identifiers little-endian at
// 0x04 (vendor), 0x06 (device), 0x08 (revision), 0x0C (subsystem vendor),
// 0x0E (subsystem). False when `image` holds none.
bool IdentityFromImage(const uint8_t* image, Identity& identity);

class ConfigSpace {
public:
    // `bar0` as BAR0 reads (the I/O base with bit 0 set, on a chip that agrees with itself).
    void PowerUp(uint32_t bar0, uint8_t interruptLine);
    void LoadIdentity(const Identity& identity);
    uint8_t Read(uint8_t offset) const { return bytes_[offset]; }
    void Write(uint8_t offset, uint8_t value);

private:
    void Put16(uint8_t offset, uint16_t value);
    std::array<uint8_t, 256> bytes_{};
};

}  // namespace qz573sim

#endif
