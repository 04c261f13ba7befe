/*
 * Checks how DDS files are recognised, measured and turned into textures, and how the other kinds
 * of texture are created. Test files are described as DdsFile records and turned into bytes in
 * memory, so no file is read from disk. The first half needs no device: it covers format
 * detection, level pitches, view to resource formats, and the layout that lists where each face
 * and level starts in the bytes. The second half uses the GPU fixture to load such bytes or create
 * empty textures, then inspects the image record, its views and the texels read back.
 */
#include "Source_Dx11/Graphic/TextureDx11.h"

#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"
#include "tests/platform/gpu/GpuFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/DdsWriter.h"

#include <gtest/gtest.h>
#include <ostream>

#include <cstring>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

namespace gpu = platform::gpu;
using datakit::DdsFile;
using datakit::DdsFileBytes;
using datakit::DdsFourCc;

// Describes a file whose format is given by a four-character code. Flag 0x4 marks that code as
// valid, and the bit count and masks are cleared so that nothing but the code can decide the
// format.
DdsFile FourCcFile(const char* code, std::uint32_t width = 4, std::uint32_t height = 4) {
    DdsFile file;
    file.width = width;
    file.height = height;
    file.pixelFlags = 0x4;
    file.fourCc = DdsFourCc(code);
    file.bitCount = 0;
    file.masks[0] = file.masks[1] = file.masks[2] = file.masks[3] = 0;
    return file;
}

// Describes a file whose format is given by channel masks. Size, bit count and pixels keep the
// defaults of DdsFile unless the caller sets them.
DdsFile MaskFile(std::uint32_t flags, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    DdsFile file;
    file.pixelFlags = flags;
    file.masks[0] = r;
    file.masks[1] = g;
    file.masks[2] = b;
    file.masks[3] = a;
    return file;
}

struct FormatRow {
    const char* name;
    DdsFile file;
    gpu::Format format;
};

class DdsFormatDetection : public ::testing::TestWithParam<FormatRow> {};

// Detection gets a bare pointer without a length, so the bytes must hold a complete header.
TEST_P(DdsFormatDetection, picksTheFormatOfThePixelFormatFields) {
    const std::vector<std::uint8_t> bytes = DdsFileBytes(GetParam().file);
    EXPECT_EQ(GetDdsFormat(bytes.data()), GetParam().format);
}

