// GEX2 set-up: the data is an outside file, so every offset, count and index is checked before it is
// used; then the kept sections are copied into the set-up block, the vertices converted into staging
// memory and the GPU buffers created on the engine device.
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

// Tag handed to both allocators in Construct, next to the file and line.
constexpr const char* kSetupTag = "Vyxlib::CGex2::Construct";
// Bytes kept at the front of the set-up block for the header copy. It is a multiple of 16, so the
// first block behind it is aligned whenever the base is.
constexpr std::uint64_t kSetupHeaderBytes = 48;

// Rounds up to the next multiple of 16: 0 stays 0, 1 becomes 16, 16 stays 16 and 17 becomes 32.
constexpr std::uint64_t Round16(std::uint64_t value) {
    return (value + 15) / 16 * 16;
}

// Copies the value out byte by byte, because a file offset need not be aligned for T. It checks no
// bounds; the caller must have proved that offset + sizeof(T) lies inside the data.
template <typename T> T Read(const std::uint8_t* bytes, std::uint64_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

// Logs the reason with one number, which is a size, an offset or a record index depending on the
// check, and returns false so that a check can end with a single return statement.
bool Refuse(const char* what, std::uint64_t value) {
    platform::os::DebugPrint("CGex2::GetSections: %s (%llu)\n", what, static_cast<unsigned long long>(value));
    return false;
}

// Record bytes of section k for the header's flags and version.
std::uint32_t RecordSize(std::uint32_t k, std::uint16_t flags, std::uint16_t version) {
    // Indexed by section number. The entries of the three sections handled in the switch are never
    // read from here, since their size depends on the header.
    static constexpr std::uint32_t kFixed[kGex2SectionCount] = {56, 36, 80, 2,  20, 8,  1,
                                                                4,  16, 6,  12, 20, 12, 0};
    switch (k) {
    case kGex2Values:
        return version == kGex2KeyVersion ? 8 : 4;
    case kGex2Indices:
        // The index section is counted in triangles, not in indices: three 32-bit indices take 12
        // bytes, three 16-bit ones take 6.
        return (flags & kGex2Index32) != 0 ? 12 : 6;
    case kGex2Vertices:
        return Gex2FileStride(flags);
    default:
        return kFixed[k];
    }
}
// Record bytes of the extended blocks, indexed by block number. FillSizes multiplies the same
// counts by the same 16, 4, 64 and 24, so a change here has to be made there too.
constexpr std::uint32_t kExtendedRecord[kGex2ExtendedCount] = {16, 4, 64, 24};

// Byte range of one section in the file, with end exclusive. GetSections collects these to find
// overlaps.
struct Span {
    std::uint64_t begin;
    std::uint64_t end;
    const char* name;
};

// Passes when the track's whole run lies in the value section. With 100 values, first 98 and count
// 2 end at 100 and pass, while count 3 is refused. An empty track passes whatever its first value
// is, as nothing is read for it. The sum is taken in 64 bits so that it can't wrap.
bool CheckTrack(const Gex2Track& track, std::uint32_t valueCount, std::uint64_t where) {
    if (track.m_Count != 0 && track.First() + std::uint64_t{track.m_Count} > valueCount) {
        return Refuse("a track's values pass the value section", where);
    }
    return true;
}

// The triangles of a mesh, checked against the vertex count.
template <typename Index>
bool CheckIndices(const std::uint8_t* indices, std::uint64_t first, std::uint64_t triangles,
                  std::uint32_t vertexCount, std::uint64_t mesh) {
    // The caller has already checked the triangle range, so this start and the reads after it stay
    // inside the index section. Three indices make a triangle, hence the factor 3.
    const std::uint8_t* p = indices + first * 3 * sizeof(Index);
    for (std::uint64_t i = 0; i < triangles * 3; ++i) {
        if (Read<Index>(p, i * sizeof(Index)) >= vertexCount) {
            return Refuse("a mesh index is not below the vertex count", mesh);
        }
    }
    return true;
}

// Checks every index that one section holds into another. It needs the sections placed first: an
// absent section has had its count set to 0, so its loop doesn't run and its null pointer isn't
// read. FillSizes and Construct rely on these checks and don't repeat them.
bool CheckReferences(const Gex2SectionInfo& info) {
    const std::uint32_t* counts = info.m_Counts;
    const std::uint32_t jointCount = info.m_ExtendedCounts[kGex2Joints];
    // Objects take their binding codes one range after another, so that code index = binding index.
    std::uint64_t nextCode = 0;
    for (std::uint32_t i = 0; i < counts[kGex2Objects]; ++i) {
        const auto* object = info.m_Sections[kGex2Objects] + std::uint64_t{i} * sizeof(Gex2Object);
        const auto bindings = Read<std::uint16_t>(object, offsetof(Gex2Object, m_BindingCount));
        const auto first = Read<std::uint64_t>(object, offsetof(Gex2Object, m_FirstBinding));
        const auto kind = Read<std::uint8_t>(object, offsetof(Gex2Object, m_TransformKind));
        const auto transform = Read<std::uint32_t>(object, offsetof(Gex2Object, m_TransformIndex));
        // nextCode never exceeds the code count, and first equals it once the left test has
        // passed, so the subtraction can't wrap. With 5 codes and objects of 3 and 2 bindings, the
        // first values must be 0 and 3. Gaps, shared ranges and reordered objects are all refused.
        if (first != nextCode || bindings > counts[kGex2BindingCodes] - first) {
            return Refuse("an object's binding codes do not follow the previous object's inside the codes",
                          i);
        }
        nextCode += bindings;
        // Only kinds 1 and 2 name a transform record; for other kinds the index is not looked at.
        if ((kind == 1 && transform >= counts[kGex2StaticTransforms]) ||
            (kind == 2 && transform >= counts[kGex2AnimTransforms])) {
            return Refuse("an object's transform record is out of range", i);
        }
    }
    for (std::uint32_t i = 0; i < counts[kGex2BindingCodes]; ++i) {
        const auto code = Read<std::uint16_t>(info.m_Sections[kGex2BindingCodes], std::uint64_t{i} * 2);
        // The top four bits are the kind and the low twelve the index, so 0x3005 is kind 3, mesh
        // 5. Construct splits the code in the same way and must agree with this on which kind uses
        // which table.
        const std::uint32_t kind = code >> 12;
        const std::uint32_t index = code & 0xFFFu;
        const bool material = kind == 2 || kind == 5 || kind == 6;
        // A palette code is accepted with any index when the model has no palettes at all, because
        // Construct then stores a null address instead of indexing the table.
        if ((material && index >= counts[kGex2Materials]) || (kind == 3 && index >= counts[kGex2Meshes]) ||
            (kind == 4 && info.m_ExtendedCounts[kGex2Palettes] > 0 &&
             index >= info.m_ExtendedCounts[kGex2Palettes])) {
            return Refuse("a binding code's index is outside its table", i);
        }
    }
    for (std::uint32_t i = 0; i < counts[kGex2Materials]; ++i) {
        const auto* material = info.m_Sections[kGex2Materials] + std::uint64_t{i} * sizeof(Gex2Material);
        const auto firstTexture = Read<std::uint16_t>(material, offsetof(Gex2Material, m_FirstTexture));
        const auto textures = Read<std::uint16_t>(material, offsetof(Gex2Material, m_TextureCount));
        const auto firstParam = Read<std::uint16_t>(material, offsetof(Gex2Material, m_FirstParam));
        const auto params = Read<std::uint16_t>(material, offsetof(Gex2Material, m_ParamCount));
        // The 16-bit fields are added as 32-bit values, so 65535 + 1 gives 65536 and not 0.
        if (firstTexture + std::uint32_t{textures} > counts[kGex2TextureRefs] ||
            firstParam + std::uint32_t{params} > counts[kGex2Tracks]) {
            return Refuse("a material's texture references or parameter tracks are out of range", i);
        }
    }
    for (std::uint32_t i = 0; i < counts[kGex2TextureRefs]; ++i) {
        // The image number is the 16-bit value at byte 4 of the 12-byte reference.
        const auto image = Read<std::uint16_t>(info.m_Sections[kGex2TextureRefs],
                                               std::uint64_t{i} * sizeof(Gex2TextureRef) + 4);
        if (image >= CGex2::kTextureSlots) {
            return Refuse("a texture reference is not below 256", i);
        }
    }
    const std::uint32_t values = counts[kGex2Values];
    for (std::uint32_t i = 0; i < counts[kGex2Tracks]; ++i) {
        if (!CheckTrack(Read<Gex2Track>(info.m_Sections[kGex2Tracks], std::uint64_t{i} * 8), values, i)) {
            return false;
        }
    }
    // An 80-byte animated transform is ten 8-byte tracks in a row, so the section is walked as one
    // flat list of tracks. A refusal therefore reports the track number: 23 means track 3 of
    // transform 2.
    for (std::uint32_t i = 0; i < counts[kGex2AnimTransforms] * 10; ++i) {
        if (!CheckTrack(Read<Gex2Track>(info.m_Sections[kGex2AnimTransforms], std::uint64_t{i} * 8), values,
                        i)) {
            return false;
        }
    }
    const std::uint32_t vertexCount = counts[kGex2Vertices];
    for (std::uint32_t i = 0; i < counts[kGex2Meshes]; ++i) {
        const auto mesh = Read<Gex2FileMesh>(info.m_Sections[kGex2Meshes], std::uint64_t{i} * 16);
        // The first test must come before the subtraction, which would wrap if the start lay past
        // the section. With 100 triangles, a mesh starting at 90 may have 10 but not 11.
        if (mesh.m_FirstTriangle > counts[kGex2Indices] ||
            mesh.m_TriangleCount > counts[kGex2Indices] - mesh.m_FirstTriangle) {
            return Refuse("a mesh's triangles pass the index section", i);
        }
        // The index width comes from the same flag that RecordSize used to measure the section, so
        // the reads cover exactly the bytes that were bounds-checked.
        const bool ok = (info.m_Flags & kGex2Index32) != 0
                            ? CheckIndices<std::uint32_t>(info.m_Sections[kGex2Indices], mesh.m_FirstTriangle,
                                                          mesh.m_TriangleCount, vertexCount, i)
                            : CheckIndices<std::uint16_t>(info.m_Sections[kGex2Indices], mesh.m_FirstTriangle,
                                                          mesh.m_TriangleCount, vertexCount, i);
        if (!ok) {
            return false;
        }
    }
    for (std::uint32_t i = 0; i < jointCount; ++i) {
        const auto parent =
            Read<std::int32_t>(info.m_Extended[kGex2Joints],
                               std::uint64_t{i} * sizeof(Gex2Joint) + offsetof(Gex2Joint, m_Parent));
        // A parent must have a lower number than its child, which rules out cycles and lets one
        // forward pass handle parents first. Negative values pass and mean no parent, so joint 0
        // can only be a root.
        if (parent >= static_cast<std::int32_t>(i)) {
            return Refuse("a joint's parent does not come before it", i);
        }
    }
    const std::uint32_t inverseBinds = info.m_ExtendedCounts[kGex2InverseBinds];
    // A model with joints may leave the inverse bind matrices out, but if it has them there must
    // be one for each joint.
    if (jointCount > 0 && inverseBinds != 0 && inverseBinds != jointCount) {
        return Refuse("the inverse bind matrices do not match the joints", inverseBinds);
    }
    // The lists are counted in units of four bytes, but a palette's offset and length are in
    // single bytes, one per joint number. A count of 3 gives 12 bytes, so offset 10 leaves room
    // for 2 joints.
    const std::uint64_t listBytes = std::uint64_t{info.m_ExtendedCounts[kGex2PaletteLists]} * 4;
    for (std::uint32_t i = 0; i < info.m_ExtendedCounts[kGex2Palettes]; ++i) {
        const auto palette = Read<Gex2SkinPalette>(info.m_Extended[kGex2Palettes], std::uint64_t{i} * 16);
        const std::int32_t count = palette.m_JointCount;
        // The negative count is refused first, since the cast below would turn it into a huge
        // unsigned value.
        if (count < 0 || palette.m_ListOffset > listBytes ||
            static_cast<std::uint64_t>(count) > listBytes - palette.m_ListOffset) {
            return Refuse("a skin palette's joint list passes the palette lists", i);
        }
        // In a model without joints any palette with entries is refused here, because no number is
        // below 0.
        for (std::int32_t k = 0; k < count; ++k) {
            if (info.m_Extended[kGex2PaletteLists][palette.m_ListOffset + static_cast<std::uint64_t>(k)] >=
                jointCount) {
                return Refuse("a skin palette names a joint the model does not have", i);
            }
        }
    }
    return true;
}

// Works out the byte size of every block that Construct will place. It runs after CheckReferences
// and trusts the counts and records it reads.
void FillSizes(Gex2SectionInfo& info) {
    const std::uint32_t* counts = info.m_Counts;
    const std::uint32_t* ext = info.m_ExtendedCounts;
    std::uint64_t bindings = 0;
    std::uint64_t indexBytes = 0;
    const std::uint64_t indexSize = (info.m_Flags & kGex2Index32) != 0 ? 4 : 2;
    for (std::uint32_t i = 0; i < counts[kGex2Objects]; ++i) {
        // The objects' ranges follow one another from 0, so the sum is also the end of the last
        // range and can't exceed the code count. That is why it fits the 32-bit field below.
        bindings +=
            Read<std::uint16_t>(info.m_Sections[kGex2Objects],
                                std::uint64_t{i} * sizeof(Gex2Object) + offsetof(Gex2Object, m_BindingCount));
    }
    for (std::uint32_t i = 0; i < counts[kGex2Meshes]; ++i) {
        // The first four bytes of a 16-byte mesh record are its triangle count. The sum goes over
        // the meshes and not over the index section, because Construct copies each mesh's range
        // separately: triangles named by two meshes take space twice. Ten triangles with 16-bit
        // indices add 10 * 3 * 2 = 60 bytes.
        indexBytes +=
            std::uint64_t{Read<std::uint32_t>(info.m_Sections[kGex2Meshes], std::uint64_t{i} * 16)} * 3 *
            indexSize;
    }
    info.m_BindingCount = static_cast<std::uint32_t>(bindings);
    // A mesh's set-up record is our Gex2Mesh, which is larger than the original's (it holds a shared
    // pointer): every caller sizes the block from CalcSetupSize and no file stores the figure.
    info.m_MeshBytes = sizeof(Gex2Mesh) * std::uint64_t{counts[kGex2Meshes]};
    // One record for each code that an object owns; codes behind the last object's range get none.
    info.m_BindingBytes = sizeof(Gex2Binding) * bindings;
    info.m_ObjectBytes = 56ull * counts[kGex2Objects];
    info.m_StaticBytes = 36ull * counts[kGex2StaticTransforms];
    info.m_AnimatedBytes = 80ull * counts[kGex2AnimTransforms];
    info.m_MaterialBytes = 20ull * counts[kGex2Materials];
    info.m_NameBytes = counts[kGex2Names];
    info.m_TrackBytes = 8ull * counts[kGex2Tracks];
    info.m_ValueBytes =
        std::uint64_t{RecordSize(kGex2Values, info.m_Flags, info.m_Version)} * counts[kGex2Values];
    info.m_TextureRefBytes = 12ull * counts[kGex2TextureRefs];
    info.m_Section10Bytes = 12ull * counts[kGex2Section10];
    info.m_Section11Bytes = 20ull * counts[kGex2Section11];
    info.m_PaletteBytes = 16ull * ext[kGex2Palettes];
    info.m_PaletteListBytes = 4ull * ext[kGex2PaletteLists];
    info.m_InverseBindBytes = 64ull * ext[kGex2InverseBinds];
    info.m_JointBytes = 24ull * ext[kGex2Joints];
    info.m_IndexBytes = indexBytes;
    // Uses the converted stride, since staging and the vertex buffer hold converted vertices.
    info.m_VertexBytes = std::uint64_t{info.m_Stride} * counts[kGex2Vertices];
}

// The set-up blocks in their placement order.
std::array<std::uint64_t, 16> BlockSizes(const Gex2SectionInfo& info) {
    // Must list each block that Construct takes from the cursor. The cursor has no limit of its
    // own, so a block added only there would run past the end of the memory that SetupSize asked
    // for.
    return {info.m_MeshBytes,     info.m_BindingBytes,    info.m_ObjectBytes,      info.m_StaticBytes,
            info.m_AnimatedBytes, info.m_MaterialBytes,   info.m_NameBytes,        info.m_TrackBytes,
            info.m_ValueBytes,    info.m_TextureRefBytes, info.m_Section10Bytes,   info.m_Section11Bytes,
            info.m_PaletteBytes,  info.m_JointBytes,      info.m_InverseBindBytes, info.m_PaletteListBytes};
}

// Rounds each block separately, exactly as the cursor does. A model with nothing but 10 name bytes
// needs 48 + 16 = 64, and one with no blocks still needs 48.
std::uint64_t SetupSize(const Gex2SectionInfo& info) {
    std::uint64_t total = kSetupHeaderBytes;
    for (const std::uint64_t bytes : BlockSizes(info)) {
        total += Round16(bytes);
    }
    return total;
}

// Staging holds the vertices first and the indices from the next 16-byte boundary. 100 vertex
// bytes and 60 index bytes give 112 + 64 = 176.
std::uint64_t GpuDataSize(const Gex2SectionInfo& info) {
    return Round16(info.m_IndexBytes) + Round16(info.m_VertexBytes);
}

// Carves the set-up block in placement order; every block starts on a 16-byte boundary.
class CSetupCursor {
public:
    // The base has to be 16-byte aligned for the blocks to be so, because only the offsets are
    // kept to multiples of 16.
    explicit CSetupCursor(std::uint8_t* base) : m_base(base), m_used(kSetupHeaderBytes) {}
    // An empty block gives null and takes no space, so an absent section ends up as a null member
    // pointer. There is no check against the end of the block.
    std::uint8_t* Take(std::uint64_t bytes) {
        std::uint8_t* at = bytes == 0 ? nullptr : m_base + m_used;
        m_used += Round16(bytes);
        return at;
    }
    // For 0 bytes the source may be null, as it is for an absent section; it isn't touched then.
    std::uint8_t* Copy(const std::uint8_t* from, std::uint64_t bytes) {
        std::uint8_t* at = Take(bytes);
        if (at != nullptr) {
            std::memcpy(at, from, bytes);
        }
        return at;
    }

private:
    std::uint8_t* m_base;
    std::uint64_t m_used;
};

// Gives a borrowed pointer that the device object keeps owning, or null when there is no device
// object or it has no device yet.
gpu::Device* EngineDevice() {
    DeviceDx11* device = GetDeviceObject();
    return device != nullptr ? device->m_Device.get() : nullptr;
}

// A buffer of `bytes` initial bytes; no call for 0 bytes (a zero-byte buffer is refused by the device).
bool CreateStaticBuffer(std::shared_ptr<gpu::Buffer>& out, std::uint32_t bind, const void* bytes,
                        std::uint64_t size) {
    // Nothing to create counts as success and leaves out as it was, so callers need no special
    // case for empty data.
    if (size == 0) {
        return true;
    }
    gpu::Device* device = EngineDevice();
    // The buffer description holds a 32-bit width; a larger size is refused here, as the cast
    // below would cut it short.
    if (device == nullptr || size > 0xFFFFFFFFu) {
        platform::os::DebugPrint("CGex2::Construct: no device for a buffer of %llu bytes\n",
                                 static_cast<unsigned long long>(size));
        return false;
    }
    gpu::BufferDesc desc;
    desc.byteWidth = static_cast<std::uint32_t>(size);
    desc.usage = gpu::Usage::kDefault;
    desc.bindFlags = bind;
    const gpu::SubresourceData initial{bytes, 0};
    out = device->CreateBuffer(desc, &initial);
    if (out == nullptr) {
        platform::os::DebugPrint("CGex2::Construct: the device refused a buffer of %llu bytes\n",
                                 static_cast<unsigned long long>(size));
        return false;
    }
    return true;
}

// Maps 0 to 0.0, 51 to 0.2 and 255 to 1.0.
float Unit(std::uint8_t b) {
    return static_cast<float>(b) / 255.0f;
}

// Returns the position behind the written floats, which lets the Put functions be chained through
// one moving output pointer.
std::uint8_t* PutFloats(std::uint8_t* out, const float* values, int n) {
    std::memcpy(out, values, sizeof(float) * static_cast<std::size_t>(n));
    return out + sizeof(float) * static_cast<std::size_t>(n);
}

// Four bytes as three signed unit values (the fourth is not read).
std::uint8_t* PutDirection(std::uint8_t* out, const std::uint8_t* in) {
    const float v[3] = {Unit(in[0]) * 2.0f - 1.0f, Unit(in[1]) * 2.0f - 1.0f, Unit(in[2]) * 2.0f - 1.0f};
    return PutFloats(out, v, 3);
}

// Four bytes become four floats in the same order, so 4 bytes of input fill 16 of output.
std::uint8_t* PutColor(std::uint8_t* out, const std::uint8_t* in) {
    const float v[4] = {Unit(in[0]), Unit(in[1]), Unit(in[2]), Unit(in[3])};
    return PutFloats(out, v, 4);
}

// Two signed 16-bit values with 1024 as one unit. The second is also shifted up by one: s = 512
// gives 0.5, t = -1024 gives 0 and t = 0 gives 1.
std::uint8_t* PutUv(std::uint8_t* out, const std::uint8_t* in) {
    const float s = static_cast<float>(Read<std::int16_t>(in, 0));
    const float t = static_cast<float>(Read<std::int16_t>(in, 2));
    const float v[2] = {s / 1024.0f, (t + 1024.0f) / 1024.0f};
    return PutFloats(out, v, 2);
}

} // namespace

