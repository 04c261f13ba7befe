// Sampling: block-compressed formats from hand-encoded blocks, mips, array and cube slices, the
// CPU-written A8 texture, sampler address modes and filters, and texel copies and updates.
#include "tests/platform/gpu/GpuFixture.h"
#include "tests/support/NamedRows.h"

#include <cstring>

namespace platform::gpu::testing {
namespace {

using valkor::test::PrintTo;

// Samples t0 at the screen's uv, or at coord.xy when coord.w is set, from mip coord.z.
constexpr std::string_view kSamplePs = R"(#version 450
layout(binding = 0) uniform sampler2D tex;
layout(std140, binding = 16) uniform PsConstants { vec4 coord; };
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 target;
void main() { target = textureLod(tex, coord.w > 0.5 ? coord.xy : uv, coord.z); }
)";

// coord.x holds the slice number and mip 0 is fixed, so a coord of {2, 0, 0, 0} shows slice 2
// across the whole target.
constexpr std::string_view kArrayPs = R"(#version 450
layout(binding = 0) uniform sampler2DArray tex;
layout(std140, binding = 16) uniform PsConstants { vec4 coord; };
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 target;
void main() { target = textureLod(tex, vec3(uv, coord.x), 0.0); }
)";

// The direction is the same for all pixels, so one face texel fills the target and a test may look
// at any pixel of it. A w of 0 in coord is simply unused here.
constexpr std::string_view kCubePs = R"(#version 450
layout(binding = 0) uniform samplerCube tex;
layout(std140, binding = 16) uniform PsConstants { vec4 coord; };
layout(location = 0) out vec4 target;
void main() { target = textureLod(tex, coord.xyz, 0.0); }
)";

// Sample draws into m_target and reads it back, so a test can call it repeatedly: each call covers
// the whole target again. The target is bound once in SetUp, not in Sample, so a test that binds
// something else must not expect Sample to work afterwards.
class TexturesTest : public GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        // A failed ASSERT in the base SetUp leaves that function but not this one; without this
        // check the code below would go on to use a device that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        m_target = MakeTarget();
        BindTargets({m_target.view.get()});
        SamplerDesc point;
        // Point filtering makes a sampled pixel carry one texel's exact colour, which the colour
        // checks below depend on.
        point.filter = Filter::kMinMagMipPoint;
        m_point = Dev().CreateSamplerState(point);
        ASSERT_NE(m_point, nullptr);
    }

    // Data is listed slice by slice, and within a slice from the largest mip down. A mips value of
    // 0 asks for the full chain, and empty data gives an uninitialised default-usage texture.
    std::shared_ptr<Texture2D> MakeTexture(Format format, std::uint32_t width, std::uint32_t height,
                                           const std::vector<SubresourceData>& data, std::uint32_t mips = 1,
                                           std::uint32_t slices = 1, std::uint32_t misc = 0) {
        Texture2DDesc desc;
        desc.width = width;
        desc.height = height;
        desc.mipLevels = mips;
        desc.arraySize = slices;
        desc.format = format;
        // An immutable texture can't be written after creation, so that usage is chosen only when
        // there is data to start it with.
        desc.usage = data.empty() ? Usage::kDefault : Usage::kImmutable;
        desc.bindFlags = kBindShaderResource;
        desc.miscFlags = misc;
        // The data goes on as a bare pointer without a count, so the list needs one entry for each
        // mip of each slice: 3 mips and 6 faces need 18, and an 8 x 8 texture with mips 0 needs 4.
        return Dev().CreateTexture2D(desc, data.empty() ? nullptr : data.data());
    }

    // Draws the target full of `ps` sampling `view` in unit 0 with `sampler`.
    std::vector<std::uint8_t> Sample(std::string_view ps, ShaderResourceView& view,
                                     std::array<float, 4> coord, SamplerState* sampler = nullptr) {
        // EXPECT with an explicit return is used because ASSERT compiles only in functions that
        // return void. A failed compile yields an empty vector.
        auto shader = CompilePs(ps);
        EXPECT_NE(shader, nullptr);
        if (shader == nullptr) {
            return {};
        }
        // One vec4 is 16 bytes. It is bound to pixel-shader slot 0 and read by the shaders from
        // the block at binding 16.
        auto constants = MakeConstants(coord.data(), 16);
        Buffer* buffers[] = {constants.get()};
        ShaderResourceView* views[] = {&view};
        // A null sampler falls back to the fixture's point sampler, so just the tests about
        // addressing and filtering need to pass their own.
        SamplerState* samplers[] = {sampler != nullptr ? sampler : m_point.get()};
        Context().PSSetConstantBuffers(0, 1, buffers);
        Context().PSSetShaderResources(0, 1, views);
        Context().PSSetSamplers(0, 1, samplers);
        DrawFullScreen(*shader);
        return ReadBack(*m_target.texture);
    }

    Target m_target;
    std::shared_ptr<SamplerState> m_point;
};

