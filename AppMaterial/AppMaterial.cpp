/*
 * Creates the material objects, fills the shader and material registries from the table rows, and
 * gives two of the classes their own texture or parameter binding. Setup builds the objects before
 * it walks the rows, because a row reaches its material through the class's global pointer.
 * Cleanup works in the opposite order and empties the registry before it destroys the objects.
 * Init and Exit share the one static pointer per class that Instance hands out.
 */
#include "AppMaterial/AppMaterial.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/gpu/Device.h"

#include <new>

// Only the pointer is kept, so the texture has to live as long as BindTextureLayers may use it. A
// null texture gives the layer back to the model.
void CTIL::SetTextureSource(std::int32_t source, Vyxlib::CTextureBase* texture, std::int32_t index) {
    if (source == 0 || source == 1) {
        m_Sources[source] = {texture, index};
    }
}

std::int32_t CTIL::GetTextureIndex(std::int32_t source) const {
    return source == 0 || source == 1 ? m_Sources[source].m_Index : 0;
}

void CTIL::BindTextureLayers(const Vyxlib::Gex2MeshRecord* mesh, Vyxlib::CTextureBase* modelTextures,
                             const Vyxlib::Gex2TextureRef* refs, const Vyxlib::CRenderDevice& device) {
    if (mesh == nullptr || refs == nullptr) {
        return;
    }
    // Every kind-0 reference writes the same slots 0 and 1, so where a mesh has several, the last
    // binding stands.
    for (std::uint32_t i = 0; i < mesh->m_TextureCount; ++i) {
        const Vyxlib::Gex2TextureRef& ref = refs[mesh->m_FirstTexture + i];
        if (ref.m_Kind != 0) {
            continue;
        }
        for (std::uint32_t layer = 0; layer < 2; ++layer) {
            const TextureSource& source = m_Sources[layer];
            if (source.m_Texture != nullptr) {
                source.m_Texture->Bind(source.m_Index, layer, &device);
            } else if (modelTextures != nullptr) {
                modelTextures->Bind(ref.m_ImageIndex, layer, &device);
            }
        }
    }
}

void CUI_UVOFS::BindShaders(const Vyxlib::CRenderDevice& device) {
    CBSD::BindShaders(device);
    if (m_Enabled == 0) {
        return;
    }
    ShaderGroupParam& param = GetShaderParam();
    const Vector4& offset = GetDrawShaderParams().Get(&ShaderGroupOutline::m_UVOffset);
    param.m_Param[0].x = offset.x;
    param.m_Param[0].y = offset.y;
    // Marks "Param" dirty and the parameters as no longer cleared, so the next reset zeroes them.
    SetAlphaParamUncleared(param.m_AlphaParam.x);
}

namespace AppMaterial {

template <typename T> T*& Instance() {
    static T* instance = nullptr;
    return instance;
}

// The object is built by placement new in tracker memory, so it has to end through Exit, which
// pairs the destructor with MemoryFree; a plain delete does not fit it.
template <typename T> T* Init() {
    void* memory = Vyxlib::MemoryAlloc(sizeof(T), "AppMaterial", "AppMaterial::Init", __LINE__);
    if (memory == nullptr) {
        return nullptr;
    }
    Instance<T>() = new (memory) T();
    return Instance<T>();
}

template <typename T> void Exit() {
    T*& instance = Instance<T>();
    if (instance == nullptr) {
        return;
    }
    instance->~T();
    Vyxlib::MemoryFree(instance);
    instance = nullptr;
}

// The template bodies are visible in this file only, so each class needs its explicit
// instantiation in the list below. A new material also needs its line in Setup and in Cleanup.
#define APP_MATERIAL_CLASS(T)                                                                                \
    template T*& Instance<T>();                                                                              \
    template T* Init<T>();                                                                                   \
    template void Exit<T>();
APP_MATERIAL_CLASS(CBSD)
APP_MATERIAL_CLASS(CTNN)
APP_MATERIAL_CLASS(COLN)
APP_MATERIAL_CLASS(CSHD)
APP_MATERIAL_CLASS(CTIL)
APP_MATERIAL_CLASS(CUI_UVOFS)
#undef APP_MATERIAL_CLASS

void Setup() {
    DeviceDx11* object = GetDeviceObject();
    if (object != nullptr && object->m_Device) {
        Setup(AppShaderTable(), *object->m_Device);
    }
}

void Setup(std::span<const AppShaderRow> rows, platform::gpu::Device& device) {
    ClearMaterials();
    Init<CBSD>();
    Init<CTNN>();
    Init<COLN>();
    Init<CSHD>();
    Init<CTIL>();
    Init<CUI_UVOFS>();
    // A row counts only with both blobs: one with a vertex blob alone registers neither a shader
    // nor a material.
    const auto present = [](const AppShaderRow& row) {
        return row.m_VsBlob != nullptr && row.m_PsBlob != nullptr;
    };
    for (const AppShaderRow& row : rows) {
        if (present(row)) {
            RegisterVsShader(row.m_Tag, row.m_Variant, row.m_VsBlob, row.m_VsSize, device);
            RegisterPsShader(row.m_Tag, row.m_Variant, row.m_PsBlob, row.m_PsSize, device);
        }
    }
    for (const AppShaderRow& row : rows) {
        // Null here also covers an object whose allocation failed; the row's shaders then stay
        // registered without a material.
        Vyxlib::CGex2Shader* material =
            present(row) && row.m_Material != nullptr ? row.m_Material() : nullptr;
        if (material != nullptr) {
            material->m_Enabled = 1;
            RegisterMaterial(material, row.m_Tag, row.m_Variant, row.m_BlendMode);
        }
    }
}

void Cleanup() {
    // The registry's entries point at the materials freed below.
    ClearMaterials();
    Exit<CBSD>();
    Exit<CTNN>();
    Exit<COLN>();
    Exit<CSHD>();
    Exit<CTIL>();
    Exit<CUI_UVOFS>();
}

} // namespace AppMaterial
