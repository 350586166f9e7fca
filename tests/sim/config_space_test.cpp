// The configuration space: a type-0 header whose identity comes from the
// EEPROM's image at open, read-only fields, BAR0 and the interrupt line.
#include <gtest/gtest.h>

#include "device/qz573dll.h"
#include "harness/test_board.h"

using namespace probe_test;

namespace {
// Reads one byte of chip 0's configuration space. A failed read is recorded without stopping the
// test, and 0 is returned, so an expected value of 0 may still match while the test as a whole
// fails.
UCHAR Config(ULONG offset) {
    UCHAR v = 0;
    EXPECT_TRUE(QZ573mReadConfig(0, offset, &v)) << "offset 0x" << std::hex << offset;
    return v;
}

// Opens with a level trigger, interrupts enabled and active low. A failed ASSERT leaves only this
// helper, so the calling test runs on against a closed chip.
void OpenChip0() {
    ASSERT_NE(QZ573mOpenDevice(0, 0, 1, 0), INVALID_HANDLE_VALUE);
}

// Puts image[i] in EEPROM cell i, one call per byte and with no pause between them. The board
// therefore needs eeprom_write_ms = 0; otherwise the second write would fall in the first one's
// write cycle and be refused.
void WriteImage(const std::vector<UCHAR>& image) {
    for (size_t i = 0; i < image.size(); ++i)
        ASSERT_TRUE(QZ573mWriteI2C(0, 0x50, static_cast<UCHAR>(i), image[i])) << "cell " << i;
}

// Cell 0 is the marker. Cells 4 to 7 end up at header offsets 0x00 to 0x03, cell 8 at 0x08 and
// cells 12 to 15 at 0x2C to 0x2F, which is what kImageIdentity lists.
const std::vector<UCHAR> kImage = {0x78, 0x00, 0x00, 0x00, 0x2B, 0x1A, 0x4D, 0x3C,
                                   0x05, 0x00, 0x00, 0x10, 0x7F, 0x6E, 0x8B, 0x9A};

struct Field {
    ULONG offset;
    UCHAR value;
};
// Vendor, device, revision, subsystem vendor, subsystem.
void ExpectIdentity(const std::vector<Field>& fields) {
    for (const Field& f : fields) EXPECT_EQ(Config(f.offset), f.value) << "offset 0x" << std::hex << f.offset;
}
// Multi-byte fields are stored low byte first: 0x30, 0x57 at offset 0 is vendor 0x5730.
const std::vector<Field> kDefaultIdentity = {{0x00, 0x30}, {0x01, 0x57}, {0x02, 0x73}, {0x03, 0x05}, {0x08, 0x01},
                                             {0x2C, 0x30}, {0x2D, 0x57}, {0x2E, 0x01}, {0x2F, 0x00}};
const std::vector<Field> kImageIdentity = {{0x00, 0x2B}, {0x01, 0x1A}, {0x02, 0x4D}, {0x03, 0x3C}, {0x08, 0x05},
                                           {0x2C, 0x7F}, {0x2D, 0x6E}, {0x2E, 0x8B}, {0x2F, 0x9A}};
}  // namespace

TEST(ConfigSpace, ReadOnlyFieldsIgnoreWrites) {
    UseBoard("[chip0]\nio_base = 0xe400\n");
    OpenChip0();
    // Identity, class code (bridge, other), header type, BAR0 = I/O base | 1, pin INTA#.
    std::vector<Field> fixed = kDefaultIdentity;
    // An I/O base of 0xe400 with bit 0 set is 0xe401, hence 0x01 at 0x10 and 0xe4 at 0x11.
    fixed.insert(fixed.end(), {{0x09, 0x00}, {0x0A, 0x80}, {0x0B, 0x06}, {0x0E, 0x00},
                               {0x10, 0x01}, {0x11, 0xe4}, {0x12, 0x00}, {0x13, 0x00}, {0x3D, 0x01}});
    for (const Field& f : fixed) {
        // The complement differs from the stored value in every bit (0x30 becomes 0xCF), so even
        // one writable bit would show. The write itself still reports success.
        EXPECT_TRUE(QZ573mWriteConfig(0, f.offset, static_cast<UCHAR>(~f.value))) << std::hex << f.offset;
        EXPECT_EQ(Config(f.offset), f.value) << "offset 0x" << std::hex << f.offset;
    }
}

