#pragma once
// The model materials by shader key: 256 entries, each a material object (not owned) with the
// vertex and pixel shaders of its key resolved at registration and the blend mode of its table row.
// Filled on the main thread before frames are drawn; read by the render worker.

#include <cstddef>
#include <cstdint>

namespace Vyxlib {
class CGex2Shader;
class CPsShader;
class CVsShader;
} // namespace Vyxlib

struct MaterialEntry {
    Vyxlib::CGex2Shader* m_Material = nullptr;
    std::uint32_t m_Tag = 0;
    std::uint32_t m_Variant = 0;
    Vyxlib::CVsShader* m_VsShader = nullptr;
    Vyxlib::CPsShader* m_PsShader = nullptr;
    std::uint32_t m_BlendMode = 0;
};

inline constexpr std::size_t kMaterialRegistrySize = 256;

struct MaterialRegistryTable {
    MaterialEntry m_Entries[kMaterialRegistrySize];
    std::uint32_t m_Count = 0;
};

extern MaterialRegistryTable MaterialRegistry;

// Entry index; an existing key gets the new material and keeps its index; -1 when the table is full.
int RegisterMaterial(Vyxlib::CGex2Shader* material, std::uint32_t tag, std::uint32_t variant,
                     std::uint32_t blendMode);
Vyxlib::CGex2Shader* GetMaterial(std::uint32_t tag, std::uint32_t variant);
int FindMaterialIndex(std::uint32_t tag, std::uint32_t variant);
// Null (or 0) for an index outside the filled entries.
Vyxlib::CGex2Shader* GetMaterialByIndex(int index);
Vyxlib::CVsShader* GetMaterialVsShader(int index);
Vyxlib::CPsShader* GetMaterialPsShader(int index);
std::uint32_t GetMaterialFlags(int index);
void ClearMaterialEntry(int index);
void ClearMaterials();
