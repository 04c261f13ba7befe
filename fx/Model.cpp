/*
 * Draws small GEX2 models rigidly with the effect shaders in place of the engine's materials.
 * fxModelDx11 is the front: it holds a model and an instance of it, and sends the world matrix and
 * colour scale to the shared shader set. The instance picks the visible objects and places them,
 * and the model binds programs, input layout, textures and constants for a material. A draw runs
 * BeginDraw, then DrawMesh or DrawMeshes, then EndDraw, because BeginDraw hangs a material hook on
 * the model that EndDraw takes off.
 */
#include "fx/Model.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/Gex2/Gex2Mtl.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "fx/RenderDx11.h"
#include "fx/ShaderDx11.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Shaders.h"

#include <algorithm>

namespace Fx {

namespace gpu = platform::gpu;

// The conditional binds looser than the ||, so skin palettes or a joint count above 0 each give
// the skinned mask.
std::uint32_t fxGex2::EffectMask() const { return UsesSkinPalettes() || GetJointCount() > 0 ? kMaskSkinnedModel : 0x249u; }

void fxGex2::BeginDraw(const Vyxlib::CRenderDevice& device) { BindFirstStream(device); }

void fxGex2::ApplyMaterial(const Vyxlib::Gex2Binding& binding, const Vyxlib::CRenderDevice& device) {
    if (m_accessor == nullptr) {
        CGex2::ApplyMaterial(binding, device);
        return;
    }
    // The material's animated parameters reach the engine's constants through the hook; the effect
    // programs ignore the material itself.
    if (m_MaterialHook != nullptr) {
        (void)m_MaterialHook(binding.m_Index, m_MaterialHookContext);
    }
    const std::uint32_t tag = m_accessor->GetShader();
    const std::uint32_t mask = EffectMask();
    Vyxlib::CVsShader* vs = FindVsShader(tag, mask);
    if (vs == nullptr || FindPsShader(tag, mask) == nullptr) {
        m_MaterialSkipped = 1; // no program: nothing drawn with whatever is bound
        return;
    }
    SetShaders(tag, mask, device);
    // The layout is cached by mask alone, so accessors with different tags share it while the mask
    // stays the same. A null layout is tried again at the next material.
    if (m_effectLayout == nullptr || m_layoutMask != mask) {
        m_layoutMask = mask;
        // The model's vertices keep every attribute at its own offset; the program reads a subset.
        if (DeviceDx11* owner = GetDeviceObject(); owner != nullptr && owner->m_Device != nullptr && vs->GetShader()) {
            const auto elements = gpu::VertexFormatElements(Vyxlib::Gex2VertexMask(m_Flags));
            m_effectLayout = owner->m_Device->CreateInputLayout(elements.data(),
                                                                static_cast<std::uint32_t>(elements.size()),
                                                                *vs->GetShader());
        }
    }
    if (m_effectLayout != nullptr && device.GetContext() != nullptr) {
        device.GetContext()->IASetInputLayout(m_effectLayout.get());
    }
    GetRenderInstance().BindTextures();
    GetShaderSet().Apply(device);
}

void fxGex2Instance::BeginDraw(const Vyxlib::CRenderDevice& device) {
    if (m_Model == nullptr) {
        return;
    }
    // The hook sits on the model, not on this instance, and carries a pointer to this instance's
    // drawn player, so it must not outlast the draw.
    m_Model->SetMaterialHook(&Vyxlib::CGex2MatAnimePlayer::MaterialHook,
                             const_cast<Vyxlib::CGex2MatAnimePlayer*>(m_DrawnMatPlayer));
    m_Model->BeginDraw(device);
}

// Draws the half-open range from first to end. With 3 objects, DrawObjects passes ~0u, which is
// cut to 3, while DrawObject(3) asks for 3 to 4 and draws nothing.
void fxGex2Instance::DrawRigid(std::uint32_t first, std::uint32_t end, const Vyxlib::CRenderDevice& device) {
    if (m_Model == nullptr) {
        return;
    }
    // A copy, since the loop overwrites the set's model matrix: each animated object is multiplied
    // with the matrix from the start of the call, not with the previous object's result.
    const Matrix44 base = GetShaderSet().GetModelMatrix();
    const Vyxlib::CGex2ObjAnimePlayer& player = *m_DrawnObjPlayer;
    const bool animated = player.m_Anime != nullptr && player.m_Anime->HasData();
    end = std::min(end, m_Model->GetObjectCount());
    for (std::uint32_t i = first; i < end; ++i) {
        const Vyxlib::Gex2Object& object = *m_Model->GetObject(i);
        if (animated) {
            if (!player.IsVisible(object)) {
                continue;
            }
            // The product passes through the engine's world matrix, which goes back to the identity.
            if (player.GetMatrix(object, base)) {
                // Copy first, reset second: the identity would otherwise replace the product
                // before the effect shaders get it.
                GetShaderSet().SetModelMatrix(GetShaderParam().m_ModelMatrix);
                SetShaderWorldMatrix(kIdentityMatrix);
            }
        }
        GetShaderSet().SetAllDirty();
        m_Model->DrawObject(i, device);
    }
}

void fxGex2Instance::DrawObject(std::uint32_t i, const Vyxlib::CRenderDevice& device) { DrawRigid(i, i + 1, device); }

void fxGex2Instance::DrawObjects(const Vyxlib::CRenderDevice& device) { DrawRigid(0, ~0u, device); }

void fxGex2Instance::EndDraw(const Vyxlib::CRenderDevice& device) {
    if (m_Model == nullptr) {
        return;
    }
    m_Model->SetMaterialHook(nullptr, nullptr);
    m_Model->ResetTextures(device);
}

fxModelDx11::fxModelDx11() = default;

fxModelDx11::~fxModelDx11() = default;

bool fxModelDx11::SetUp(const void* data, std::size_t size) {
    // Cleared first so that refused data also takes back the readiness of an earlier SetUp.
    m_ready = false;
    if (m_model.Construct(data, size) != 1) {
        return false; // the model reader logged why; the model is never ready
    }
    m_instance.Construct(&m_model, nullptr, -1);
    m_ready = true;
    return true;
}

void fxModelDx11::SetWorldMatrix(const Matrix44& m) { GetShaderSet().SetModelMatrix(m); }

void fxModelDx11::SetColorScale(const Vector4& c) { GetShaderSet().SetColorScale(c); }

void fxModelDx11::SetFrame(float frame) {
    m_instance.SetMatAnimeFrame(frame);
    m_instance.SetObjAnimeFrame(frame);
}

void fxModelDx11::BeginDraw(const Vyxlib::CRenderDevice& device) {
    m_drawn = 0;
    m_instance.BeginDraw(m_device != nullptr ? *m_device : device);
}

void fxModelDx11::DrawMesh(std::int32_t index, const Vyxlib::CRenderDevice& device) {
    const std::uint32_t count = m_model.GetObjectCount();
    if (count == 0) {
        return; // a model of no objects draws nothing
    }
    GetShaderSet().SetAllDirty();
    // Negative indices count as 0 and the rest wrap: with 3 objects, index 7 draws object 1. The
    // test for 0 above keeps the modulo from dividing by zero.
    const auto object = static_cast<std::uint32_t>(index < 0 ? 0 : index) % count;
    m_instance.DrawObject(object, device);
    ++m_drawn;
}

void fxModelDx11::DrawMeshes(const Vyxlib::CRenderDevice& device) {
    GetShaderSet().SetAllDirty();
    m_instance.DrawObjects(device);
    m_drawn += m_model.GetObjectCount();
}

void fxModelDx11::EndDraw(const Vyxlib::CRenderDevice& device) { m_instance.EndDraw(device); }

// Bit 0 of each object's flags is changed in the model itself and stays until the next call, so
// DrawModelParticles clears it after its particles. The other bits are kept.
void fxModelDx11::SetCullFlag(bool on) {
    for (std::uint32_t i = 0; i < m_model.m_ObjectCount; ++i) {
        std::uint8_t& flags = m_model.m_Objects[i].m_Flags;
        flags = on ? static_cast<std::uint8_t>(flags | 1u) : static_cast<std::uint8_t>(flags & ~1u);
    }
}

} // namespace Fx