// Size of one vertex as the file packs it. The amounts must equal the steps by which
// ConvertGex2Vertices advances its input, because RecordSize uses this to bounds-check the vertex
// section. Position, normal and one UV set give 12 + 4 + 4 = 20.
std::uint32_t Gex2FileStride(std::uint16_t flags) {
    std::uint32_t stride = 0;
    stride += (flags & kGex2Position) != 0 ? 12 : 0;
    stride += (flags & kGex2Skin) != 0 ? 8 : 0;
    stride += (flags & kGex2Normal) != 0 ? 4 : 0;
    stride += (flags & kGex2Tangent) != 0 ? 8 : 0;
    stride += (flags & kGex2Color) != 0 ? 4 : 0;
    stride += (flags & kGex2Extra0) != 0 ? 4 : 0;
    stride += (flags & kGex2Extra1) != 0 ? 4 : 0;
    for (const std::uint16_t uv : {kGex2Uv0, kGex2Uv1, kGex2Uv2}) {
        stride += (flags & uv) != 0 ? 4 : 0;
    }
    return stride;
}

// Size of one vertex after conversion, to be kept equal to the output steps of
// ConvertGex2Vertices. Position and skin data keep their size; the other attributes grow from
// bytes or 16-bit values to floats. The 20-byte example of position, normal and one UV set becomes
// 12 + 12 + 8 = 32.
std::uint32_t Gex2ConvertedStride(std::uint16_t flags) {
    std::uint32_t stride = 0;
    stride += (flags & kGex2Position) != 0 ? 12 : 0;
    stride += (flags & kGex2Skin) != 0 ? 8 : 0;
    stride += (flags & kGex2Normal) != 0 ? 12 : 0;
    stride += (flags & kGex2Tangent) != 0 ? 24 : 0;
    stride += (flags & kGex2Color) != 0 ? 16 : 0;
    stride += (flags & kGex2Extra0) != 0 ? 16 : 0;
    stride += (flags & kGex2Extra1) != 0 ? 16 : 0;
    for (const std::uint16_t uv : {kGex2Uv0, kGex2Uv1, kGex2Uv2}) {
        stride += (flags & uv) != 0 ? 8 : 0;
    }
    return stride;
}

