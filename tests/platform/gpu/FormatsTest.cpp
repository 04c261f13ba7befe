// Render-target formats: a typeless resource drawn into through a view of a typed format, cleared
// and read back through staging in the resource's byte layout; and the format size queries.
#include "tests/platform/gpu/GpuFixture.h"
#include "tests/support/NamedRows.h"

#include <cmath>
#include <cstring>

namespace platform::gpu::testing {
namespace {

using valkor::test::PrintTo;

// Tells Decode how to turn a channel's raw bytes back into a float. It describes storage only, so
// the sRGB row uses kUnorm8 and expects the encoded value, not the linear one.
enum class Encoding { kUnorm8, kSnorm8, kUnorm16, kSnorm16, kHalf, kFloat };

// Splits the half into 1 sign bit, 5 exponent bits and 10 mantissa bits. For 0x3E00 the exponent
// is 15 and the mantissa 0x200, so the result is 0x600 * 2^-10 = 1.5.
float HalfToFloat(std::uint16_t half) {
    const int exponent = (half >> 10) & 0x1F;
    const int mantissa = half & 0x3FF;
    const float sign = (half & 0x8000) != 0 ? -1.0f : 1.0f;
    // Subnormals have no implied leading 1 and share one scale, 2^-24. A zero mantissa also lands
    // here and gives a signed zero.
    if (exponent == 0) {
        return sign * std::ldexp(float(mantissa), -24);
    }
    // OR-ing in 0x400 restores the implied leading 1. The 25 is the exponent bias of 15 plus the
    // 10 fraction bits that the integer mantissa carries.
    return sign * std::ldexp(float(mantissa | 0x400), exponent - 25);
}

// Channel i of the first texel.
float Decode(const std::vector<std::uint8_t>& bytes, Encoding encoding, std::size_t i) {
    switch (encoding) {
    case Encoding::kUnorm8:
        return float(bytes[i]) / 255.0f;
    case Encoding::kSnorm8:
        // Both -128 and -127 stand for -1 in a signed normalized byte. Without the clamp, -128
        // would decode to about -1.008.
        return std::max(float(std::int8_t(bytes[i])) / 127.0f, -1.0f);
    case Encoding::kUnorm16:
    case Encoding::kSnorm16:
    case Encoding::kHalf: {
        std::uint16_t value = 0;
        // The vector holds plain bytes, so the value is copied out rather than read through a cast
        // pointer. Channel i starts 2 * i bytes in.
        std::memcpy(&value, bytes.data() + 2 * i, 2);
        if (encoding == Encoding::kHalf) {
            return HalfToFloat(value);
        }
        return encoding == Encoding::kUnorm16 ? float(value) / 65535.0f
                                              : std::max(float(std::int16_t(value)) / 32767.0f, -1.0f);
    }
    case Encoding::kFloat: {
        float value = 0;
        std::memcpy(&value, bytes.data() + 4 * i, 4);
        return value;
    }
    }
    return 0.0f;
}

// One row: the texture is created as `resource`, while both views use `view`. `clear` is in R, G,
// B, A order but `stored` follows memory, so the two differ for bgra8. `stored` lists just the
// channels the format has, and its length sets how many are compared.
struct FormatCase {
    const char* name;
    Format resource;
    Format view;
    std::array<float, 4> clear;
    Encoding encoding;
    std::vector<float> stored; // the channels in memory order
};

class RenderFormatTest : public GpuTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(RenderFormatTest, clearThroughTheViewFormatStoresTheValues) {
    const FormatCase& row = GetParam();
    Texture2DDesc desc;
    desc.width = 8;
    desc.height = 4;
    desc.format = row.resource;
    desc.bindFlags = kBindRenderTarget | kBindShaderResource;
    auto texture = Dev().CreateTexture2D(desc);
    ASSERT_NE(texture, nullptr);
    ViewDesc view;
    view.format = row.view;
    auto target = Dev().CreateRenderTargetView(texture.get(), &view);
    ASSERT_NE(target, nullptr);
    // This view is created just to prove that the typed format is accepted for shader reads too;
    // nothing samples it.
    EXPECT_NE(Dev().CreateShaderResourceView(texture.get(), &view), nullptr);
    Context().ClearRenderTargetView(target.get(), row.clear.data());
    const auto bytes = ReadBack(*texture);
    // Must hold before Decode runs, since Decode indexes the bytes without a range check. A 16-bit
    // four-channel row gives 8 * 4 * 8 = 256 bytes.
    ASSERT_EQ(bytes.size(), 8 * 4 * FormatElementBytes(row.resource));
    for (std::size_t i = 0; i < row.stored.size(); ++i) {
        // The tolerance absorbs 8-bit rounding: 0.5 * 127 = 63.5 may be stored as 63 or 64, which
        // decode to 0.496 or 0.504.
        EXPECT_NEAR(Decode(bytes, row.encoding, i), row.stored[i], 0.01f) << "channel " << i;
    }
}

// In the sRGB row a linear 0.5 is stored as 1.055 * 0.5^(1/2.4) - 0.055 = 0.735, while alpha stays
// linear. The lambda turns each row's name into the test suffix, so names must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Formats, RenderFormatTest,
    ::testing::ValuesIn(std::vector<FormatCase>{
        {"rgba8",
         Format::kR8G8B8A8Typeless,
         Format::kR8G8B8A8Unorm,
         {0.2f, 0.4f, 0.6f, 0.8f},
         Encoding::kUnorm8,
         {0.2f, 0.4f, 0.6f, 0.8f}},
        {"rgba8Snorm",
         Format::kR8G8B8A8Typeless,
         Format::kR8G8B8A8Snorm,
         {-0.5f, 0.5f, 1, -1},
         Encoding::kSnorm8,
         {-0.5f, 0.5f, 1, -1}},
        {"rgba8Srgb",
         Format::kR8G8B8A8Typeless,
         Format::kR8G8B8A8UnormSrgb,
         {0.5f, 0, 1, 1},
         Encoding::kUnorm8,
         {0.735f, 0, 1, 1}},
        {"bgra8",
         Format::kB8G8R8A8Unorm,
         Format::kB8G8R8A8Unorm,
         {0.2f, 0.4f, 0.6f, 1},
         Encoding::kUnorm8,
         {0.6f, 0.4f, 0.2f, 1}},
        {"rgba16Snorm",
         Format::kR16G16B16A16Typeless,
         Format::kR16G16B16A16Snorm,
         {-0.5f, 0.25f, 1, -1},
         Encoding::kSnorm16,
         {-0.5f, 0.25f, 1, -1}},
        {"rgba16Float",
         Format::kR16G16B16A16Float,
         Format::kR16G16B16A16Float,
         {1.5f, -2, 0.25f, 1},
         Encoding::kHalf,
         {1.5f, -2, 0.25f, 1}},
        {"rg16Float",
         Format::kR16G16Typeless,
         Format::kR16G16Float,
         {3.5f, -0.125f, 0, 0},
         Encoding::kHalf,
         {3.5f, -0.125f}},
        {"r32Float", Format::kR32Typeless, Format::kR32Float, {12.25f, 0, 0, 0}, Encoding::kFloat, {12.25f}},
        {"rg32Float",
         Format::kR32G32Typeless,
         Format::kR32G32Float,
         {-7, 0.5f, 0, 0},
         Encoding::kFloat,
         {-7, 0.5f}},
        {"rgba32Float",
         Format::kR32G32B32A32Float,
         Format::kR32G32B32A32Float,
         {1, 2, 3, 4},
         Encoding::kFloat,
         {1, 2, 3, 4}},
    }),
    [](const ::testing::TestParamInfo<FormatCase>& row) { return std::string(row.param.name); });

// Block formats round each dimension up to whole 4 x 4 blocks, of 8 bytes for BC1 and 16 for BC3
// and BC7. A BC3 level of 5 x 3 is therefore 2 blocks by 1, or 32 bytes.
TEST(FormatSizes, blockFormatsArePitchedByBlocksAndOthersByTexels) {
    EXPECT_EQ(RowPitch(Format::kBC1Unorm, 1), 8u);
    EXPECT_EQ(LevelSize(Format::kBC1Unorm, 1, 1), 8u);
    EXPECT_EQ(RowPitch(Format::kBC3Unorm, 5), 32u);
    EXPECT_EQ(LevelSize(Format::kBC3Unorm, 5, 3), 32u);
    EXPECT_EQ(LevelSize(Format::kBC7Unorm, 8, 8), 64u);
    EXPECT_EQ(RowPitch(Format::kR16G16B16A16Float, 3), 24u);
    EXPECT_EQ(RowPitch(Format::kA8Unorm, 3), 3u);
    // An unsupported format value must yield a pitch of 0, not a guess at its size.
    EXPECT_EQ(RowPitch(Format(66), 3), 0u);
    EXPECT_FALSE(IsSupportedFormat(Format(66)));
    EXPECT_TRUE(IsDepthFormat(Format::kR24G8Typeless));
    EXPECT_FALSE(IsDepthFormat(Format::kR32Float));
}

} // namespace
} // namespace platform::gpu::testing
