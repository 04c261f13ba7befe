/*
 * Gives shadow renderers their shared pass and binding steps around the map that m_Map points to.
 * A pass first takes the receivers' textures off the pixel shader, then opens the map for drawing;
 * once it has closed, binding puts the map and its optional second texture back. The debug view
 * draws the map's slices as a row of quads. m_Map starts null, so a derived class has to set it
 * before a pass, a bind or the debug view.
 */
#include "GameRender/ShadowRender.h"

#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/gpu/Context.h"

#include <array>

namespace {

constexpr std::uint32_t kShadowMapSlot = 15;
constexpr std::uint32_t kShadowAuxSlot = 14;

} // namespace

void CShadowRender::BeginShadowPass(std::int32_t) {
    // Has to come before BeginCaster: Direct3D 11 does not allow a texture to be a shader input
    // and a render target at once.
    UnbindShadowTextures();
    Vyxlib::CImmediateRenderDevice device;
    m_Map->BeginCaster(&device);
}

void CShadowRender::EndShadowPass() {
    Vyxlib::CImmediateRenderDevice device;
    m_Map->EndCaster(&device);
}

void CShadowRender::BindShadowMap() {
    BindCascadeMapTextures();
}

void CShadowRender::DrawDebugMap() {
    DrawMapQuads(1600.0f, 600.0f, 256.0f, 256.0f, static_cast<std::uint32_t>(GetCascadeCount()));
}

void CShadowRender::UnbindShadowTextures() {
    Vyxlib::CImmediateRenderDevice device;
    if (platform::gpu::DeviceContext* context = device.GetContext()) {
        std::array<platform::gpu::ShaderResourceView*, 16> nulls{};
        context->PSSetShaderResources(kShadowAuxSlot, 16, nulls.data());
    }
    // The direct context call bypasses the texture cache, so these two entries are cleared by
    // hand; otherwise they would still name images that are no longer bound.
    for (const std::uint32_t slot : {kShadowAuxSlot, kShadowMapSlot}) {
        Vyxlib::PsTextureEntry& entry = Vyxlib::PsTextureCache()[slot];
        entry.m_Image = nullptr;
        entry.m_Dirty = 0;
    }
}

void CShadowRender::BindCascadeMapTextures() {
    Vyxlib::CImmediateRenderDevice device;
    // Anisotropic, clamped, 16 x. The software tier takes the record's linear twin: Mesa's rasteriser
    // spends about nine tenths of a shadowed frame on the anisotropic probes.
    SetSamplerMipMode(kShadowMapSlot, 2);
    SetSamplerFilterMode(kShadowMapSlot, Vyxlib::IsSoftwareTier() ? 1 : 3);
    Vyxlib::SetSamplerAddressMode(kShadowMapSlot, 2, 2, 2);
    SetSamplerAnisotropy(kShadowMapSlot, 4);
    m_Map->BindMap(kShadowMapSlot, &device);
    Vyxlib::sTextureImage* aux = m_Map->GetAuxTexture();
    SetSamplerFilterMode(kShadowAuxSlot, 1);
    if (aux != nullptr && aux->m_View) {
        Vyxlib::SetPsTexture(kShadowAuxSlot, aux);
        Vyxlib::CommitPsTextures(&device);
    }
}

void CShadowRender::DrawMapQuads(float x, float y, float width, float height, std::uint32_t count) {
    Vyxlib::sTextureImage* image = m_Map->GetMapTexture();
    if (image == nullptr) {
        return;
    }
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::CTextureUser texture(image);
    // Maps pixels of a 1920 by 1080 screen to clip space with y flipped: x 1600 gives about 0.667,
    // y 600 about -0.111.
    const auto clipX = [](float v) { return v / 960.0f - 1.0f; };
    const auto clipY = [](float v) { return 1.0f - v / 540.0f; };
    Vyxlib::SetBlendEnable(false);
    Vyxlib::SetDepthEnable(false);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Limits the image to slice i for this quad. The row runs leftwards: from x 1600 with
        // width 256, slice 1 starts at 1344.
        image->SetSliceRange(i, i);
        Vyxlib::C2D::SetTexture(&texture, 0, 0);
        const float left = clipX(x - static_cast<float>(i) * width);
        const float right = clipX(x - static_cast<float>(i) * width + width);
        const float top = clipY(y);
        const float bottom = clipY(y + height);
        const Vyxlib::C2DVertex quad[4] = {{left, top, 0, 1, 1, 1, 1, 0, 0},
                                           {right, top, 0, 1, 1, 1, 1, 1, 0},
                                           {left, bottom, 0, 1, 1, 1, 1, 0, 1},
                                           {right, bottom, 0, 1, 1, 1, 1, 1, 1}};
        Vyxlib::C2D::Render(quad, 4, 4, MakeShaderTag("2d00"), &device);
    }
    Vyxlib::ClearPsTextures(0, 8, &device);
    Vyxlib::C2D::ClearTextures();
    // The loop leaves the range on its last slice; this widens it again, to 0..3 for a count of 4.
    image->SetSliceRange(0, count - 1);
}
