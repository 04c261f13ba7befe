/*
 * Runs a shadow caster pass as a scope: constructing it opens the renderer's pass, destroying it
 * closes the pass and puts the shader tag back. In between, the draw helpers fetch the scope's
 * camera and set the tag before each group of draws, since it is global state that the casts read.
 */
#include "GameRender/ShadowCaster.h"

#include "Source_Dx11/Graphic/Shader.h"

void SetCasterShaderVsm() {
    CasterShaderTag = MakeShaderTag("VSM0");
}

void SetCasterShaderVsa() {
    CasterShaderTag = MakeShaderTag("VSA0");
}

ShadowPassScope::ShadowPassScope(CShadowRender* renderer, std::int32_t index)
    : m_Renderer(renderer), m_Index(index) {
    m_Renderer->BeginShadowPass(index);
}

ShadowPassScope::~ShadowPassScope() {
    m_Renderer->EndShadowPass();
    CasterShaderTag = MakeShaderTag("SHD0");
}

void DrawShadowCasterPasses(ShadowPassScope& scope, CShadowCaster* cast) {
    Vyxlib::CShadowCamera* camera = scope.m_Renderer->GetShadowCamera(scope.m_Index);
    SetCasterShaderVsm();
    cast->DrawShadow(camera, 0);
    SetCasterShaderVsa();
    cast->DrawShadow(camera, 1);
    cast->DrawShadow(camera, 2);
}

// Walks the list twice, so the tag changes once per kind; casts A and B draw as A0, B0, A1, B1.
void DrawShadowCasters(ShadowPassScope& scope, CShadowCaster* const* casts, const std::uint8_t* enable,
                       std::uint32_t count) {
    Vyxlib::CShadowCamera* camera = scope.m_Renderer->GetShadowCamera(scope.m_Index);
    const auto drawKind = [&](std::int32_t kind) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (enable == nullptr || enable[i] != 0) {
                casts[i]->DrawShadow(camera, kind);
            }
        }
    };
    SetCasterShaderVsm();
    drawKind(0);
    SetCasterShaderVsa();
    drawKind(1);
}
