/*
 * Keeps the table that maps a shader key (tag plus variant) to a material and its two shaders.
 * Registration searches linearly for the key and otherwise appends, looking both shaders up once,
 * so the getters only index. Callers hold the returned index, and each getter by index passes
 * through one range check.
 */
#include "Source_Dx11/Graphic/MaterialRegistry.h"

#include "Source_Dx11/Graphic/Shader.h"

MaterialRegistryTable MaterialRegistry;

namespace {

// The sign test comes before the cast, since -1 would otherwise become a huge unsigned value.
// GetMaterial relies on this: an unknown key gives -1 here and so null.
const MaterialEntry* EntryAt(int index) {
    if (index < 0 || static_cast<std::uint32_t>(index) >= MaterialRegistry.m_Count) {
        return nullptr;
    }
    return &MaterialRegistry.m_Entries[index];
}

} // namespace

int RegisterMaterial(Vyxlib::CGex2Shader* material, std::uint32_t tag, std::uint32_t variant,
                     std::uint32_t blendMode) {
    if (MaterialRegistry.m_Count >= kMaterialRegistrySize) {
        return -1;
    }
    if (const int index = FindMaterialIndex(tag, variant); index >= 0) {
        // Only the material pointer changes; the shaders and blend mode stay as first registered.
        MaterialRegistry.m_Entries[index].m_Material = material;
        return index;
    }
    const std::uint32_t index = MaterialRegistry.m_Count++;
    MaterialRegistry.m_Entries[index] = {
        material, tag, variant, FindVsShader(tag, variant), FindPsShader(tag, variant), blendMode};
    return static_cast<int>(index);
}

int FindMaterialIndex(std::uint32_t tag, std::uint32_t variant) {
    for (std::uint32_t i = 0; i < MaterialRegistry.m_Count; ++i) {
        const MaterialEntry& entry = MaterialRegistry.m_Entries[i];
        if (entry.m_Tag == tag && entry.m_Variant == variant) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Vyxlib::CGex2Shader* GetMaterial(std::uint32_t tag, std::uint32_t variant) {
    return GetMaterialByIndex(FindMaterialIndex(tag, variant));
}

Vyxlib::CGex2Shader* GetMaterialByIndex(int index) {
    const MaterialEntry* entry = EntryAt(index);
    return entry != nullptr ? entry->m_Material : nullptr;
}

Vyxlib::CVsShader* GetMaterialVsShader(int index) {
    const MaterialEntry* entry = EntryAt(index);
    return entry != nullptr ? entry->m_VsShader : nullptr;
}

Vyxlib::CPsShader* GetMaterialPsShader(int index) {
    const MaterialEntry* entry = EntryAt(index);
    return entry != nullptr ? entry->m_PsShader : nullptr;
}

std::uint32_t GetMaterialFlags(int index) {
    const MaterialEntry* entry = EntryAt(index);
    return entry != nullptr ? entry->m_BlendMode : 0;
}

void ClearMaterialEntry(int index) {
    if (EntryAt(index) != nullptr) {
        // The slot is blanked in place and the count stays, so the indices of later entries remain
        // valid.
        MaterialRegistry.m_Entries[index] = MaterialEntry{};
    }
}

void ClearMaterials() {
    // Old contents stay in the array, but no index passes the range check any more.
    MaterialRegistry.m_Count = 0;
}