// Masks and flags must both fit: the RGBA masks with flags 0x41 are recognised, but the same masks
// with 0x40, which lacks the alpha bit, give kUnknown. A DX10 file is named by the number in its
// extended header, 98 for BC7.
INSTANTIATE_TEST_SUITE_P(
    Rows, DdsFormatDetection,
    ::testing::Values(FormatRow{"Dxt1", FourCcFile("DXT1"), gpu::Format::kBC1Unorm},
                      FormatRow{"Dxt3", FourCcFile("DXT3"), gpu::Format::kBC2Unorm},
                      FormatRow{"Dxt5", FourCcFile("DXT5"), gpu::Format::kBC3Unorm},
                      FormatRow{"Dx10Bc7", datakit::Dx10Dds(4, 4, 98, {}), gpu::Format::kBC7Unorm},
                      FormatRow{"OtherFourCc", FourCcFile("ATI2"), gpu::Format::kUnknown},
                      FormatRow{"BgrxMasks", MaskFile(0x40, 0xFF0000, 0xFF00, 0xFF, 0),
                                gpu::Format::kB8G8R8X8Unorm},
                      FormatRow{"RgbaMasks", MaskFile(0x41, 0xFF, 0xFF00, 0xFF0000, 0xFF000000),
                                gpu::Format::kR8G8B8A8Unorm},
                      FormatRow{"BgraMasks", MaskFile(0x41, 0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                                gpu::Format::kB8G8R8A8Unorm},
                      FormatRow{"RgbaMasksWithoutAlphaFlag",
                                MaskFile(0x40, 0xFF, 0xFF00, 0xFF0000, 0xFF000000), gpu::Format::kUnknown},
                      FormatRow{"LuminanceOnly", MaskFile(0x20000, 0xFF, 0, 0, 0), gpu::Format::kUnknown}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(DdsChannelCode, placesEachLetterInTheByteItsMaskSelects) {
    const std::vector<std::uint8_t> bgrx = DdsFileBytes(MaskFile(0x40, 0xFF0000, 0xFF00, 0xFF, 0));
    // The red mask 0xFF0000 selects byte 2, so 'R' (0x52) lands there; 'G' (0x47) goes to byte 1
    // and 'B' (0x42) to byte 0. The empty alpha mask leaves the top byte zero.
    EXPECT_EQ(GetDdsChannelCode(bgrx.data()), 0x00524742u);
    // An unusual mask counts as byte 0, so 5-6-5 masks never match a known code.
    const std::vector<std::uint8_t> rgb565 = DdsFileBytes(MaskFile(0x40, 0xF800, 0x7E0, 0x1F, 0));
    // With the three letters merged in byte 0 the code is 0x57, with the upper bytes zero.
    EXPECT_EQ(GetDdsChannelCode(rgb565.data()), 0x52u | 0x47u | 0x42u);
}

struct PitchRow {
    gpu::Format format;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t rowPitch;
    std::uint64_t size;
};
// These rows carry no name, so a failure is identified by format number and size.
void PrintTo(const PitchRow& row, std::ostream* out) {
    *out << "format " << static_cast<int>(row.format) << ", " << row.width << " x " << row.height;
}

class DdsLevelPitchRows : public ::testing::TestWithParam<PitchRow> {};

// Block formats round both sides up to whole 4 x 4 blocks. BC3 at 5 x 3 is two blocks wide and one
// high: at 16 bytes a block, the row pitch and the size are both 32. BC1 and BC4 use 8 bytes a
// block, so a 1 x 1 level still takes 8.
TEST_P(DdsLevelPitchRows, countsBlocksOrFourBytesPerTexel) {
    const PitchRow& row = GetParam();
    const DdsLevelPitch pitch = GetDdsLevelPitch(row.format, row.width, row.height);
    EXPECT_EQ(pitch.m_RowPitch, row.rowPitch);
    EXPECT_EQ(pitch.m_Size, row.size);
}

INSTANTIATE_TEST_SUITE_P(Rows, DdsLevelPitchRows,
                         ::testing::Values(PitchRow{gpu::Format::kBC1Unorm, 1, 1, 8, 8},
                                           PitchRow{gpu::Format::kBC3Unorm, 5, 3, 32, 32},
                                           PitchRow{gpu::Format::kBC1Typeless, 8, 8, 16, 32},
                                           PitchRow{gpu::Format::kBC1UnormSrgb, 4, 4, 8, 8},
                                           PitchRow{gpu::Format::kBC4Unorm, 8, 4, 16, 16},
                                           PitchRow{gpu::Format::kBC4Snorm, 4, 4, 8, 8},
                                           PitchRow{gpu::Format::kBC2Unorm, 4, 4, 16, 16},
                                           PitchRow{gpu::Format::kBC5Snorm, 12, 4, 48, 48},
                                           PitchRow{gpu::Format::kBC6HUf16, 4, 8, 16, 32},
                                           PitchRow{gpu::Format::kBC7Unorm, 16, 16, 64, 256},
                                           PitchRow{gpu::Format::kR8G8B8A8Unorm, 256, 128, 1024, 131072},
                                           PitchRow{gpu::Format::kB8G8R8X8Unorm, 3, 2, 12, 24}));

// A view format and the format the underlying resource is created with, so that views of another
// type can share the same memory.
struct TypelessRow {
    gpu::Format view;
    gpu::Format resource;
};
void PrintTo(const TypelessRow& row, std::ostream* out) {
    *out << "view format " << static_cast<int>(row.view);
}

class TypelessFormatRows : public ::testing::TestWithParam<TypelessRow> {};

TEST_P(TypelessFormatRows, mapsAViewFormatToItsResourceFormat) {
    EXPECT_EQ(GetTypelessFormat(GetParam().view), GetParam().resource);
}

// The last two rows map to themselves: the mapping covers selected formats and returns these
// unchanged, although typeless relatives of both exist.
INSTANTIATE_TEST_SUITE_P(
    Rows, TypelessFormatRows,
    ::testing::Values(TypelessRow{gpu::Format::kR16G16B16A16Snorm, gpu::Format::kR16G16B16A16Typeless},
                      TypelessRow{gpu::Format::kR32G32Float, gpu::Format::kR32G32Typeless},
                      TypelessRow{gpu::Format::kR8G8B8A8Snorm, gpu::Format::kR8G8B8A8Typeless},
                      TypelessRow{gpu::Format::kR16G16Float, gpu::Format::kR16G16Typeless},
                      TypelessRow{gpu::Format::kR32Float, gpu::Format::kR32Typeless},
                      TypelessRow{gpu::Format::kR24UnormX8Typeless, gpu::Format::kR24G8Typeless},
                      TypelessRow{gpu::Format::kR8G8B8A8Unorm, gpu::Format::kR8G8B8A8Unorm},
                      TypelessRow{gpu::Format::kR16G16B16A16Float, gpu::Format::kR16G16B16A16Float}));

TEST(DdsLayout, readsAMipCountOfZeroAsOneLevel) {
    DdsFile file = datakit::RgbaDds(4, 2, std::vector<std::uint8_t>(32, 7));
    file.mipCount = 0;
    const std::vector<std::uint8_t> bytes = DdsFileBytes(file);
    DdsLayout layout;
    ASSERT_TRUE(GetDdsLayout(bytes.data(), bytes.size(), &layout));
    EXPECT_EQ(layout.m_MipLevels, 1u);
    ASSERT_EQ(layout.m_InitialData.size(), 1u);
    // The entry points into the caller's bytes instead of a copy, so the file must stay in memory
    // as long as the layout is used. Pixels start at 128: 4 bytes of signature and 124 of header.
    EXPECT_EQ(layout.m_InitialData[0].sysMem, bytes.data() + 128);
    EXPECT_EQ(layout.m_InitialData[0].sysMemPitch, 16u);
}

// A face stores its whole mip chain before the next face begins, so the entry for a face and level
// is face * 3 + level.
TEST(DdsLayout, listsACubeMapFaceMajorWithThePositionRunningOnAcrossFaces) {
    DdsFile file = FourCcFile("DXT1", 8, 8);
    file.mipCount = 3;
    file.caps2 = kDdsCubeAllFaces;
    // Levels 8 x 8, 4 x 4, 2 x 2: 32 + 8 + 8 bytes per face.
    file.pixels.assign(6 * 48, 0);
    const std::vector<std::uint8_t> bytes = DdsFileBytes(file);
    DdsLayout layout;
    ASSERT_TRUE(GetDdsLayout(bytes.data(), bytes.size(), &layout));
    EXPECT_EQ(layout.m_Faces, 6u);
    ASSERT_EQ(layout.m_InitialData.size(), 18u);
    // Start of each level within a face: level 0 takes 32 bytes and level 1 takes 8.
    const std::size_t offsets[3] = {0, 32, 40};
    for (std::size_t face = 0; face < 6; ++face) {
        for (std::size_t level = 0; level < 3; ++level) {
            // For face 1, level 2 this is entry 5, at byte 128 + 48 + 40 = 216.
            EXPECT_EQ(layout.m_InitialData[face * 3 + level].sysMem,
                      bytes.data() + 128 + face * 48 + offsets[level])
                << "face " << face << " level " << level;
        }
    }
    EXPECT_EQ(layout.m_InitialData[1].sysMemPitch, 8u);
    // The end of the last level meets the end of the file, so the faces leave no gap and nothing
    // is left over.
    EXPECT_EQ(layout.m_End, bytes.size());
}

// An extended header sits between the basic header and the pixels; its format number 71 is BC1,
// for which one 4 x 4 block takes 8 bytes.
TEST(DdsLayout, startsThePixelDataAfterTheDx10Header) {
    const std::vector<std::uint8_t> bytes =
        DdsFileBytes(datakit::Dx10Dds(4, 4, 71, std::vector<std::uint8_t>(8)));
    DdsLayout layout;
    ASSERT_TRUE(GetDdsLayout(bytes.data(), bytes.size(), &layout));
    EXPECT_EQ(layout.m_DataOffset, kDdsDx10HeaderSize);
    EXPECT_EQ(layout.m_Format, gpu::Format::kBC1Unorm);
}

// A file that must be refused, with a fragment of the log text that tells which check refused it.
struct BadFile {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message;
};

// Cuts bytes off the end of the finished file while the header still promises the full size. drop
// must not exceed the file's length.
std::vector<std::uint8_t> Truncated(const DdsFile& file, std::size_t drop) {
    std::vector<std::uint8_t> bytes = DdsFileBytes(file);
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// Works on a copy, so the shared base file stays as it is. The plain function pointer accepts
// lambdas without captures.
DdsFile With(DdsFile file, void (*change)(DdsFile&)) {
    change(file);
    return file;
}

class DdsLayoutRefuses : public ::testing::TestWithParam<BadFile> {};

TEST_P(DdsLayoutRefuses, aFileItCannotLoadWithOneLogLine) {
    std::string log;
    DdsLayout layout;
    {
        // The inner scope takes the sink down before the assertions run, so the log holds just
        // what the layout call wrote.
        platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
        EXPECT_FALSE(GetDdsLayout(GetParam().bytes.data(), GetParam().bytes.size(), &layout));
    }
    EXPECT_NE(log.find(GetParam().message), std::string::npos) << log;
    // A refused file leaves no entries behind, so a caller cannot pick up half a list.
    EXPECT_EQ(layout.m_InitialData.size(), 0u);
}

// A valid file of 4 * 4 * 4 = 64 pixel bytes. Rows derived from it differ in one respect, so the
// refusal can be put down to that change.
const DdsFile kRgba4x4 = datakit::RgbaDds(4, 4, std::vector<std::uint8_t>(64, 1));

// The rows separate checks that lie close together. A 4 x 4 image has at most three levels (4, 2,
// 1), so four are too many, while three are allowed but need 64 + 16 + 4 = 84 bytes and fail on
// length. The cube that is not square carries its full six faces of 32 bytes, so its shape is what
// gets it refused.
INSTANTIATE_TEST_SUITE_P(
    Rows, DdsLayoutRefuses,
    ::testing::Values(
        BadFile{"ShortHeader", std::vector<std::uint8_t>(100, 0), "shorter than a DDS header"},
        BadFile{"ShortDx10Header", Truncated(datakit::Dx10Dds(4, 4, 71, {}), 10),
                "shorter than its DX10 header"},
        BadFile{"ShortPixels", Truncated(kRgba4x4, 1), "runs past the end"},
        BadFile{"ShortMipChain", DdsFileBytes(With(kRgba4x4, [](DdsFile& f) { f.mipCount = 3; })),
                "runs past the end"},
        BadFile{"ShortCube", DdsFileBytes(With(kRgba4x4, [](DdsFile& f) { f.caps2 = kDdsCubeAllFaces; })),
                "runs past the end"},
        BadFile{"TooManyMips", DdsFileBytes(With(kRgba4x4, [](DdsFile& f) { f.mipCount = 4; })),
                "more mip levels"},
        BadFile{"ZeroWidth", DdsFileBytes(With(kRgba4x4, [](DdsFile& f) { f.width = 0; })),
                "width or height"},
        BadFile{"HugeHeight", DdsFileBytes(With(kRgba4x4, [](DdsFile& f) { f.height = 0x80000000u; })),
                "width or height"},
        BadFile{"Luminance", DdsFileBytes(MaskFile(0x20000, 0xFF, 0, 0, 0)), "not recognised"},
        BadFile{"TwentyFourBitTexels",
                DdsFileBytes(With(MaskFile(0x40, 0xFF0000, 0xFF00, 0xFF, 0),
                                  [](DdsFile& f) {
                                      f.width = f.height = 4;
                                      f.bitCount = 24;
                                      // 64 bytes would be enough even at 32 bits a texel, so the
                                      // refusal comes from the bit count and not from missing
                                      // data.
                                      f.pixels.assign(64, 0xFF);
                                  })),
                "not 32 bits a pixel"},
        BadFile{"SixteenBitTexels", DdsFileBytes(datakit::Dx10Dds(4, 4, 54, std::vector<std::uint8_t>(32))),
                "neither 4 x 4 blocks nor 32-bit texels"},
        BadFile{"NonSquareCube",
                DdsFileBytes(With(datakit::RgbaDds(4, 2, std::vector<std::uint8_t>(6 * 32)),
                                  [](DdsFile& f) { f.caps2 = kDdsCubeAllFaces; })),
                "not square"}),
    [](const auto& row) { return std::string(row.param.name); });

// Fixture for the tests that create real textures on the device.
class TextureCreation : public gpu::testing::GpuTest {
protected:
    // Makes an empty record tied to the fixture's device. The load and create functions take no
    // device of their own, so this has to come first.
    sTextureImage Prepared() {
        sTextureImage image;
        PrepareTextureImage(&image, &Dev());
        return image;
    }
};

TEST_F(TextureCreation, loadsAnRgbaFileWithItsTexelsSizeAndView) {
    std::vector<std::uint8_t> rgba(4 * 2 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) {
        // Steps of 7 over 32 bytes end at 217 without wrapping, so each byte is different and a
        // swapped channel or row shows in the read back.
        rgba[i] = static_cast<std::uint8_t>(i * 7);
    }
    const std::vector<std::uint8_t> bytes = DdsFileBytes(datakit::RgbaDds(4, 2, rgba));
    sTextureImage image = Prepared();
    ASSERT_TRUE(LoadTextureFromMemory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.m_Width, 4u);
    EXPECT_EQ(image.m_Height, 2u);
    EXPECT_EQ(image.m_ViewCount, 1u);
    ASSERT_NE(image.CurrentView(), nullptr);
    EXPECT_EQ(image.GetFormat(), gpu::Format::kR8G8B8A8Unorm);
    EXPECT_EQ(ReadBack(*image.m_Texture), rgba);
}

// Blue stays the first byte in memory: the format describes the order, and the texels are uploaded
// without being rearranged.
TEST_F(TextureCreation, loadsBgrxTexelsWithTheirChannelsInPlace) {
    DdsFile file = MaskFile(0x40, 0xFF0000, 0xFF00, 0xFF, 0);
    file.width = 1;
    file.height = 1;
    file.pixels = {10, 20, 30, 0}; // blue, green, red, unused
    const std::vector<std::uint8_t> bytes = DdsFileBytes(file);
    sTextureImage image = Prepared();
    ASSERT_TRUE(LoadTextureFromMemory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.m_Texture->Desc().format, gpu::Format::kB8G8R8X8Unorm);
    EXPECT_EQ(ReadBack(*image.m_Texture), (std::vector<std::uint8_t>{10, 20, 30, 0}));
}

TEST_F(TextureCreation, createsEveryBlockFormatItPitches) {
    for (const std::uint32_t format :
         {71u, 72u, 74u, 75u, 77u, 78u, 80u, 81u, 83u, 84u, 95u, 96u, 98u, 99u}) {
        // The row pitch of a 4 x 4 level is the size of one block, 8 or 16 bytes. The 8 x 4 image
        // below is two blocks wide and so needs twice that.
        const std::uint32_t block = GetDdsLevelPitch(static_cast<gpu::Format>(format), 4, 4).m_RowPitch;
        const std::vector<std::uint8_t> bytes =
            DdsFileBytes(datakit::Dx10Dds(8, 4, format, std::vector<std::uint8_t>(2 * block)));
        sTextureImage image = Prepared();
        EXPECT_TRUE(LoadTextureFromMemory(&image, bytes.data(), bytes.size())) << "format " << format;
        // The numbers written into the DX10 header are cast straight to gpu::Format, so the enum
        // has to keep the same numbering.
        EXPECT_EQ(image.GetFormat(), static_cast<gpu::Format>(format));
    }
}

TEST_F(TextureCreation, viewsACubeMapAsACube) {
    // Each face holds a 2 x 2 level of 16 bytes and a 1 x 1 level of 4.
    DdsFile file = datakit::RgbaDds(2, 2, std::vector<std::uint8_t>(6 * (16 + 4), 9));
    file.mipCount = 2;
    file.caps2 = kDdsCubeAllFaces;
    const std::vector<std::uint8_t> bytes = DdsFileBytes(file);
    sTextureImage image = Prepared();
    ASSERT_TRUE(LoadTextureFromMemory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.m_Texture->Desc().arraySize, 6u);
    EXPECT_EQ(image.m_Texture->Desc().mipLevels, 2u);
    // The texture itself is an array of six slices; the view is what makes it a cube for the
    // shader.
    EXPECT_EQ(image.m_View->Desc().dimension, gpu::ViewDimension::kTextureCube);
}

TEST_F(TextureCreation, leavesARecordWithoutTextureOrViewWhenTheFileIsRefused) {
    const std::vector<std::uint8_t> bytes = DdsFileBytes(MaskFile(0x20000, 0xFF, 0, 0, 0));
    std::shared_ptr<gpu::Texture2D> texture;
    // The failure is reported by the return value, and the output pointer stays null. The second
    // half repeats this through the image record, which must end up without texture and view.
    EXPECT_EQ(CreateTextureFromDds(&Dev(), bytes.data(), bytes.size(), &texture), kTextureFailed);
    EXPECT_EQ(texture, nullptr);
    sTextureImage image = Prepared();
    EXPECT_FALSE(LoadTextureFromMemory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.m_Texture, nullptr);
    EXPECT_EQ(image.CurrentView(), nullptr);
}

TEST_F(TextureCreation, makesARenderTextureOnItsResourceFormat) {
    sTextureImage image = Prepared();
    CreateRenderTexture(&image, 64, 36, gpu::Format::kR32Float);
    ASSERT_NE(image.m_Texture, nullptr);
    // The resource is typeless while GetFormat still reports the requested format, so the two must
    // not be compared directly.
    EXPECT_EQ(image.m_Texture->Desc().format, gpu::Format::kR32Typeless);
    EXPECT_EQ(image.m_Texture->Desc().bindFlags, gpu::kBindRenderTarget | gpu::kBindShaderResource);
    EXPECT_EQ(image.GetFormat(), gpu::Format::kR32Float);
    EXPECT_EQ(image.m_Width, 64u);
    EXPECT_EQ(image.m_Height, 36u);
}

TEST_F(TextureCreation, selectsTheWholeArrayUntilOneSliceIsChosen) {
    sTextureImage image = Prepared();
    CreateRenderTextureArray(&image, 16, 16, gpu::Format::kR8G8B8A8Unorm, 4);
    ASSERT_NE(image.m_Texture, nullptr);
    EXPECT_EQ(image.m_Texture->Desc().arraySize, 4u);
    EXPECT_EQ(image.m_ViewCount, 4u);
    // Until a slice is chosen, the current view is the one over the whole array, and the slice
    // views exist beside it.
    EXPECT_EQ(image.CurrentView(), image.m_View.get());
    for (std::uint32_t slice = 0; slice < 4; ++slice) {
        ASSERT_NE(image.GetSliceView(slice), nullptr);
        EXPECT_EQ(image.GetSliceView(slice)->Desc().firstArraySlice, slice);
    }
    image.SetSliceRange(2, 2);
    EXPECT_EQ(image.CurrentView(), image.GetSliceView(2));
    // Read as first and last slice, (3, 1) runs backwards and (0, 4) reaches past the last slice,
    // 3. Neither changes the selection, so slice 2 is still current.
    image.SetSliceRange(3, 1);
    image.SetSliceRange(0, 4);
    EXPECT_EQ(image.CurrentView(), image.GetSliceView(2));
}

TEST_F(TextureCreation, makesDepthMovieAndNoiseTexturesInTheirFormats) {
    sTextureImage depth = Prepared();
    CreateDepthTexture(&depth, 64, 36);
    ASSERT_NE(depth.m_Texture, nullptr);
    EXPECT_EQ(depth.m_Texture->Desc().format, gpu::Format::kR24G8Typeless);
    // Depth can be sampled through a view of its 24-bit part, which is why the view format differs
    // from that of the resource.
    EXPECT_EQ(depth.GetFormat(), gpu::Format::kR24UnormX8Typeless);

    sTextureImage movie = Prepared();
    CreateTexture2D(&movie, 32, 16);
    ASSERT_NE(movie.m_Texture, nullptr);
    // Dynamic usage lets the processor rewrite the texels after creation.
    EXPECT_EQ(movie.m_Texture->Desc().usage, gpu::Usage::kDynamic);
    EXPECT_EQ(movie.GetFormat(), gpu::Format::kA8Unorm);

    // Room for 32 rows of 32 texels at 8 bytes each, four 16-bit channels. The creation call gets
    // no length, so the buffer must hold the full amount.
    std::vector<std::uint8_t> noise(32 * 256);
    for (std::size_t i = 0; i < noise.size(); ++i) {
        noise[i] = static_cast<std::uint8_t>(i);
    }
    sTextureImage texture = Prepared();
    CreateNoiseTexture(&texture, noise.data());
    ASSERT_NE(texture.m_Texture, nullptr);
    EXPECT_EQ(texture.m_Texture->Desc().format, gpu::Format::kR16G16B16A16Typeless);
    EXPECT_EQ(texture.GetFormat(), gpu::Format::kR16G16B16A16Snorm);
    EXPECT_EQ(texture.m_Width, 32u);
}

TEST_F(TextureCreation, wrapsATextureWithoutOwningIt) {
    Target target = MakeTarget();
    // Counted before wrapping; comparing with it at the end shows that the record gave back any
    // reference it took.
    const long owners = target.texture.use_count();
    sTextureImage image = Prepared();
    WrapTexture(&image, target.texture, 64, 36);
    EXPECT_TRUE(image.m_NotOwned);
    EXPECT_EQ(image.m_View, nullptr);
    // Releasing clears the record's texture and device but leaves the wrapped texture alive, since
    // the target still holds it.
    ReleaseTextureImage(&image);
    EXPECT_EQ(image.m_Texture, nullptr);
    EXPECT_EQ(image.m_Device, nullptr);
    EXPECT_EQ(target.texture.use_count(), owners);
}

} // namespace
} // namespace Vyxlib
