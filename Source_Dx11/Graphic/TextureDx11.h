#pragma once
// Image records and the textures behind them: DDS files held in memory (every image of a texture pack),
// render-target, array, depth, movie and noise textures. A thin layer over the GPU device.

#include "platform/gpu/Formats.h"
#include "platform/gpu/Resources.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gpu {
class Device;
class ShaderResourceView;
} // namespace platform::gpu

namespace Vyxlib {

inline constexpr std::uint32_t kMaxTargetSlices = 8;

// The slice-selection rule shared by image records and colour views: the index of the slice view to
// use, or kMaxTargetSlices for the whole-texture view.
std::uint32_t SelectedSlice(std::uint32_t viewCount, std::uint32_t first, std::uint32_t last);
// Changes the selection only when both are below the view count, first <= last, and the current
// selection is one slice or starts at slice 0.
void SelectSliceRange(std::uint32_t viewCount, std::uint32_t* first, std::uint32_t* last,
                      std::uint32_t newFirst, std::uint32_t newLast);

// One image: a GPU texture with its shader-resource views and size. A prepared record has the device
// set, everything else empty and a view count of 1.
struct sTextureImage {
    platform::gpu::Device* m_Device = nullptr;
    std::shared_ptr<platform::gpu::ShaderResourceView> m_View;
    std::array<std::shared_ptr<platform::gpu::ShaderResourceView>, kMaxTargetSlices> m_SliceViews;
    std::shared_ptr<platform::gpu::Texture2D> m_Texture;
    std::uint32_t m_Width = 0;
    std::uint32_t m_Height = 0;
    std::uint32_t m_FirstSlice = 0;
    std::uint32_t m_LastSlice = 0;
    std::uint32_t m_ViewCount = 1;
    bool m_NotOwned = false;

    // The slice view when one slice of an array is selected, else the whole-texture view.
    platform::gpu::ShaderResourceView* CurrentView() const;
    void SetSliceRange(std::uint32_t first, std::uint32_t last);
    platform::gpu::ShaderResourceView* GetSliceView(std::uint32_t slice) const;
    // The format of the whole-texture view (unknown without one).
    platform::gpu::Format GetFormat() const;
};

// Device set, everything else empty, view count 1, owned.
void PrepareTextureImage(sTextureImage* image, platform::gpu::Device* device);
// Drops the views and the texture (a texture that is not owned is only let go) and clears texture, size
// and device.
void ReleaseTextureImage(sTextureImage* image);

// Results of the creation calls, as the device reports them.
inline constexpr std::int32_t kTextureOk = 0;
inline constexpr std::int32_t kTextureFailed = static_cast<std::int32_t>(0x80004005u);

// What the header of a DDS file says, checked against the file's size.
inline constexpr std::uint32_t kDdsHeaderSize = 128;
inline constexpr std::uint32_t kDdsDx10HeaderSize = 148;
inline constexpr std::uint32_t kDdsCubeAllFaces = 0xFE00;

struct DdsLevelPitch {
    std::uint32_t m_RowPitch = 0;
    std::uint64_t m_Size = 0;
};

struct DdsLayout {
    std::uint32_t m_Width = 0;
    std::uint32_t m_Height = 0;
    std::uint32_t m_MipLevels = 1;
    std::uint32_t m_Faces = 1;
    platform::gpu::Format m_Format = platform::gpu::Format::kUnknown;
    std::uint32_t m_DataOffset = kDdsHeaderSize;
    // One entry per face and level, face-major, pointing into the file.
    std::vector<platform::gpu::SubresourceData> m_InitialData;
    // Bytes from the start of the file to the end of the last level.
    std::uint64_t m_End = 0;
};

// Format of the texture resource behind a view of `format`.
platform::gpu::Format GetTypelessFormat(platform::gpu::Format format);
// The letters R, G, B (and A when the alpha flag is set) placed in the bytes their masks select; 0
// without the RGB flag. `header` holds at least kDdsHeaderSize bytes.
std::uint32_t GetDdsChannelCode(const std::uint8_t* header);
// kUnknown when the pixel format is not recognised. `header` holds at least kDdsDx10HeaderSize bytes
// when its FourCC is DX10.
platform::gpu::Format GetDdsFormat(const std::uint8_t* header);
// Row pitch and size of one level: 4 x 4 blocks for BC formats, 4 bytes per texel otherwise.
DdsLevelPitch GetDdsLevelPitch(platform::gpu::Format format, std::uint32_t width, std::uint32_t height);
// Reads and checks the header: size, format, faces and levels must fit in `size` bytes. False, with
// one debug-log line, for a file that cannot be loaded; the line names `source` (the file and image)
// when given.
bool GetDdsLayout(const void* data, std::uint64_t size, DdsLayout* layout, const char* source = nullptr);

// Creates the 2-D (or cube) texture of a DDS file; kTextureFailed for an unrecognised or short file.
std::int32_t CreateTextureFromDds(platform::gpu::Device* device, const void* data, std::uint64_t size,
                                  std::shared_ptr<platform::gpu::Texture2D>* texture,
                                  const char* source = nullptr);
// Loads one DDS file into a prepared record; false (no texture, null view) when it cannot.
bool LoadTextureFromMemory(sTextureImage* image, const void* data, std::uint64_t size,
                           const char* source = nullptr);

void CreateRenderTexture(sTextureImage* image, std::uint32_t width, std::uint32_t height,
                         platform::gpu::Format format);
// 2 to 8 slices (clamped), each with a view of its own; the whole array is selected.
void CreateRenderTextureArray(sTextureImage* image, std::uint32_t width, std::uint32_t height,
                              platform::gpu::Format format, std::uint32_t slices);
// 24-bit depth, 8-bit stencil, sampled as depth.
void CreateDepthTexture(sTextureImage* image, std::uint32_t width, std::uint32_t height);
// A dynamic single-channel texture the CPU writes each frame.
void CreateTexture2D(sTextureImage* image, std::uint32_t width, std::uint32_t height);
// 32 x 32, four signed-normalised 16-bit channels, 256 bytes per row of `initialData`.
inline constexpr std::uint32_t kNoiseTextureSize = 32;
void CreateNoiseTexture(sTextureImage* image, const void* initialData);
// Refers to a texture owned elsewhere; no view is made.
void WrapTexture(sTextureImage* image, std::shared_ptr<platform::gpu::Texture2D> texture, std::uint32_t width,
                 std::uint32_t height);

} // namespace Vyxlib