// Converts interleaved vertices, taking the attributes in one fixed order for input and output.
// The input needs count times the file stride and the output count times the converted stride;
// neither is checked here. The two ranges must not overlap, as the output usually grows faster
// than the input is read.
void ConvertGex2Vertices(std::uint8_t* out, const std::uint8_t* in, std::uint32_t count,
                         std::uint16_t flags) {
    for (std::uint32_t v = 0; v < count; ++v) {
        if ((flags & kGex2Position) != 0) {
            std::memcpy(out, in, 12);
            out += 12;
            in += 12;
        }
        if ((flags & kGex2Skin) != 0) {
            std::memcpy(out, in, 8);
            // The first four of the eight bytes are the weights. The test reads the input and the
            // fix goes to the output, after the copy that would otherwise overwrite it.
            if (in[0] == 0 && in[1] == 0 && in[2] == 0 && in[3] == 0) {
                out[0] = 255; // an unweighted vertex follows its first joint fully
            }
            out += 8;
            in += 8;
        }
        if ((flags & kGex2Normal) != 0) {
            out = PutDirection(out, in);
            in += 4;
        }
        // Eight bytes hold two directions, each converted on its own to 12 bytes.
        if ((flags & kGex2Tangent) != 0) {
            out = PutDirection(out, in);
            out = PutDirection(out, in + 4);
            in += 8;
        }
        // The two extra attributes convert like colour, so that the data fills the 16 bytes the stride
        // and the stream table give them.
        for (const std::uint16_t bit : {kGex2Color, kGex2Extra0, kGex2Extra1}) {
            if ((flags & bit) != 0) {
                out = PutColor(out, in);
                in += 4;
            }
        }
        for (const std::uint16_t uv : {kGex2Uv0, kGex2Uv1, kGex2Uv2}) {
            if ((flags & uv) != 0) {
                out = PutUv(out, in);
                in += 4;
            }
        }
    }
}

