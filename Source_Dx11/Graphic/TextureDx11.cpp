/*
 * Builds GPU textures and their shader-resource views inside sTextureImage records, either from a
 * DDS file in memory or from a requested size and format. A DDS load goes from GetDdsLayout, which
 * checks the header and points at each level's bytes, through CreateTextureFromDds to
 * LoadTextureFromMemory, which adds the view. The render, depth, movie and noise textures go
 * through CreateSimple, while arrays build their slice views themselves. A record needs its device
 * set by PrepareTextureImage before a creation call, because without one no texture is made. The
 * first and last slice with the view count decide which view CurrentView hands out.
 */
#include "Source_Dx11/Graphic/TextureDx11.h"

#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

constexpr std::uint32_t kDdsFourCcFlag = 0x4;
constexpr std::uint32_t kDdsRgbFlag = 0x40;
constexpr std::uint32_t kDdsAlphaFlag = 0x1;
// Larger than any texture the device makes; keeps the size sums far from overflow.
constexpr std::uint32_t kDdsMaxSide = 16384;

// Copies the bytes rather than casting the pointer, so a DDS image may start at an unaligned
// address inside a pack. The caller has to make sure that offset + 4 lies within the data.
std::uint32_t ReadU32(const std::uint8_t* bytes, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

// The first letter goes in the lowest byte, which matches what ReadU32 gets from the file on a
// little-endian machine. The array of 5 is four letters and the terminator, so a tag of another
// length does not compile.
constexpr std::uint32_t FourCc(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24;
}

// Bytes in one 4 x 4 block, or 0 for a format without blocks, which callers use as the test for
// block compression. It goes by number because a DX10 header can carry any format value, not just
// the few that GetDdsFormat names.
std::uint32_t BlockBytes(gpu::Format format) {
    const auto number = static_cast<std::uint32_t>(format);
    if ((number >= 70 && number <= 72) || (number >= 79 && number <= 81)) {
        return 8;
    }
    if ((number >= 73 && number <= 78) || (number >= 82 && number <= 84) || (number >= 94 && number <= 99)) {
        return 16;
    }
    return 0;
}

// Byte position of a channel within a 32-bit texel. Position 0 stands for the mask 0xFF and also
// for any mask that is not a whole byte.
std::uint32_t ChannelByte(std::uint32_t mask) {
    switch (mask) {
    case 0xFF00u:
        return 1;
    case 0xFF0000u:
        return 2;
    case 0xFF000000u:
        return 3;
    default:
        return 0;
    }
}

// `source` names the file and image when the caller knows them.
bool Fail(const char* source, const char* reason) {
    // Returns false in both cases, so a check can log its reason and leave in one statement.
    if (source != nullptr) {
        platform::os::DebugPrint("LoadTextureFromMemory: %s: %s\n", source, reason);
    } else {
        platform::os::DebugPrint("LoadTextureFromMemory: %s\n", reason);
    }
    return false;
}

// The format is spelled out because the texture behind the view may be typeless and then has no
// readable format of its own.
gpu::ViewDesc OneMipView(gpu::Format format) {
    gpu::ViewDesc view;
    view.format = format;
    view.mipLevels = 1;
    return view;
}

// Texture of one level and one slice with its 2-D view; the record's size and selection follow.
void CreateSimple(sTextureImage* image, gpu::Texture2DDesc desc, gpu::Format viewFormat,
                  const gpu::SubresourceData* initialData) {
    // ReleaseTextureImage clears m_Device, so the pointer is saved first and put back afterwards.
    // Without a device the record stays released, with a size of 0.
    gpu::Device* device = image->m_Device;
    ReleaseTextureImage(image);
    image->m_Device = device;
    if (device == nullptr) {
        return;
    }
    image->m_Texture = device->CreateTexture2D(desc, initialData);
    if (image->m_Texture) {
        const gpu::ViewDesc view = OneMipView(viewFormat);
        image->m_View = device->CreateShaderResourceView(image->m_Texture.get(), &view);
    }
    // The size is recorded even when the device could not make the texture, so a non-zero width
    // does not prove that there is one.
    image->m_Width = desc.width;
    image->m_Height = desc.height;
    image->m_FirstSlice = 0;
    image->m_LastSlice = 0;
    // With a view count of 1, SelectedSlice picks the whole-texture view although first and last
    // are equal.
    image->m_ViewCount = 1;
}

} // namespace

