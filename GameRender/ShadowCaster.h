#pragma once
// The caster-pass protocol: the renderer opens the pass, casts draw themselves with the shader named
// by CasterShaderTag, the renderer closes the pass.

#include "GameRender/ShadowRender.h"
#include "Source_Dx11/Graphic/Gex2/CasterShaderTag.h"

#include <cstdint>

// The caster tag: "VSM0" for opaque casters, "VSA0" for alpha-tested ones.
void SetCasterShaderVsm();
void SetCasterShaderVsa();

// Opens a caster pass for its lifetime; the tag is "SHD0" again once it closes, also on an exception.
class ShadowPassScope {
public:
    ShadowPassScope(CShadowRender* renderer, std::int32_t index);
    ~ShadowPassScope();
    ShadowPassScope(const ShadowPassScope&) = delete;
    ShadowPassScope& operator=(const ShadowPassScope&) = delete;

    CShadowRender* m_Renderer;
    std::int32_t m_Index;
};

// One extra cast: kind 0 opaque, kinds 1 and 2 alpha-tested.
void DrawShadowCasterPasses(ShadowPassScope& scope, CShadowCaster* cast);
// Kind 0 opaque then kind 1 alpha-tested for every cast with a non-zero enable byte (all when the
// byte list is null).
void DrawShadowCasters(ShadowPassScope& scope, CShadowCaster* const* casts, const std::uint8_t* enable,
                       std::uint32_t count);