// Reads the header, bounds-checks each section and fills out. The result is built in a local and
// copied only at the end, so on any refusal a non-null out is left in its default state and never
// half filled.
bool CGex2::GetSections(const void* data, std::uint64_t size, Gex2SectionInfo* out) {
    if (out == nullptr) {
        return false;
    }
    *out = {};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < kGex2HeaderSize) {
        return Refuse("the data is shorter than the header", size);
    }
    Gex2SectionInfo info;
    // The header fields are read at fixed byte offsets, which the size test above has shown to be
    // present.
    info.m_Flags = Read<std::uint16_t>(bytes, 6);
    info.m_PaletteMode = Read<std::uint16_t>(bytes, 8);
    info.m_Version = Read<std::uint16_t>(bytes, 10);
    info.m_FrameCount = Read<std::uint16_t>(bytes, 14);
    const bool extended = (info.m_Flags & kGex2Extended) != 0;
    const std::uint64_t headerSize = extended ? kGex2ExtendedHeaderSize : kGex2HeaderSize;
    // The extended tables lie behind the basic header, so they need this second size test before
    // anything reads them.
    if (size < headerSize) {
        return Refuse("the data is shorter than the extended header", size);
    }
    // Has room for every section and extended block, so place can append without a limit check.
    std::array<Span, kGex2SectionCount + kGex2ExtendedCount> spans{};
    std::size_t spanCount = 0;
    // Checks one section and sets its pointer. The count is taken by reference because an offset
    // of 0 must reset it, which later code relies on to skip absent sections.
    const auto place = [&](std::uint64_t offset, std::uint32_t& count, std::uint64_t record,
                           const std::uint8_t*& at, const char* name) {
        if (offset == 0) {
            count = 0; // absent
            return true;
        }
        // A 32-bit count times a small record size can't overflow 64 bits.
        const std::uint64_t length = std::uint64_t{count} * record;
        // The offset is compared with size before size - offset is formed, so that can't wrap. In
        // 1000 bytes of data a section at 900 may be 100 bytes long but not 101. Sections may not
        // start inside the header.
        if (offset < headerSize || offset > size || length > size - offset) {
            return Refuse(name, offset);
        }
        at = bytes + offset;
        // An empty section occupies no bytes and can't overlap anything, so it gets no span.
        if (length > 0) {
            spans[spanCount++] = {offset, offset + length, name};
        }
        return true;
    };
    for (std::uint32_t k = 0; k < kGex2SectionCount; ++k) {
        // Offsets are 8 bytes each from byte 40 and counts 4 bytes each from byte 168: section 3
        // has its offset at 64 and its count at 180. The count must be stored before the call,
        // which reads and may clear it.
        info.m_Counts[k] = Read<std::uint32_t>(bytes, 168 + 4 * k);
        if (!place(Read<std::uint64_t>(bytes, 40 + 8 * k), info.m_Counts[k],
                   RecordSize(k, info.m_Flags, info.m_Version), info.m_Sections[k],
                   "a section lies outside the data")) {
            return false;
        }
    }
    if (extended) {
        for (std::uint32_t k = 0; k < kGex2ExtendedCount; ++k) {
            info.m_ExtendedCounts[k] = Read<std::uint32_t>(bytes, 256 + 4 * k);
            // The same layout for the extended blocks: block 2 has its offset at 240 and its count
            // at 264.
            if (!place(Read<std::uint64_t>(bytes, 224 + 8 * k), info.m_ExtendedCounts[k], kExtendedRecord[k],
                       info.m_Extended[k], "an extended block lies outside the data")) {
                return false;
            }
        }
    }
    // Sorted by start, it is enough to compare each span with the one before it.
    std::sort(spans.begin(), spans.begin() + static_cast<std::ptrdiff_t>(spanCount),
              [](const Span& a, const Span& b) { return a.begin < b.begin; });
    for (std::size_t i = 1; i < spanCount; ++i) {
        // The end is exclusive, so 100..200 followed by 200..300 passes.
        if (spans[i].begin < spans[i - 1].end) {
            return Refuse("two sections overlap", spans[i].begin);
        }
    }
    info.m_FileStride = Gex2FileStride(info.m_Flags);
    info.m_Stride = Gex2ConvertedStride(info.m_Flags);
    // Follows the placement checks, because it reads records through the section pointers.
    if (!CheckReferences(info)) {
        return false;
    }
    FillSizes(info);
    *out = info;
    return true;
}

