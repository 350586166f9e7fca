/*
 * Fills the configuration bytes at power-up and filters the writes that follow. PowerUp clears the
 * array, then lays down the default identity and the header fields. LoadIdentity can afterwards
 * replace that identity, for instance with one decoded by IdentityFromImage. Both store straight
 * into bytes_; Write alone asks ReadOnly first, so the model can set fields that a configuration
 * write cannot.
 */
#include "sim/config_space.h"

namespace qz573sim {

namespace {
enum : uint8_t {
    kVendor = 0x00,
    kDevice = 0x02,
    kCommand = 0x04,
    kRevision = 0x08,
    kClassCode = 0x09,  // programming interface, subclass, base class
    kHeaderType = 0x0E,
    kBar0 = 0x10,
    kSubsystemVendor = 0x2C,
    kSubsystem = 0x2E,
    kInterruptLine = 0x3C,
    kInterruptPin = 0x3D,
};

// Multi-byte fields are covered whole: 0x00-0x03, 0x08-0x0B, 0x10-0x13 and 0x2C-0x2F, with 0x0E
// and 0x3D as single bytes.
bool ReadOnly(uint8_t offset) {
    return offset < kCommand || (offset >= kRevision && offset < kRevision + 4) || offset == kHeaderType ||
           (offset >= kBar0 && offset < kBar0 + 4) || (offset >= kSubsystemVendor && offset < kSubsystem + 2) ||
           offset == kInterruptPin;
}
}  // namespace

bool IdentityFromImage(const uint8_t* image, Identity& identity) {
    // `identity` stays untouched here, so a caller's earlier value survives.
    if (image[0] != 0x78) return false;
    auto get16 = [image](int at) { return static_cast<uint16_t>(image[at] | image[at + 1] << 8); };
    identity = Identity{get16(0x04), get16(0x06), image[0x08], get16(0x0C), get16(0x0E)};
    return true;
}

void ConfigSpace::PowerUp(uint32_t bar0, uint8_t interruptLine) {
    bytes_.fill(0);
    LoadIdentity(kDefaultIdentity);
    bytes_[kCommand] = 0x01;  // I/O space decoding on, as the system left it
    bytes_[kClassCode + 0] = 0x00;
    bytes_[kClassCode + 1] = 0x80;  // other
    bytes_[kClassCode + 2] = 0x06;  // bridge
    bytes_[kHeaderType] = 0x00;
    // Lowest byte first: a bar0 of 0xE001 is stored as 01 E0 00 00.
    for (int i = 0; i < 4; ++i) bytes_[kBar0 + i] = static_cast<uint8_t>(bar0 >> (8 * i));
    bytes_[kInterruptLine] = interruptLine;
    bytes_[kInterruptPin] = 0x01;  // INTA#
}

void ConfigSpace::LoadIdentity(const Identity& identity) {
    Put16(kVendor, identity.vendor);
    Put16(kDevice, identity.device);
    bytes_[kRevision] = identity.revision;
    Put16(kSubsystemVendor, identity.subsystemVendor);
    Put16(kSubsystem, identity.subsystem);
}

void ConfigSpace::Write(uint8_t offset, uint8_t value) {
    if (!ReadOnly(offset)) bytes_[offset] = value;
}

void ConfigSpace::Put16(uint8_t offset, uint16_t value) {
    bytes_[offset] = static_cast<uint8_t>(value);
    bytes_[offset + 1] = static_cast<uint8_t>(value >> 8);
}

}  // namespace qz573sim