// A 4 x 4 texture's texel (x, y) covers screen pixels around (x * 16 + 2, y * 9 + 2).
Rgba8 TexelOnScreen(const std::vector<std::uint8_t>& pixels, std::uint32_t x, std::uint32_t y) {
    // The steps of 16 and 9 pixels spread 4 x 4 texels over a 64 x 36 target, and the offset of 2
    // keeps clear of texel edges. Texel (3, 1) gives pixel (50, 11), so its bytes start at (11 *
    // 64 + 50) * 4 = 3016.
    const std::size_t at = (static_cast<std::size_t>(y * 9 + 2) * kWidth + x * 16 + 2) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

// Endpoints are stored low byte first, so 0x00, 0xF8 is 0xF800. Each of the last four bytes holds
// one row of 2-bit indices, top row first: 0x55 is 01 01 01 01, which gives index 1 to all four
// texels.
TEST_F(TexturesTest, bc1BlockDecodesItsTwoEndpointsByIndex) {
    // Endpoints red (565: 0xF800) and blue (0x001F); rows 0-1 take index 0, rows 2-3 index 1.
    const std::uint8_t block[8] = {0x00, 0xF8, 0x1F, 0x00, 0x00, 0x00, 0x55, 0x55};
    // The pitch of a compressed level counts bytes per row of blocks, not per row of texels: one 4
    // x 4 BC1 block is 8 bytes.
    auto texture = MakeTexture(Format::kBC1Unorm, 4, 4, {{block, 8}});
    ASSERT_NE(texture, nullptr);
    auto view = Dev().CreateShaderResourceView(texture.get());
    ASSERT_NE(view, nullptr);
    const auto pixels = Sample(kSamplePs, *view, {0, 0, 0, 0});
    EXPECT_TRUE(PixelNear(TexelOnScreen(pixels, 0, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(TexelOnScreen(pixels, 3, 1), {255, 0, 0, 255}));
    // Row 3 uses index 1, so blue here and red in rows 0 and 1 also prove that rows are not
    // flipped.
    EXPECT_TRUE(PixelNear(TexelOnScreen(pixels, 0, 3), {0, 0, 255, 255}));
}

// A BC3 block is an 8-byte alpha part followed by an 8-byte colour part. Alpha takes 12 bits a
// row; index 1 in columns 2 and 3 sets bits 6 and 9, which is 0x40 + 0x200 = 0x240.
TEST_F(TexturesTest, bc3BlockCarriesInterpolatedAlphaBesideItsColour) {
    // Alpha endpoints 255 and 0; columns 0-1 index 0, columns 2-3 index 1 (3-bit indices, 0x240 a row).
    const std::uint64_t alphaBits = 0x240ull | 0x240ull << 12 | 0x240ull << 24 | 0x240ull << 36;
    // The remaining bytes start as zero, which already supplies the black second colour endpoint
    // and index 0 for all colour texels.
    std::uint8_t block[16] = {255, 0};
    // The 48 index bits are written low byte first, giving 40 02 24 40 02 24 in hex. Shifting
    // keeps this independent of the byte order of the machine.
    for (int i = 0; i < 6; ++i) {
        block[2 + i] = std::uint8_t(alphaBits >> (8 * i));
    }
    // Colour: endpoint 0 green (0x07E0), endpoint 1 black, every index 0.
    block[8] = 0xE0;
    block[9] = 0x07;
    auto texture = MakeTexture(Format::kBC3Unorm, 4, 4, {{block, 16}});
    ASSERT_NE(texture, nullptr);
    auto view = Dev().CreateShaderResourceView(texture.get());
    const auto pixels = Sample(kSamplePs, *view, {0, 0, 0, 0});
    EXPECT_TRUE(PixelNear(TexelOnScreen(pixels, 0, 0), {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(TexelOnScreen(pixels, 1, 3), {0, 255, 0, 255}));
    // The texel is fully transparent yet still green: colour must not be multiplied by alpha, and
    // the draw must not blend, or this value would change.
    EXPECT_TRUE(PixelNear(TexelOnScreen(pixels, 3, 0), {0, 255, 0, 0}));
}

// A BC1 block of one 565 colour (both endpoints equal, every index 0).
std::array<std::uint8_t, 8> SolidBc1(std::uint16_t color) {
    // Low byte first, twice: 0xF800 becomes 00 F8 00 F8. Equal endpoints select the BC1 mode in
    // which index 3 is transparent black, so the zero indices are what keep the block opaque.
    return {std::uint8_t(color),
            std::uint8_t(color >> 8),
            std::uint8_t(color),
            std::uint8_t(color >> 8),
            0,
            0,
            0,
            0};
}

TEST_F(TexturesTest, blockCompressedCubeWithMipsLoadsEveryFaceAndLevel) {
    // Face i, level l: face 0 red, 1 green, 2 blue, others white; level 1 and 2 of each face black.
    const std::uint16_t faceColors[6] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0xFFFF, 0xFFFF};
    std::vector<std::array<std::uint8_t, 8>> blocks;
    // Three blocks per face, in face order, give 18 in the order MakeTexture needs. The 2 x 2 and
    // 1 x 1 levels are smaller than a block but still occupy a whole one each.
    for (const std::uint16_t color : faceColors) {
        blocks.push_back(SolidBc1(color));
        blocks.push_back(SolidBc1(0));
        blocks.push_back(SolidBc1(0));
    }
    std::vector<SubresourceData> data;
    // The loop must bind by reference, since data keeps pointers into blocks; a copied array would
    // be gone after each step. For the same reason blocks must not grow once this loop has run.
    for (const auto& block : blocks) {
        data.push_back({block.data(), 8});
    }
    auto cube = MakeTexture(Format::kBC1Unorm, 4, 4, data, 3, 6, kResourceMiscTextureCube);
    ASSERT_NE(cube, nullptr);
    auto view = Dev().CreateShaderResourceView(cube.get());
    ASSERT_NE(view, nullptr);
    // Directions +X, -X and +Y select faces 0, 1 and 2, whose level 0 colours differ, so a swapped
    // face or a level uploaded in a face's place shows up as a wrong colour.
    EXPECT_TRUE(PixelNear(Pixel(Sample(kCubePs, *view, {1, 0, 0, 0}), 3, 3), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(Sample(kCubePs, *view, {-1, 0, 0, 0}), 3, 3), {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(Sample(kCubePs, *view, {0, 1, 0, 0}), 3, 3), {0, 0, 255, 255}));
    // Level 2 (1 x 1) of face 1 reads back through staging as the black block it was given.
    const auto texels = ReadBack(*cube, CalcSubresource(2, 1, 3));
    // CalcSubresource(2, 1, 3) is 2 + 1 * 3 = 5, matching blocks[5]. Even a 1 x 1 level reads back
    // as a whole 8-byte block.
    ASSERT_EQ(texels.size(), 8u);
    // This is the low byte of the first endpoint. Face 1's green level 0 would give 0xE0 here, so
    // zero tells the small level apart from the large one.
    EXPECT_EQ(texels[0], 0);
}

// Each level has its own content: level 0 all zero, level 1 opaque green, level 2 opaque white and
// level 3 opaque red. The colour drawn therefore names the level that was read.
TEST_F(TexturesTest, mipLevelsAreSampledByLevel) {
    const std::vector<std::uint8_t> level0(8 * 8 * 4, 0);
    std::vector<std::uint8_t> level1(4 * 4 * 4, 0);
    const std::vector<std::uint8_t> level2(2 * 2 * 4, 255);
    // Setting bytes 1 and 3 of each RGBA texel makes it opaque green.
    for (std::size_t i = 0; i < level1.size(); i += 4) {
        level1[i + 1] = 255;
        level1[i + 3] = 255;
    }
    const std::uint8_t level3[4] = {255, 0, 0, 255};
    auto texture =
        MakeTexture(Format::kR8G8B8A8Unorm, 8, 8,
                    {{level0.data(), 32}, {level1.data(), 16}, {level2.data(), 8}, {level3, 4}}, 0);
    ASSERT_NE(texture, nullptr);
    // The request was for 0 mips; the description must report the resolved number, 8, 4, 2, 1,
    // which is 4 levels.
    EXPECT_EQ(texture->Desc().mipLevels, 4u);
    auto view = Dev().CreateShaderResourceView(texture.get());
    EXPECT_TRUE(PixelNear(Pixel(Sample(kSamplePs, *view, {0, 0, 1, 0}), 5, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(Sample(kSamplePs, *view, {0, 0, 3, 0}), 5, 5), {255, 0, 0, 255}));
    // A view that starts at level 2 sees it as its level 0.
    ViewDesc fromTwo;
    // The shader still asks for lod 0, so white can come only from the view's offset; without it
    // the all-zero level 0 would be drawn.
    fromTwo.mostDetailedMip = 2;
    auto smaller = Dev().CreateShaderResourceView(texture.get(), &fromTwo);
    ASSERT_NE(smaller, nullptr);
    EXPECT_TRUE(PixelNear(Pixel(Sample(kSamplePs, *smaller, {0, 0, 0, 0}), 5, 5), {255, 255, 255, 255}));
}

TEST_F(TexturesTest, arraySlicesAreDrawnAndSampledOneByOne) {
    Texture2DDesc desc;
    // The slices have the target's size because one of them is later drawn to with the full-screen
    // pass.
    desc.width = kWidth;
    desc.height = kHeight;
    desc.arraySize = 4;
    desc.format = Format::kR8G8B8A8Unorm;
    desc.bindFlags = kBindRenderTarget | kBindShaderResource;
    auto array = Dev().CreateTexture2D(desc);
    ASSERT_NE(array, nullptr);
    const float colors[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    std::vector<std::shared_ptr<RenderTargetView>> slices;
    for (std::uint32_t i = 0; i < 4; ++i) {
        ViewDesc slice;
        slice.dimension = ViewDimension::kTexture2DArray;
        slice.firstArraySlice = i;
        // One slice per view confines the clear to it. Were the view to cover more, a later clear
        // would overwrite an earlier slice's colour.
        slice.arraySize = 1;
        slices.push_back(Dev().CreateRenderTargetView(array.get(), &slice));
        ASSERT_NE(slices.back(), nullptr);
        Context().ClearRenderTargetView(slices.back().get(), colors[i]);
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
        // With a single mip level the subresource index equals the slice index, so i can be passed
        // directly. This loop runs after all clears, to catch one that spilled into another slice.
        EXPECT_TRUE(PixelNear(Pixel(ReadBack(*array, i), 3, 3),
                              {std::uint8_t(colors[i][0] * 255), std::uint8_t(colors[i][1] * 255),
                               std::uint8_t(colors[i][2] * 255), 255}))
            << "slice " << i;
    }
    // Without a description the view covers the whole array, which the reported arraySize of 4
    // confirms.
    auto whole = Dev().CreateShaderResourceView(array.get());
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Desc().arraySize, 4u);
    EXPECT_TRUE(PixelNear(Pixel(Sample(kArrayPs, *whole, {2, 0, 0, 0}), 3, 3), {0, 0, 255, 255}));
    // A plain 2-D view of slice 3, as the per-slice views of array targets are sampled.
    ViewDesc one;
    // The dimension keeps its default, and kSamplePs reads through a sampler2D, so the view has to
    // act as a plain 2-D texture. Slices count from zero: index 3 is the yellow one.
    one.firstArraySlice = 3;
    auto third = Dev().CreateShaderResourceView(array.get(), &one);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(PixelNear(Pixel(Sample(kSamplePs, *third, {0, 0, 0, 0}), 3, 3), {255, 255, 0, 255}));
    // Drawing into slice 1 through its view leaves the others.
    BindTargets({slices[1].get()});
    // This step stands last because it replaces the bound target: a later Sample would draw into
    // slice 1 but read back m_target.
    constexpr std::string_view kWhitePs = R"(#version 450
layout(location = 0) out vec4 target;
void main() { target = vec4(1); }
)";
    auto white = CompilePs(kWhitePs);
    DrawFullScreen(*white);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*array, 1), 3, 3), {255, 255, 255, 255}));
    // Slice 2 keeps the blue of its clear, so the draw stayed within slice 1.
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*array, 2), 3, 3), {0, 0, 255, 255}));
}