std::uint32_t SelectedSlice(std::uint32_t viewCount, std::uint32_t first, std::uint32_t last) {
    // kMaxTargetSlices is one past the last slice index, so it can stand for "no single slice".
    // With 4 views, the range 2 to 2 gives 2, while 0 to 3 gives 8 and so the whole-texture view.
    return viewCount >= 2 && first == last && first < kMaxTargetSlices ? first : kMaxTargetSlices;
}

void SelectSliceRange(std::uint32_t viewCount, std::uint32_t* first, std::uint32_t* last,
                      std::uint32_t newFirst, std::uint32_t newLast) {
    // A refused range leaves both values as they were, with no report. With 4 views, 0 to 3 may
    // become 1 to 2, but 1 to 2 cannot then become 3 to 3, since it is neither one slice nor
    // starts at 0.
    if (newFirst < viewCount && newLast < viewCount && newFirst <= newLast &&
        (*first == *last || *first == 0)) {
        *first = newFirst;
        *last = newLast;
    }
}

gpu::ShaderResourceView* sTextureImage::CurrentView() const {
    // The result is either a valid index into m_SliceViews or kMaxTargetSlices, so the comparison
    // below also keeps the array access in range. The pointer stays owned by the record and is
    // null if that view was not made.
    const std::uint32_t slice = SelectedSlice(m_ViewCount, m_FirstSlice, m_LastSlice);
    return slice < kMaxTargetSlices ? m_SliceViews[slice].get() : m_View.get();
}

void sTextureImage::SetSliceRange(std::uint32_t first, std::uint32_t last) {
    SelectSliceRange(m_ViewCount, &m_FirstSlice, &m_LastSlice, first, last);
}

gpu::ShaderResourceView* sTextureImage::GetSliceView(std::uint32_t slice) const {
    // An index inside the array but past the slices in use gives null too, as those entries are
    // empty.
    return slice < kMaxTargetSlices ? m_SliceViews[slice].get() : nullptr;
}

gpu::Format sTextureImage::GetFormat() const {
    return m_View ? m_View->Desc().format : gpu::Format::kUnknown;
}

void PrepareTextureImage(sTextureImage* image, gpu::Device* device) {
    ReleaseTextureImage(image);
    // Set after the release, which would otherwise clear it again.
    image->m_Device = device;
    // The release does not touch this flag, so a record that once wrapped a texture is reset here.
    image->m_NotOwned = false;
}

void ReleaseTextureImage(sTextureImage* image) {
    // Comes before the resets, while the record still has its views and texture.
    ForgetPsTexture(image);
    image->m_View.reset();
    for (auto& view : image->m_SliceViews) {
        view.reset();
    }
    // Shared ownership: a wrapped texture is only let go, its owner keeps it.
    image->m_Texture.reset();
    image->m_Width = 0;
    image->m_Height = 0;
    image->m_FirstSlice = 0;
    image->m_LastSlice = 0;
    image->m_ViewCount = 1;
    // The device goes too, so a caller that wants to use the record again must set it, as
    // CreateSimple and CreateRenderTextureArray do.
    image->m_Device = nullptr;
}

// A typeless resource lets views with different typed formats read or write the same memory.
// Formats not listed are returned unchanged, so their texture has the same format as its view.
gpu::Format GetTypelessFormat(gpu::Format format) {
    switch (format) {
    case gpu::Format::kR16G16B16A16Snorm:
        return gpu::Format::kR16G16B16A16Typeless;
    case gpu::Format::kR32G32Float:
        return gpu::Format::kR32G32Typeless;
    case gpu::Format::kR8G8B8A8Snorm:
        return gpu::Format::kR8G8B8A8Typeless;
    case gpu::Format::kR16G16Float:
        return gpu::Format::kR16G16Typeless;
    case gpu::Format::kR32Float:
        return gpu::Format::kR32Typeless;
    case gpu::Format::kR24UnormX8Typeless:
        return gpu::Format::kR24G8Typeless;
    default:
        return format;
    }
}

std::uint32_t GetDdsChannelCode(const std::uint8_t* header) {
    const std::uint32_t flags = ReadU32(header, 80);
    if ((flags & kDdsRgbFlag) == 0) {
        return 0;
    }
    std::uint32_t code = 0;
    const auto place = [&](char letter, std::uint32_t mask) {
        // Each letter's character code is moved to the byte its mask covers. With R in 0xFF, G in
        // 0xFF00, B in 0xFF0000 and A in 0xFF000000, the codes 0x52, 0x47, 0x42 and 0x41 combine
        // to 0x41424752.
        code |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(letter)) << (8 * ChannelByte(mask));
    };
    place('R', ReadU32(header, 92));
    place('G', ReadU32(header, 96));
    place('B', ReadU32(header, 100));
    // Without the alpha flag the alpha mask is ignored and the top byte stays 0, which is how BGRX
    // differs from BGRA in GetDdsFormat.
    if ((flags & kDdsAlphaFlag) != 0) {
        place('A', ReadU32(header, 104));
    }
    return code;
}

