#pragma once
// The game's six model materials and their set-up: every shader of AppShaderTable that the build has is
// registered under its tag and variant, and every such row's material in the material registry. One
// object per class, kept in a global pointer of that class from Setup to Cleanup (main thread, before
// and after the frame workers run).

#include "AppMaterial/AppShaderTable.h"
#include "Source_Dx11/Graphic/Gex2Shader.h"

#include <cstdint>
#include <span>

namespace platform::gpu {
class Device;
}

namespace Vyxlib {
class CTextureBase;
}

// Stage, background, water, effect-model and UI shaders.
class CBSD : public Vyxlib::CGex2Shader {};
// Character shaders.
class CTNN : public Vyxlib::CGex2Shader {};
// The outline variants of the character shaders.
class COLN : public Vyxlib::CGex2Shader {};
// Velocity, pre-pass and shadow-caster passes.
class CSHD : public Vyxlib::CGex2Shader {};

// Binds two texture layers, each from a texture source of its own when set, else from the model.
class CTIL : public Vyxlib::CGex2Shader {
public:
    struct TextureSource {
        Vyxlib::CTextureBase* m_Texture = nullptr;
        std::int32_t m_Index = 0;
    };

    // Source 0 or 1; another number is ignored.
    void SetTextureSource(std::int32_t source, Vyxlib::CTextureBase* texture, std::int32_t index);
    std::int32_t GetTextureIndex(std::int32_t source) const;
    // Each kind-0 reference of the mesh binds layer 0 to slot 0 and layer 1 to slot 1.
    virtual void BindTextureLayers(const Vyxlib::Gex2MeshRecord* mesh, Vyxlib::CTextureBase* modelTextures,
                                   const Vyxlib::Gex2TextureRef* refs, const Vyxlib::CRenderDevice& device);

    TextureSource m_Sources[2];
};

// A UI material that scrolls its texture: the UV offset goes into the first two material parameters.
class CUI_UVOFS : public CBSD {
public:
    void BindShaders(const Vyxlib::CRenderDevice& device) override;
};

namespace AppMaterial {

// The global pointer of each class (null outside Setup .. Cleanup).
template <typename T> T*& Instance();

// Creates the class's object with the memory tracker's new; null (the pointer left as it was) when
// the tracker is absent or full.
template <typename T> T* Init();
// Destroys the object and clears the pointer when it is set.
template <typename T> void Exit();

// Empties the registry, creates the six materials and registers the rows of `rows` whose two blobs
// are present: all their shaders first, then their materials. The engine's device by default.
void Setup();
void Setup(std::span<const AppShaderRow> rows, platform::gpu::Device& device);
void Cleanup();

} // namespace AppMaterial