TEST_F(TexturesTest, cubeFacesAreChosenByDirectionWithRowZeroUp) {
    // Face i is grey level 40 * (i + 1); the +X face has a red top row over a blue bottom row.
    std::vector<std::array<std::uint8_t, 16>> faces(6);
    // faces already has its final size, so the pointers stored in data stay valid through the
    // loop.
    std::vector<SubresourceData> data;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::uint8_t level = std::uint8_t(40 * (i + 1));
        faces[i] = {level, level, level, 255, level, level, level, 255,
                    level, level, level, 255, level, level, level, 255};
        data.push_back({faces[i].data(), 8});
    }
    // data already points at this array and assigning a std::array overwrites it in place, so the
    // new texels are what creation reads. This must come before MakeTexture.
    faces[0] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    auto cube = MakeTexture(Format::kR8G8B8A8Unorm, 2, 2, data, 1, 6, kResourceMiscTextureCube);
    ASSERT_NE(cube, nullptr);
    auto view = Dev().CreateShaderResourceView(cube.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Desc().dimension, ViewDimension::kTextureCube);
    // On the +X face the row coordinate is (1 - y / x) / 2: y = 0.5 gives 0.25, the top row, and y
    // = -0.5 gives 0.75, the bottom row. Both texels of a row match, so the column doesn't matter.
    EXPECT_TRUE(PixelNear(Pixel(Sample(kCubePs, *view, {1, 0.5f, 0, 0}), 3, 3), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(Sample(kCubePs, *view, {1, -0.5f, 0, 0}), 3, 3), {0, 0, 255, 255}));
    const float directions[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Face 0 is skipped, as it no longer has a grey level. The others run from 80 to 240, and each
    // is uniform, so a direction through the centre, where four texels meet, still has one answer.
    for (std::size_t i = 1; i < 6; ++i) {
        const std::uint8_t level = std::uint8_t(40 * (i + 1));
        EXPECT_TRUE(PixelNear(
            Pixel(Sample(kCubePs, *view, {directions[i][0], directions[i][1], directions[i][2], 0}), 3, 3),
            {level, level, level, 255}))
            << "face " << i;
    }
}