TEST(ConfigSpace, OtherBytesAreStorage) {
    UseBoard("[chip0]\nirq = 9\n");
    OpenChip0();
    EXPECT_EQ(Config(0x3C), 9) << "the interrupt line";
    EXPECT_EQ(Config(0x04), 0x01) << "I/O decoding on";
    // 0xFF is the last valid offset; the next test takes the first invalid one, 0x100.
    for (ULONG offset : {0x04, 0x0C, 0x0D, 0x14, 0x3C, 0x40, 0xFF}) {
        ASSERT_TRUE(QZ573mWriteConfig(0, offset, 0xA5));
        EXPECT_EQ(Config(offset), 0xA5) << "offset 0x" << std::hex << offset;
    }
}

TEST(ConfigSpace, OffsetsPastTheSpaceFail) {
    UseBoard();
    OpenChip0();
    // A value to recognise: it must survive the failed read.
    UCHAR v = 0x11;
    EXPECT_FALSE(QZ573mReadConfig(0, 0x100, &v));
    EXPECT_FALSE(QZ573mWriteConfig(0, 0x100, 0));
    EXPECT_EQ(v, 0x11);
}

TEST(ConfigSpace, IdentityComesFromAValidImageAtTheNextOpen) {
    UseBoard("eeprom_write_ms = 0\n");
    OpenChip0();
    WriteImage(kImage);
    {
        SCOPED_TRACE("before reopening: still the identity loaded at open");
        ExpectIdentity(kDefaultIdentity);
    }
    // The image is read at open, so only a close and a new open can bring it into the header. The
    // cells keep their contents over the close.
    ASSERT_TRUE(QZ573mCloseDevice(0));
    OpenChip0();
    SCOPED_TRACE("after reopening");
    ExpectIdentity(kImageIdentity);
}

TEST(ConfigSpace, AnImageWithoutItsMarkerLeavesTheDefaults) {
    UseBoard("eeprom_write_ms = 0\n");
    OpenChip0();
    std::vector<UCHAR> image = kImage;
    // Only the marker differs from kImage, so the defaults seen below can be due to nothing else.
    image[0] = 0x77;
    WriteImage(image);
    ASSERT_TRUE(QZ573mCloseDevice(0));
    OpenChip0();
    ExpectIdentity(kDefaultIdentity);
}

TEST(ConfigSpace, AChipStrappedNotToLoadTheImageKeepsTheDefaults) {
    UseBoard("eeprom_write_ms = 0\n[chip0]\nloads_identity = no\n");
    OpenChip0();
    WriteImage(kImage);
    ASSERT_TRUE(QZ573mCloseDevice(0));
    OpenChip0();
    ExpectIdentity(kDefaultIdentity);
}

// The header's keys make it disagree with the chip, whatever the image;
// the library still reports the chip's own line and base.
TEST(ConfigSpace, AHeaderThatDisagreesWithTheChip) {
    UseBoard("eeprom_write_ms = 0\n[chip0]\nio_base = 0xd000\nirq = 9\nheader_vendor = 0xffff\n"
             "header_bar0 = 0xe001\nheader_int_line = 7\n");
    OpenChip0();
    WriteImage(kImage);
    ASSERT_TRUE(QZ573mCloseDevice(0));
    OpenChip0();
    // The vendor comes from header_vendor and not from the image's 0x1A2B, while device, revision
    // and subsystem vendor still come from the image.
    ExpectIdentity({{0x00, 0xFF}, {0x01, 0xFF}, {0x02, 0x4D}, {0x03, 0x3C}, {0x08, 0x05}, {0x2C, 0x7F}});
    ExpectIdentity({{0x10, 0x01}, {0x11, 0xE0}, {0x12, 0x00}, {0x13, 0x00}, {0x3C, 0x07}});
    ULONG line = 0, base = 0;
    EXPECT_TRUE(QZ573mGetIntLine(0, &line));
    EXPECT_EQ(line, 9u);
    EXPECT_TRUE(QZ573mGetIoBaseAddr(0, &base));
    EXPECT_EQ(base, 0xd000u);
    EXPECT_TRUE(QZ573mWriteConfig(0, 0x00, 0x12));
    EXPECT_EQ(Config(0x00), 0xFF) << "the vendor id still ignores writes";
}
