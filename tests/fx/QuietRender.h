#pragma once
// A renderer for the effect library that draws nothing: tests, benchmarks and the fuzz target put a
// subclass in the library's renderer's place and override Draw to see what the kinds hand over.

#include "fx/RenderDx11.h"

namespace fxtest {

class CQuietRender : public Fx::fxRenderBase {
public:
    CQuietRender() { Fx::SetRenderInstance(this); }
    ~CQuietRender() override { Fx::SetRenderInstance(nullptr); }
    CQuietRender(const CQuietRender&) = delete;
    CQuietRender& operator=(const CQuietRender&) = delete;

    bool Init(platform::gpu::Device*) override { return true; }
    void Exit() override {}
    void SetShader(const Fx::fxShaderAccessorDx11&, std::uint32_t) override {}
    void ApplyState() override {}
    void BindTextures() override {}
    void ApplyAll() override {}
    void Flush() override {}
    void AddVertices(const Fx::fxStreams&, std::uint32_t) override {}
    void SetTexture(Vyxlib::CTextureBase*, std::uint32_t, std::int32_t) override {}
    void ClearTextures() override {}
    void Draw(const Fx::fxShaderAccessorDx11&, Fx::fxTopology, const Fx::fxStreams&, std::uint32_t) override {}
};

} // namespace fxtest
