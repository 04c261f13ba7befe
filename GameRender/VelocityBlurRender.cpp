/*
 * Draws casts into the velocity target while the shaders hold the view matrices of the previous
 * pass. Begin opens the target and publishes the kept matrices, and End replaces them with the
 * current camera's, so the two must be paired; the scope object does that. DrawVelocityPass runs a
 * whole pass on one renderer: the player, then enemies and background if their switches are on.
 */
#include "GameRender/VelocityBlurRender.h"

#include "GameRender/ShadowCaster.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/VelocityBlur.h"

#include <memory>

namespace {

std::unique_ptr<CVelocityBlurRender> instance;

// What the last pass stored; outlives the instance, so a new one carries on from it.
Matrix44 storedView{};
Matrix44 storedViewProj{};

} // namespace

CVelocityBlurRender::CVelocityBlurRender() : m_ViewMatrix(storedView), m_ViewProjMatrix(storedViewProj) {}

void CVelocityBlurRender::Begin() {
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::GetVelocityBlur().m_Target.Begin(&device);
    ShaderGroupBlur& blur = GetShaderBlur();
    SetShaderDirty(kShaderGroupBlur);
    CasterShaderTag = MakeShaderTag("VELO");
    blur.m_ViewMatrixPre = m_ViewMatrix;
    blur.m_ViewProjectMatrixPre = m_ViewProjMatrix;
}

void CVelocityBlurRender::End(const Vyxlib::CCamera& camera) {
    CasterShaderTag = MakeShaderTag("SHD0");
    // Read only after the casts have drawn: Begin has already published the older pair, and these
    // serve as the previous matrices of the next pass.
    camera.GetViewMatrix(&m_ViewMatrix, true);
    camera.GetViewProjMatrix(&m_ViewProjMatrix, true);
    storedView = m_ViewMatrix;
    storedViewProj = m_ViewProjMatrix;
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::GetVelocityBlur().m_Target.End(&device);
}

CVelocityBlurRender* CVelocityBlurRender::Create() {
    // Sampling and scale are set only along with a new instance, so a repeated call leaves their
    // current values alone.
    if (!instance) {
        instance = std::make_unique<CVelocityBlurRender>();
        SetVelocityBlurSampling(5);
        SetVelocityBlurScale(0.03f);
    }
    return instance.get();
}

void CVelocityBlurRender::Destroy() {
    // Pointers obtained from Create or Get dangle from here on; Get returns null until the next
    // Create.
    instance.reset();
}

CVelocityBlurRender* CVelocityBlurRender::Get() {
    return instance.get();
}

CVelocityMapRender::CVelocityMapRender(CVelocityBlurRender* renderer, const Vyxlib::CCamera* camera)
    : m_Renderer(renderer), m_Camera(camera) {
    m_Renderer->Begin();
}

// The scope keeps only a pointer to the camera and reads it here, so the camera must outlive the
// scope.
CVelocityMapRender::~CVelocityMapRender() {
    m_Renderer->End(*m_Camera);
}

bool DrawVelocityPass(CVelocityBlurRender* renderer, const Vyxlib::CCamera& camera,
                      const VelocityPassCasts& casts) {
    const Vyxlib::PostEffectSwitches& on = Vyxlib::GetDrawRenderSettings().m_Switch;
    // Tested before the scope opens, so a skipped pass leaves the target and the kept matrices
    // untouched.
    if (renderer == nullptr || on.m_VelocityBlurEnable == 0) {
        return false;
    }
    CVelocityMapRender scope(renderer, &camera);
    const auto draw = [](CVelocityCaster* cast) {
        cast->UploadVelocityHistory();
        cast->DrawVelocity();
    };
    if (casts.m_Player != nullptr) {
        draw(casts.m_Player);
    }
    if (on.m_VelocityBlurEnemyEnable != 0) {
        for (std::uint32_t i = 0; i < casts.m_EnemyCount; ++i) {
            draw(casts.m_Enemies[i]);
        }
    }
    if (on.m_VelocityBlurBackgroundEnable != 0) {
        for (std::uint32_t i = 0; i < casts.m_BackgroundCount; ++i) {
            draw(casts.m_Background[i]);
        }
    }
    return true;
}