TEST_F(TexturesTest, dynamicA8TextureTakesCpuWritesAndReadsAsAlpha) {
    Texture2DDesc desc;
    desc.width = 4;
    desc.height = 4;
    desc.format = Format::kA8Unorm;
    desc.usage = Usage::kDynamic;
    desc.bindFlags = kBindShaderResource;
    desc.cpuAccessFlags = kCpuAccessWrite;
    auto texture = Dev().CreateTexture2D(desc);
    ASSERT_NE(texture, nullptr);
    auto view = Dev().CreateShaderResourceView(texture.get());
    // Two rounds through the same view show that a second write reaches a texture that has already
    // been sampled, rather than leaving the first value in place.
    for (const std::uint8_t value : {std::uint8_t(200), std::uint8_t(60)}) {
        MappedSubresource mapped;
        // Discarding leaves the old contents undefined, so all four rows are written on each
        // round.
        ASSERT_TRUE(Context().Map(texture.get(), 0, MapType::kWriteDiscard, &mapped));
        // The pitch may exceed the 4 bytes of a row, so the loop steps by rowPitch and fills just
        // the 4 bytes that belong to texels.
        ASSERT_GE(mapped.rowPitch, 4u);
        for (std::uint32_t row = 0; row < 4; ++row) {
            std::memset(static_cast<std::uint8_t*>(mapped.data) + row * mapped.rowPitch, value, 4);
        }
        Context().Unmap(texture.get(), 0);
        // An A8 texture reads as zero in red, green and blue, with the stored byte in alpha.
        EXPECT_TRUE(PixelNear(Pixel(Sample(kSamplePs, *view, {0, 0, 0, 0}), 3, 3), {0, 0, 0, value}));
    }
}

