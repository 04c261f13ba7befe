/*
 * Checks two writers: the pack that joins several textures behind a small table, and the DDS image
 * with its header and mip chain. The DDS test runs once per row of a case table that pairs an
 * image with its pixel size worked out by hand.
 */
#include "tools/datakit/TexturePackWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace datakit {
namespace {

std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST(TexturePackWriter, laysOutDataStartCountSizeAndOffsets) {
    const std::vector<std::uint8_t> first(1000, 1);
    const std::vector<std::uint8_t> second(500, 2);
    const std::vector<std::uint8_t> pack = TexturePack({first, second}, 64);
    ASSERT_EQ(pack.size(), 64u + 1500u);
    EXPECT_EQ(WordAt(pack, 0), 64u);
    EXPECT_EQ(WordAt(pack, 4), 2u);
    EXPECT_EQ(WordAt(pack, 8), 1500u);
    EXPECT_EQ(WordAt(pack, 12), 0u);
    EXPECT_EQ(WordAt(pack, 16), 1000u);
    EXPECT_EQ(pack[64], 1);
    // The second texture follows the first without padding: 64 + 1000 = 1064.
    EXPECT_EQ(pack[1064], 2);
}

struct DdsCase {
    DdsImage image;
    std::uint64_t pixelBytes;
};
// GoogleTest finds this by argument lookup and prints it for a failing row instead of raw bytes.
void PrintTo(const DdsCase& row, std::ostream* out) {
    *out << "format " << static_cast<int>(row.image.format) << ", " << row.image.width << " x "
         << row.image.height << ", " << row.image.mipCount << " levels";
}

class DdsWriterTest : public testing::TestWithParam<DdsCase> {};

TEST_P(DdsWriterTest, writesTheHeaderAndEveryMipLevel) {
    const std::vector<std::uint8_t> bytes = DdsBytes(GetParam().image);
    EXPECT_EQ(DdsPixelBytes(GetParam().image), GetParam().pixelBytes);
    // The 128 bytes are the 4-byte magic and the 124-byte header.
    ASSERT_EQ(bytes.size(), 128u + GetParam().pixelBytes);
    EXPECT_EQ(std::memcmp(bytes.data(), "DDS ", 4), 0);
    EXPECT_EQ(WordAt(bytes, 4), 124u);
    EXPECT_EQ(WordAt(bytes, 12), GetParam().image.height);
    EXPECT_EQ(WordAt(bytes, 16), GetParam().image.width);
    EXPECT_EQ(WordAt(bytes, 28), GetParam().image.mipCount);
    EXPECT_EQ(WordAt(bytes, 76), 32u); // pixel-format size
}

// RGBA8 takes 4 bytes a pixel: 8 x 4 gives 128, its 4 x 2 level 32. BC1 takes 8 bytes per 4 x 4
// block and BC3 16; levels smaller than a block still fill one, so 8 x 8 in BC1 is 32, then 8
// three times.
INSTANTIATE_TEST_SUITE_P(Formats, DdsWriterTest,
                         testing::Values(DdsCase{{4, 4, 1, DdsFormat::kRgba8, {}, 0}, 64},
                                         DdsCase{{8, 4, 2, DdsFormat::kRgba8, {}, 0}, 128 + 32},
                                         DdsCase{{8, 8, 4, DdsFormat::kBc1, {}, 0}, 32 + 8 + 8 + 8},
                                         DdsCase{{16, 16, 1, DdsFormat::kBc3, {}, 0}, 256}));

} // namespace
} // namespace datakit
