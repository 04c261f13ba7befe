#pragma once
// The game's model shaders: one row per shader tag and vertex-format variant, naming the material
// object that draws it and the blend mode of its registry entry. The blobs are the GLSL sources the
// build embeds for the row's key (null when the build has none yet).

#include <cstddef>
#include <cstdint>
#include <span>

namespace Vyxlib {
class CGex2Shader;
}

struct AppShaderRow {
    std::uint32_t m_Tag;
    // The global that holds the row's material object (null until the material set-up creates it).
    Vyxlib::CGex2Shader* (*m_Material)();
    std::uint32_t m_Variant;
    const void* m_VsBlob;
    std::size_t m_VsSize;
    const void* m_PsBlob;
    std::size_t m_PsSize;
    std::uint32_t m_BlendMode;
};

inline constexpr std::size_t kAppShaderRowCount = 212;

// The 212 rows in table order, with the blobs found among the embedded shaders.
std::span<const AppShaderRow> AppShaderTable();