TEST_F(TexturesTest, opaqueFormatsReadAlphaOneAndBgraKeepsItsChannels) {
    const std::uint8_t bgrx[4] = {255, 128, 0, 7}; // blue 255, green 128, red 0, unused
    auto texture = MakeTexture(Format::kB8G8R8X8Unorm, 1, 1, {{bgrx, 4}});
    ASSERT_NE(texture, nullptr);
    auto view = Dev().CreateShaderResourceView(texture.get());
    // The expected value is in RGBA order, so the first and third bytes change places. The stored
    // 7 must not surface: alpha reads as 255.
    EXPECT_TRUE(PixelNear(Pixel(Sample(kSamplePs, *view, {0, 0, 0, 0}), 3, 3), {0, 128, 255, 255}));
}

struct AddressCase {
    // This becomes the test's name suffix, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    TextureAddressMode mode;
    // The horizontal coordinate, chosen outside 0 to 1; v stays at 0.5.
    float u;
    Rgba8 expected;
};

class AddressModeTest : public TexturesTest, public ::testing::WithParamInterface<AddressCase> {};

// A 2 x 1 texture: red then blue; the border colour is green.
TEST_P(AddressModeTest, resolvesCoordinatesOutsideTheTexture) {
    const AddressCase& row = GetParam();
    const std::uint8_t texels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    auto texture = MakeTexture(Format::kR8G8B8A8Unorm, 2, 1, {{texels, 8}});
    auto view = Dev().CreateShaderResourceView(texture.get());
    SamplerDesc desc;
    desc.filter = Filter::kMinMagMipPoint;
    desc.addressU = desc.addressV = desc.addressW = row.mode;
    // Green occurs nowhere in the texture, so a border result can't be mistaken for a texel.
    desc.borderColor = {0, 1, 0, 1};
    auto sampler = Dev().CreateSamplerState(desc);
    ASSERT_NE(sampler, nullptr);
    // A w of 1 makes the shader use coord.xy instead of the screen's uv, so all pixels sample the
    // same point.
    EXPECT_TRUE(
        PixelNear(Pixel(Sample(kSamplePs, *view, {row.u, 0.5f, 0, 1}, sampler.get()), 3, 3), row.expected));
}

