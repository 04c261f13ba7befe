#pragma once
// Writes GEX2 model data from a plain description: vertices in their drawn units (encoded to the file's
// bytes here), meshes as index lists, objects with their binding codes and transforms, materials with
// animated parameters, a named skeleton whose inverse bind matrices come from the rest pose, and skin
// palettes. Every section is laid out after the header on 16-byte boundaries.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

using Bytes = std::vector<std::uint8_t>;

// A constant (no values), one value per frame, or keys (frames given) in version-513 models.
struct Gex2TrackDesc {
    float constant = 0.0f;
    std::vector<float> values;
    std::vector<std::uint16_t> frames; // keys only: one frame per value
};

struct Gex2VertexDesc {
    std::array<float, 3> position{};
    std::array<std::uint8_t, 4> weights{};
    std::array<std::uint8_t, 4> joints{};
    std::array<float, 3> normal{0.0f, 1.0f, 0.0f};
    std::array<float, 3> tangent{1.0f, 0.0f, 0.0f};
    std::array<float, 3> binormal{0.0f, 0.0f, 1.0f};
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> extra0{};
    std::array<float, 4> extra1{};
    std::array<std::array<float, 2>, 3> uv{};
};

struct Gex2MeshDesc {
    std::vector<std::uint32_t> indices; // three per triangle
};

struct Gex2MaterialDesc {
    std::string tag; // four characters
    std::uint16_t firstTexture = 0;
    std::uint16_t textureCount = 0;
    std::vector<Gex2TrackDesc> params;
};

struct Gex2TextureRefDesc {
    std::uint16_t image = 0;
    std::uint8_t slot = 0;
};

struct Gex2BindingDesc {
    std::uint16_t kind; // 2 material, 3 mesh, 4 skin palette, other: nothing
    std::uint16_t index;
};

struct Gex2ObjectDesc {
    std::string name;
    std::uint8_t flags = 1; // bit 0: back faces culled
    std::uint8_t transformKind = 0;
    std::array<float, 9> transform{0, 0, 0, 0, 0, 0, 1, 1, 1}; // kind 1
    std::array<Gex2TrackDesc, 10> animated;                    // kind 2: t, r, s, visibility
    std::vector<Gex2BindingDesc> bindings;
};

struct Gex2JointDesc {
    std::string name;
    std::array<float, 3> offset{};
    std::int32_t parent = -1;
    std::uint8_t scaleCompensate = 0;
};

struct Gex2PaletteDesc {
    std::vector<std::uint8_t> joints;
};

struct Gex2ModelDesc {
    // Vertex-attribute flags (0x2 position, 0x4 normal, 0x8 tangents, 0x10..0x40 uv, 0x80 colour,
    // 0x100/0x200 extras, 0x400 skin); 32-bit indices and the extended block are set by the writer.
    std::uint16_t attributes = 0x2;
    bool index32 = false;
    std::uint16_t paletteMode = 0;
    std::uint16_t version = 0; // 513: keys
    std::uint16_t frameCount = 0;
    std::vector<Gex2VertexDesc> vertices;
    std::vector<Gex2MeshDesc> meshes;
    std::vector<Gex2MaterialDesc> materials;
    std::vector<Gex2TextureRefDesc> textureRefs;
    std::vector<Gex2ObjectDesc> objects;
    std::vector<Gex2JointDesc> joints; // any joint gives the extended block
    std::vector<Gex2PaletteDesc> palettes;
    // Section 11: 20-byte records the model hands to its materials' upload unread.
    std::vector<std::array<std::uint8_t, 20>> section11;
};

// Header offsets of the section table, for tests that corrupt a written model.
constexpr std::size_t kGex2OffsetTable = 40;
constexpr std::size_t kGex2CountTable = 168;

Bytes Gex2Bytes(const Gex2ModelDesc& model);

// The name hash of the engine (the joints' and objects' names are stored as it).
std::uint32_t NameHash(const std::string& name);

} // namespace datakit