gpu::Format GetDdsFormat(const std::uint8_t* header) {
    const std::uint32_t flags = ReadU32(header, 80);
    // The FourCC flag is tested first, so the channel masks count only when it is absent.
    if ((flags & kDdsFourCcFlag) != 0) {
        const std::uint32_t fourCc = ReadU32(header, 84);
        if (fourCc == FourCc("DX10")) {
            // This field lies just past the 128-byte header, so the file's length must be checked
            // beforehand. The number is taken as it stands, and GetDdsLayout later turns down
            // texel sizes it cannot pitch.
            return static_cast<gpu::Format>(ReadU32(header, 128));
        }
        if (fourCc == FourCc("DXT1")) {
            return gpu::Format::kBC1Unorm;
        }
        if (fourCc == FourCc("DXT3")) {
            return gpu::Format::kBC2Unorm;
        }
        if (fourCc == FourCc("DXT5")) {
            return gpu::Format::kBC3Unorm;
        }
        return gpu::Format::kUnknown;
    }
    switch (GetDdsChannelCode(header)) {
    // Read from the lowest byte up, these codes spell B G R, then R G B A, then B G R A. Any other
    // order, including R G B without alpha, is unknown.
    case 0x00524742u:
        return gpu::Format::kB8G8R8X8Unorm;
    case 0x41424752u:
        return gpu::Format::kR8G8B8A8Unorm;
    case 0x41524742u:
        return gpu::Format::kB8G8R8A8Unorm;
    default:
        return gpu::Format::kUnknown;
    }
}

DdsLevelPitch GetDdsLevelPitch(gpu::Format format, std::uint32_t width, std::uint32_t height) {
    const std::uint32_t block = BlockBytes(format);
    if (block != 0) {
        // Sides are rounded up to whole blocks. A 5 x 5 level with 8-byte blocks has 2 blocks
        // across and 2 down, so its row pitch is 16 and its size 32; a 1 x 1 level still takes one
        // full block.
        return {(width + 3) / 4 * block,
                static_cast<std::uint64_t>((width + 3) / 4) * ((height + 3) / 4) * block};
    }
    // The size is widened to 64 bits before multiplying, while the row pitch fits in 32 bits
    // because GetDdsLayout limits the width to 16384.
    return {width * 4, static_cast<std::uint64_t>(width) * height * 4};
}