// Below 0.5 is red, above it blue. Wrap takes 1.25 to 0.25, red; mirror folds it back to 0.75,
// blue. Clamp takes -0.75 to the left edge, red, and border gives green. Mirror-once reflects
// about zero and then clamps: -0.75 becomes 0.75, and -3 becomes 3, held at 1, both blue.
INSTANTIATE_TEST_SUITE_P(Modes, AddressModeTest,
                         ::testing::ValuesIn(std::vector<AddressCase>{
                             {"wrap", TextureAddressMode::kWrap, 1.25f, {255, 0, 0, 255}},
                             {"mirror", TextureAddressMode::kMirror, 1.25f, {0, 0, 255, 255}},
                             {"clamp", TextureAddressMode::kClamp, -0.75f, {255, 0, 0, 255}},
                             {"border", TextureAddressMode::kBorder, -0.75f, {0, 255, 0, 255}},
                             {"mirrorOnce", TextureAddressMode::kMirrorOnce, -0.75f, {0, 0, 255, 255}},
                             {"mirrorOnceFar", TextureAddressMode::kMirrorOnce, -3.0f, {0, 0, 255, 255}},
                         }),
                         [](const ::testing::TestParamInfo<AddressCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(TexturesTest, linearFilterBlendsNeighboursAndPointFilterDoesNot) {
    const std::uint8_t texels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    auto texture = MakeTexture(Format::kR8G8B8A8Unorm, 2, 1, {{texels, 8}});
    auto view = Dev().CreateShaderResourceView(texture.get());
    SamplerDesc linear;
    linear.filter = Filter::kMinMagMipLinear;
    auto linearSampler = Dev().CreateSamplerState(linear);
    // The texel centres lie at u = 0.25 and 0.75, so 0.5 is midway and takes half of each: 127.5
    // for red and for blue, expected as 128.
    EXPECT_TRUE(PixelNear(Pixel(Sample(kSamplePs, *view, {0.5f, 0.5f, 0, 1}, linearSampler.get()), 3, 3),
                          {128, 0, 128, 255}));
    SamplerDesc anisotropic;
    anisotropic.filter = Filter::kAnisotropic;
    // 16 is the highest anisotropy Direct3D allows, so 16 and 17 test both sides of the limit.
    anisotropic.maxAnisotropy = 16;
    EXPECT_NE(Dev().CreateSamplerState(anisotropic), nullptr);
    anisotropic.maxAnisotropy = 17;
    EXPECT_EQ(Dev().CreateSamplerState(anisotropic), nullptr);
}

TEST_F(TexturesTest, copiesAndUpdatesMoveTexelRegions) {
    std::vector<std::uint8_t> red(kWidth * kHeight * 4);
    // The buffer starts as zero, so setting red and alpha is enough for opaque red.
    for (std::size_t i = 0; i < red.size(); i += 4) {
        red[i] = 255;
        red[i + 3] = 255;
    }
    Texture2DDesc desc;
    desc.width = kWidth;
    desc.height = kHeight;
    desc.format = Format::kR8G8B8A8Unorm;
    desc.bindFlags = kBindShaderResource;
    const SubresourceData initial{red.data(), kWidth * 4};
    auto source = Dev().CreateTexture2D(desc, &initial);
    ASSERT_NE(source, nullptr);
    // A known black background makes texels that a copy must leave alone recognisable.
    const float black[4] = {0, 0, 0, 1};
    Context().ClearRenderTargetView(m_target.view.get(), black);

    // Box order is left, top, front, right, bottom, back, with the last three exclusive. This one
    // is 4 x 2 texels; placed at (10, 20) it fills x 10 to 13 and y 20 to 21, so the checks sit on
    // its last texel and just past it.
    const Box box{2, 3, 0, 6, 5, 1};
    Context().CopySubresourceRegion(m_target.texture.get(), 0, 10, 20, 0, source.get(), 0, &box);
    auto pixels = ReadBack(*m_target.texture);
    EXPECT_TRUE(PixelNear(Pixel(pixels, 10, 20), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(pixels, 13, 21), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(pixels, 14, 21), {0, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(pixels, 10, 22), {0, 0, 0, 255}));

    const std::uint8_t green[2 * 2 * 4] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    const Box target{30, 1, 0, 32, 3, 1};
    // The source pitch is 8 bytes, two texels, since the data holds just the region and not full
    // target rows. The box ends before x = 32 and y = 3, making (31, 2) the last texel written.
    Context().UpdateSubresource(m_target.texture.get(), 0, &target, green, 8, 0);
    pixels = ReadBack(*m_target.texture);
    EXPECT_TRUE(PixelNear(Pixel(pixels, 31, 2), {0, 255, 0, 255}));
    EXPECT_TRUE(PixelNear(Pixel(pixels, 32, 2), {0, 0, 0, 255}));

    // A region reaching past the source is refused and changes nothing.
    const Box outside{60, 30, 0, 70, 36, 1};
    // The box's right edge of 70 lies beyond the 64-texel source. A copy clipped to fit would have
    // put red at (0, 0), so black there shows the whole call was refused.
    Context().CopySubresourceRegion(m_target.texture.get(), 0, 0, 0, 0, source.get(), 0, &outside);
    EXPECT_TRUE(PixelNear(Pixel(ReadBack(*m_target.texture), 0, 0), {0, 0, 0, 255}));
}

TEST_F(TexturesTest, stagingTexturesAndBuffersCarryDataBothWays) {
    Texture2DDesc desc;
    desc.width = 4;
    desc.height = 2;
    desc.format = Format::kR8G8B8A8Unorm;
    desc.usage = Usage::kStaging;
    desc.cpuAccessFlags = kCpuAccessRead | kCpuAccessWrite;
    auto staging = Dev().CreateTexture2D(desc);
    ASSERT_NE(staging, nullptr);
    MappedSubresource mapped;
    ASSERT_TRUE(Context().Map(staging.get(), 0, MapType::kWrite, &mapped));
    // The exact pitch matters: the loop below writes 32 bytes straight through, which is right
    // only when the two 16-byte rows have no padding between them.
    ASSERT_EQ(mapped.rowPitch, 16u);
    for (std::uint32_t i = 0; i < 32; ++i) {
        // The largest value is 31 * 7 = 217, so all bytes differ and a shifted or swapped row
        // would be noticed.
        static_cast<std::uint8_t*>(mapped.data)[i] = std::uint8_t(i * 7);
    }
    Context().Unmap(staging.get(), 0);
    // The description is reused with its access changed, because Direct3D allows no CPU access on
    // a default-usage texture and no bind flags on a staging one. Size and format stay equal, as
    // CopyResource needs.
    desc.usage = Usage::kDefault;
    desc.cpuAccessFlags = 0;
    desc.bindFlags = kBindShaderResource;
    auto gpuTexture = Dev().CreateTexture2D(desc);
    ASSERT_NE(gpuTexture, nullptr);
    Context().CopyResource(gpuTexture.get(), staging.get());
    const auto texels = ReadBack(*gpuTexture);
    ASSERT_EQ(texels.size(), 32u);
    for (std::uint32_t i = 0; i < 32; ++i) {
        ASSERT_EQ(texels[i], std::uint8_t(i * 7)) << i;
    }

    const std::uint32_t values[4] = {1, 2, 3, 0xDEADBEEF};
    BufferDesc bufferDesc;
    bufferDesc.byteWidth = sizeof(values);
    bufferDesc.bindFlags = kBindVertexBuffer;
    // A buffer has no rows, so the pitch is left at 0.
    const SubresourceData initial{values, 0};
    auto buffer = Dev().CreateBuffer(bufferDesc, &initial);
    bufferDesc.usage = Usage::kStaging;
    bufferDesc.bindFlags = 0;
    bufferDesc.cpuAccessFlags = kCpuAccessRead;
    auto readBack = Dev().CreateBuffer(bufferDesc);
    ASSERT_NE(readBack, nullptr);
    // For buffers the box counts bytes along x, and the other axes span one unit. Bytes 4 to 15
    // are copied to offset 0, dropping the first value.
    const Box bytes{4, 0, 0, 16, 1, 1};
    Context().CopySubresourceRegion(readBack.get(), 0, 0, 0, 0, buffer.get(), 0, &bytes);
    ASSERT_TRUE(Context().Map(readBack.get(), 0, MapType::kRead, &mapped));
    const auto* words = static_cast<const std::uint32_t*>(mapped.data);
    EXPECT_EQ(words[0], 2u);
    EXPECT_EQ(words[2], 0xDEADBEEFu);
    // Just 12 of the 16 bytes were copied; the last word also checks that a buffer created without
    // data starts as zero.
    EXPECT_EQ(words[3], 0u);
    Context().Unmap(readBack.get(), 0);
}

// Each step changes the description to break one rule and sets it right before the next, so a
// refusal can be traced to a single cause.
TEST_F(TexturesTest, creationRefusesMalformedDescriptions) {
    Texture2DDesc desc;
    desc.width = 4;
    desc.height = 4;
    desc.format = Format(200);
    desc.bindFlags = kBindShaderResource;
    EXPECT_EQ(Dev().CreateTexture2D(desc), nullptr);
    desc.format = Format::kR8G8B8A8Unorm;
    // A 4 x 4 texture has three levels, 4, 2 and 1; a fourth can't exist.
    desc.mipLevels = 4;
    EXPECT_EQ(Dev().CreateTexture2D(desc), nullptr);
    desc.mipLevels = 1;
    // A cube needs its slices in sixes, one per face.
    desc.arraySize = 5;
    desc.miscFlags = kResourceMiscTextureCube;
    EXPECT_EQ(Dev().CreateTexture2D(desc), nullptr);
    desc.arraySize = 1;
    desc.miscFlags = 0;
    // A colour format can't serve as a depth-stencil target.
    desc.bindFlags = kBindDepthStencil;
    EXPECT_EQ(Dev().CreateTexture2D(desc), nullptr);
    desc.bindFlags = kBindShaderResource;
    const std::vector<std::uint8_t> texels(64);
    // The 64 bytes are enough for the whole texture, but a row of four RGBA texels needs 16 bytes,
    // so the pitch of 8 is the one thing wrong.
    const SubresourceData shortRows{texels.data(), 8};
    EXPECT_EQ(Dev().CreateTexture2D(desc, &shortRows), nullptr);
    // The same description without the data is accepted, which shows that the short pitch caused
    // the refusal above.
    auto texture = Dev().CreateTexture2D(desc);
    ASSERT_NE(texture, nullptr);
    // The texture was created for shader reading, without the render-target bind flag.
    EXPECT_EQ(Dev().CreateRenderTargetView(texture.get()), nullptr);
    ViewDesc beyond;
    // The texture has one slice, index 0, so index 1 is the first one out of range.
    beyond.firstArraySlice = 1;
    EXPECT_EQ(Dev().CreateShaderResourceView(texture.get(), &beyond), nullptr);
}

} // namespace
} // namespace platform::gpu::testing