// Returns 0 for refused data. Valid data gives at least 48, so 0 can't be mistaken for a real
// size.
std::uint64_t CGex2::CalcSetupSize(const void* data, std::uint64_t size) {
    Gex2SectionInfo info;
    return GetSections(data, size, &info) ? SetupSize(info) : 0;
}

// Expects info from a successful GetSections call and spares a second walk through the data.
std::uint64_t CGex2::CalcSetupSize(const Gex2SectionInfo& info) {
    return SetupSize(info);
}

std::uint64_t CGex2::CalcGpuDataSize(const Gex2SectionInfo& info) {
    return GpuDataSize(info);
}

// Here 0 has two meanings: the data was refused, or the model has neither vertex nor index bytes.
// Callers that must tell them apart need GetSections.
std::uint64_t CGex2::CalcGpuDataSize(const void* data, std::uint64_t size) {
    Gex2SectionInfo info;
    return GetSections(data, size, &info) ? GpuDataSize(info) : 0;
}

// Returns 1 on success and 0 on failure. The caller may pass its own memory, sized by
// CalcSetupSize and CalcGpuDataSize and 16-byte aligned, or null to have it allocated here. The
// members set below point into these two blocks and not into data, so the blocks must stay in
// place as long as the members are used.
std::int32_t CGex2::Construct(const void* data, std::uint64_t size, void* setup, void* staging) {
    Gex2SectionInfo info;
    if (m_Objects != nullptr || !GetSections(data, size, &info)) {
        return 0;
    }
    const std::uint64_t setupSize = SetupSize(info);
    const std::uint64_t stagingSize = GpuDataSize(info);
    if (setup == nullptr) {
        // Memory allocated here is also recorded in an owned member; memory from the caller is
        // not, which keeps the two cases apart.
        setup = m_OwnedSetup = CpuMemoryAllocAlign(16, setupSize, __FILE__, kSetupTag, __LINE__);
    }
    if (staging == nullptr && stagingSize > 0) {
        staging = m_OwnedStaging = GpuMemoryAllocAlign(16, stagingSize, __FILE__, kSetupTag, __LINE__);
    }
    // A null staging pointer is fine as long as there is nothing to stage.
    if (setup == nullptr || (stagingSize > 0 && staging == nullptr)) {
        platform::os::DebugPrint("CGex2::Construct: no memory for %llu set-up and %llu staging bytes\n",
                                 static_cast<unsigned long long>(setupSize),
                                 static_cast<unsigned long long>(stagingSize));
        return 0;
    }
    m_ObjectCount = info.m_Counts[kGex2Objects];
    m_VertexCount = info.m_Counts[kGex2Vertices];
    m_JointCount = info.m_ExtendedCounts[kGex2Joints];
    m_Flags = info.m_Flags;
    m_PaletteMode = info.m_PaletteMode;
    m_Version = info.m_Version;

    // Step 3: the header copy, then every kept block in placement order.
    auto* base = static_cast<std::uint8_t*>(setup);
    // The block's copy has to stay within the 48 bytes that the cursor leaves in front of the
    // first block.
    std::memcpy(base, data, sizeof(m_HeaderCopy));
    std::memcpy(m_HeaderCopy, data, sizeof(m_HeaderCopy));
    CSetupCursor cursor(base);
    const auto& s = info.m_Sections;
    const auto& e = info.m_Extended;
    // Only reserves the space. Meshes and bindings are not copies of file records; they are
    // constructed further down. The order of these calls follows BlockSizes.
    std::uint8_t* meshes = cursor.Take(info.m_MeshBytes);
    m_Bindings = reinterpret_cast<Gex2Binding*>(cursor.Take(info.m_BindingBytes));
    m_Objects = reinterpret_cast<Gex2Object*>(cursor.Copy(s[kGex2Objects], info.m_ObjectBytes));
    m_StaticTransforms =
        reinterpret_cast<Gex2StaticTransform*>(cursor.Copy(s[kGex2StaticTransforms], info.m_StaticBytes));
    m_AnimTransforms =
        reinterpret_cast<Gex2AnimTransform*>(cursor.Copy(s[kGex2AnimTransforms], info.m_AnimatedBytes));
    m_Materials = reinterpret_cast<Gex2Material*>(cursor.Copy(s[kGex2Materials], info.m_MaterialBytes));
    m_NameTable = reinterpret_cast<char*>(cursor.Copy(s[kGex2Names], info.m_NameBytes));
    m_Tracks = reinterpret_cast<Gex2Track*>(cursor.Copy(s[kGex2Tracks], info.m_TrackBytes));
    m_Values = cursor.Copy(s[kGex2Values], info.m_ValueBytes);
    m_TextureRefs =
        reinterpret_cast<Gex2TextureRef*>(cursor.Copy(s[kGex2TextureRefs], info.m_TextureRefBytes));
    m_Section10 = cursor.Copy(s[kGex2Section10], info.m_Section10Bytes);
    m_Section11 = cursor.Copy(s[kGex2Section11], info.m_Section11Bytes);
    m_Palettes = reinterpret_cast<Gex2SkinPalette*>(cursor.Copy(e[kGex2Palettes], info.m_PaletteBytes));
    m_Joints = reinterpret_cast<Gex2Joint*>(cursor.Copy(e[kGex2Joints], info.m_JointBytes));
    m_InverseBinds = reinterpret_cast<Matrix44*>(cursor.Copy(e[kGex2InverseBinds], info.m_InverseBindBytes));
    m_PaletteLists = cursor.Copy(e[kGex2PaletteLists], info.m_PaletteListBytes);
    m_NameBytes = info.m_Counts[kGex2Names];
    m_MaterialCount = info.m_Counts[kGex2Materials];
    m_PaletteCount = info.m_ExtendedCounts[kGex2Palettes];
    m_BindingCount = info.m_BindingCount;
    // Overwrites whatever the file held in this field of the copied joints.
    for (std::uint32_t j = 0; j < m_JointCount; ++j) {
        m_Joints[j].m_MotionMap = 0xFFFF;
    }

    // Step 4: vertices into staging, then each mesh's indices from the next 16-byte boundary.
    auto* stage = static_cast<std::uint8_t*>(staging);
    if (info.m_VertexBytes > 0) {
        ConvertGex2Vertices(stage, s[kGex2Vertices], m_VertexCount, m_Flags);
        m_StagingVertices = stage;
    }
    // The converted vertices are interleaved, so all streams share one stride and vertex count.
    // The buffer itself is created for stream 0 only.
    for (std::uint32_t k = 0; k < kStreamCount; ++k) {
        static constexpr std::uint32_t kFormats[kStreamCount] = {6, 28, 30, 6, 87, 87, 2, 2, 2, 16, 16, 16};
        m_Streams[k].m_Format = kFormats[k];
        m_Streams[k].m_Stride = info.m_Stride;
        m_Streams[k].m_VertexCount = m_VertexCount;
        m_Streams[k].m_Offset = 0;
    }
    m_MeshCount = info.m_Counts[kGex2Meshes];
    m_Meshes = reinterpret_cast<Gex2Mesh*>(meshes);
    const std::uint64_t indexSize = (m_Flags & kGex2Index32) != 0 ? 4 : 2;
    // The same start as GpuDataSize assumes: 100 vertex bytes put the first index at 112. Without
    // staging memory the pointer stays null and the loop copies nothing.
    std::uint8_t* indices = stage == nullptr ? nullptr : stage + Round16(info.m_VertexBytes);
    for (std::uint32_t i = 0; i < m_MeshCount; ++i) {
        const auto file = Read<Gex2FileMesh>(s[kGex2Meshes], std::uint64_t{i} * 16);
        // The memory is raw and Gex2Mesh holds a shared pointer, so each mesh must be constructed
        // in place before it is assigned to. For the same reason each needs an explicit destructor
        // call before the block is released.
        Gex2Mesh* mesh = new (meshes + std::uint64_t{i} * sizeof(Gex2Mesh)) Gex2Mesh();
        mesh->m_IndexCount = file.m_TriangleCount * 3;
        const std::uint64_t bytes = std::uint64_t{mesh->m_IndexCount} * indexSize;
        if (bytes > 0) {
            // The source position counts whole triangles: with 16-bit indices, first triangle 4
            // starts 4 * 3 * 2 = 24 bytes into the section. The copies are packed one behind the
            // other without padding, and the buffer loop at the end depends on that.
            std::memcpy(indices, s[kGex2Indices] + file.m_FirstTriangle * 3 * indexSize, bytes);
            indices += bytes;
        }
    }

    // Step 7: one binding per code, in object order.
    const std::uint32_t paletteCount = m_PaletteCount;
    for (std::uint32_t i = 0; i < paletteCount; ++i) {
        // Turns the byte offset into a pointer to the copied lists, so this has to follow the copy
        // of both blocks. CheckReferences has shown that the list lies inside them.
        m_Palettes[i].m_List = m_PaletteLists + m_Palettes[i].m_ListOffset;
    }
    for (std::uint32_t b = 0; b < m_BindingCount; ++b) {
        const auto code = Read<std::uint16_t>(s[kGex2BindingCodes], std::uint64_t{b} * 2);
        const std::uint32_t kind = code >> 12;
        const std::uint32_t index = code & 0xFFFu;
        // Constructed with default values, so a kind that sets no address below keeps the default
        // one.
        Gex2Binding& binding = *new (&m_Bindings[b]) Gex2Binding{};
        binding.m_Index = index;
        // Kinds 2, 5 and 6 all lead to a material. The index needs no test here or below, as
        // CheckReferences compared it with the same tables.
        if (kind == 2 || kind == 5 || kind == 6) {
            binding.m_Kind = kGex2BindMaterial;
            binding.m_Address = &m_Materials[index];
        } else if (kind == 3) {
            binding.m_Kind = kGex2BindMesh;
            binding.m_Address = &m_Meshes[index];
        } else if (kind == 4) {
            binding.m_Kind = kGex2BindPalette;
            // Without palettes the index was never checked, so it must not be used to form an
            // address.
            binding.m_Address = paletteCount > 0 ? &m_Palettes[index] : nullptr;
        } else {
            // The remaining kinds point at nothing but still keep their index.
            binding.m_Kind = kGex2BindNothing;
        }
    }

    // Step 8: the embedded animations read the copied tracks and values.
    const bool keys = m_Version == kGex2KeyVersion;
    const auto* values = keys ? nullptr : static_cast<const float*>(m_Values);
    const auto* keyData = keys ? static_cast<const Gex2Key*>(m_Values) : nullptr;
    m_ObjAnime.Bind(m_StaticTransforms, info.m_Counts[kGex2StaticTransforms], m_AnimTransforms,
                    info.m_Counts[kGex2AnimTransforms], m_Tracks, values, keyData, info.m_FrameCount);
    // Materials pass a fixed 0xFFFF where the object animation gets the file's frame count.
    m_MatAnime.Bind(m_Materials, m_MaterialCount, m_Tracks, values, keyData, 0xFFFF);

    // Steps 5 and 6: the GPU buffers; a model without vertices or a mesh without triangles needs none.
    if (!CreateStaticBuffer(m_Streams[0].m_Buffer, gpu::kBindVertexBuffer, stage, info.m_VertexBytes)) {
        return 0;
    }
    // Walks the packed indices again from the same start, with the same order and step as the copy
    // loop. If one loop changes, the other must too, or meshes get each other's indices.
    const std::uint8_t* meshData = stage == nullptr ? nullptr : stage + Round16(info.m_VertexBytes);
    for (std::uint32_t i = 0; i < m_MeshCount; ++i) {
        const std::uint64_t bytes = std::uint64_t{m_Meshes[i].m_IndexCount} * indexSize;
        // A failure ends the set-up at once; buffers created before it stay held by their streams
        // and meshes.
        if (!CreateStaticBuffer(m_Meshes[i].m_IndexBuffer, gpu::kBindIndexBuffer, meshData, bytes)) {
            return 0;
        }
        meshData += bytes;
    }
    return 1;
}

} // namespace Vyxlib