bool GetDdsLayout(const void* data, std::uint64_t size, DdsLayout* layout, const char* source) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < kDdsHeaderSize) {
        return Fail(source, "the file is shorter than a DDS header");
    }
    // This has to be known before GetDdsFormat runs, since that reads beyond the basic header for
    // a DX10 file.
    const bool dx10 = (ReadU32(bytes, 80) & kDdsFourCcFlag) != 0 && ReadU32(bytes, 84) == FourCc("DX10");
    if (dx10 && size < kDdsDx10HeaderSize) {
        return Fail(source, "the file is shorter than its DX10 header");
    }
    // The result is built in a local and moved out only at the end, so a failed check leaves the
    // caller's layout untouched.
    DdsLayout out;
    out.m_Format = GetDdsFormat(bytes);
    if (out.m_Format == gpu::Format::kUnknown) {
        return Fail(source, "the pixel format is not recognised");
    }
    // The masks name a 32-bit format; a 24-bit file (what common image tools write) would be read with
    // its texels shifted.
    if ((ReadU32(bytes, 80) & kDdsRgbFlag) != 0 && ReadU32(bytes, 88) != 32) {
        return Fail(source, "an uncompressed image that is not 32 bits a pixel");
    }
    // Only block-compressed and 32-bit texels are pitched; other texel sizes would be misread.
    if (BlockBytes(out.m_Format) == 0 && gpu::FormatElementBytes(out.m_Format) != 4) {
        return Fail(source, "the format has neither 4 x 4 blocks nor 32-bit texels");
    }
    out.m_Height = ReadU32(bytes, 12);
    out.m_Width = ReadU32(bytes, 16);
    if (out.m_Width == 0 || out.m_Height == 0 || out.m_Width > kDdsMaxSide || out.m_Height > kDdsMaxSide) {
        return Fail(source, "the width or height is 0 or too large");
    }
    // A header may give 0 levels for an image without mipmaps, which still has its one top level.
    out.m_MipLevels = std::max(ReadU32(bytes, 28), 1u);
    // The bit width of the longer side is the length of a full chain. For 256 x 64 it is 9, for
    // the sides 256, 128 and so on down to 1.
    const auto fullChain = static_cast<std::uint32_t>(std::bit_width(std::max(out.m_Width, out.m_Height)));
    if (out.m_MipLevels > fullChain) {
        return Fail(source, "more mip levels than the size allows");
    }
    // Only a header with exactly this value is read as a cube; anything else is taken as one face.
    out.m_Faces = ReadU32(bytes, 112) == kDdsCubeAllFaces ? 6 : 1;
    if (out.m_Faces == 6 && out.m_Width != out.m_Height) {
        return Fail(source, "a cube map with faces that are not square");
    }
    out.m_DataOffset = dx10 ? kDdsDx10HeaderSize : kDdsHeaderSize;
    std::uint64_t position = out.m_DataOffset;
    // Every level of one face comes before the next face, both in the file and in the order in
    // which Direct3D 11 numbers subresources, so the list can go to the device as it is.
    for (std::uint32_t face = 0; face < out.m_Faces; ++face) {
        for (std::uint32_t level = 0; level < out.m_MipLevels; ++level) {
            // The shorter side reaches 1 before the longer one and stays there: level 7 of 256 x
            // 64 is 2 x 1, as 64 >> 7 would be 0.
            const DdsLevelPitch pitch = GetDdsLevelPitch(out.m_Format, std::max(out.m_Width >> level, 1u),
                                                         std::max(out.m_Height >> level, 1u));
            // The entry borrows the caller's bytes, so the file data must outlive the layout and
            // the texture creation that uses it.
            out.m_InitialData.push_back({bytes + position, pitch.m_RowPitch});
            position += pitch.m_Size;
        }
    }
    out.m_End = position;
    // Bytes left over after the last level are accepted. The sum needs 64 bits, as six 16384 x
    // 16384 faces at 4 bytes a texel take 6 GiB for their top levels alone.
    if (position > size) {
        return Fail(source, "the pixel data runs past the end of the file");
    }
    *layout = std::move(out);
    return true;
}

std::int32_t CreateTextureFromDds(gpu::Device* device, const void* data, std::uint64_t size,
                                  std::shared_ptr<gpu::Texture2D>* texture, const char* source) {
    DdsLayout layout;
    // The file is checked first, so that the checks run (and are logged) without a device too.
    if (!GetDdsLayout(data, size, &layout, source) || device == nullptr) {
        return kTextureFailed;
    }
    gpu::Texture2DDesc desc;
    desc.width = layout.m_Width;
    desc.height = layout.m_Height;
    desc.mipLevels = layout.m_MipLevels;
    desc.arraySize = layout.m_Faces;
    desc.format = layout.m_Format;
    desc.bindFlags = gpu::kBindShaderResource;
    // Six slices alone make an ordinary array; this flag is what allows a cube view of them.
    desc.miscFlags = layout.m_Faces == 6 ? std::uint32_t{gpu::kResourceMiscTextureCube} : 0u;
    *texture = device->CreateTexture2D(desc, layout.m_InitialData.data());
    return *texture ? kTextureOk : kTextureFailed;
}

bool LoadTextureFromMemory(sTextureImage* image, const void* data, std::uint64_t size, const char* source) {
    // The record is not passed to ReleaseTextureImage here, since that would clear the device the
    // load needs.
    gpu::Device* device = image->m_Device;
    image->m_View.reset();
    image->m_Texture.reset();
    // Also fails when the device is null, so the view creation below can use it without a test of
    // its own.
    if (CreateTextureFromDds(device, data, size, &image->m_Texture, source) != kTextureOk) {
        image->m_Texture.reset();
        return false;
    }
    // A null description views every level, as a cube for a cube texture.
    image->m_View = device->CreateShaderResourceView(image->m_Texture.get());
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Reading the header again is within bounds, because the load got this far only after
    // GetDdsLayout accepted the size.
    image->m_Width = ReadU32(bytes, 16);
    image->m_Height = ReadU32(bytes, 12);
    image->m_FirstSlice = 0;
    image->m_ViewCount = 1;
    return image->m_View != nullptr;
}

void CreateRenderTexture(sTextureImage* image, std::uint32_t width, std::uint32_t height,
                         gpu::Format format) {
    gpu::Texture2DDesc desc;
    desc.width = width;
    desc.height = height;
    // The texture is stored typeless where a counterpart is listed, and the view passed to
    // CreateSimple keeps the requested format.
    desc.format = GetTypelessFormat(format);
    desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
    CreateSimple(image, desc, format, nullptr);
}

void CreateRenderTextureArray(sTextureImage* image, std::uint32_t width, std::uint32_t height,
                              gpu::Format format, std::uint32_t slices) {
    // The lower limit of 2 keeps SelectedSlice working, since it ignores slices when there is one
    // view. The upper limit is the length of m_SliceViews.
    slices = std::clamp(slices, 2u, kMaxTargetSlices);
    gpu::Device* device = image->m_Device;
    ReleaseTextureImage(image);
    image->m_Device = device;
    if (device == nullptr) {
        return;
    }
    gpu::Texture2DDesc desc;
    desc.width = width;
    desc.height = height;
    desc.arraySize = slices;
    desc.format = GetTypelessFormat(format);
    desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
    image->m_Texture = device->CreateTexture2D(desc);
    if (image->m_Texture) {
        gpu::ViewDesc view = OneMipView(format);
        view.dimension = gpu::ViewDimension::kTexture2DArray;
        view.arraySize = slices;
        // This view spans the whole array and is the one used while more than one slice is
        // selected.
        image->m_View = device->CreateShaderResourceView(image->m_Texture.get(), &view);
        // The same description is reused, narrowed to one slice that moves along, so format and
        // dimension match the whole-array view.
        for (std::uint32_t slice = 0; slice < slices; ++slice) {
            view.firstArraySlice = slice;
            view.arraySize = 1;
            image->m_SliceViews[slice] = device->CreateShaderResourceView(image->m_Texture.get(), &view);
        }
    }
    image->m_Width = width;
    image->m_Height = height;
    image->m_FirstSlice = 0;
    // Starting at slice 0 also means that SelectSliceRange will accept a later choice of any valid
    // range.
    image->m_LastSlice = slices - 1;
    image->m_ViewCount = slices;
}

void CreateDepthTexture(sTextureImage* image, std::uint32_t width, std::uint32_t height) {
    gpu::Texture2DDesc desc;
    desc.width = width;
    desc.height = height;
    // A depth-stencil format cannot itself be sampled in Direct3D 11, so the storage is typeless
    // and the view below reads the 24 depth bits.
    desc.format = gpu::Format::kR24G8Typeless;
    desc.bindFlags = gpu::kBindDepthStencil | gpu::kBindShaderResource;
    CreateSimple(image, desc, gpu::Format::kR24UnormX8Typeless, nullptr);
}

void CreateTexture2D(sTextureImage* image, std::uint32_t width, std::uint32_t height) {
    gpu::Texture2DDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = gpu::Format::kA8Unorm;
    desc.usage = gpu::Usage::kDynamic;
    desc.bindFlags = gpu::kBindShaderResource;
    // Dynamic usage with write access lets the CPU map the texture. No initial data is given, so
    // the contents are undefined until the first write.
    desc.cpuAccessFlags = gpu::kCpuAccessWrite;
    CreateSimple(image, desc, gpu::Format::kA8Unorm, nullptr);
}

void CreateNoiseTexture(sTextureImage* image, const void* initialData) {
    gpu::Texture2DDesc desc;
    desc.width = kNoiseTextureSize;
    desc.height = kNoiseTextureSize;
    desc.format = GetTypelessFormat(gpu::Format::kR16G16B16A16Snorm);
    desc.bindFlags = gpu::kBindShaderResource;
    // The row pitch is 32 texels of 8 bytes, or 256, so a non-null initialData must hold 32 rows
    // of that, 8192 bytes.
    const gpu::SubresourceData data{initialData, kNoiseTextureSize * 8};
    CreateSimple(image, desc, gpu::Format::kR16G16B16A16Snorm, initialData != nullptr ? &data : nullptr);
}

// Expects a prepared record, as the views and the device are left as they are. GetFormat goes by
// the view, so it does not report the wrapped texture's format.
void WrapTexture(sTextureImage* image, std::shared_ptr<gpu::Texture2D> texture, std::uint32_t width,
                 std::uint32_t height) {
    image->m_Texture = std::move(texture);
    image->m_Width = width;
    image->m_Height = height;
    image->m_ViewCount = 1;
    image->m_FirstSlice = 0;
    image->m_NotOwned = true;
}

} // namespace Vyxlib
