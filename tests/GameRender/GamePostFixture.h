#pragma once
// The engine's post-effect fixture with the game's post passes registered and their buffers made,
// and a helper that fills the current post-effect buffer from a source texture.

#include "GameRender/AppActionEffect.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

class GamePostFixture : public PostEffectFixture {
protected:
    void SetUp() override {
        PostEffectFixture::SetUp();
        ASSERT_TRUE(RegisterAppPostEffectShaders());
        InitAppPostEffect();
        GetAppActionEffect().Reset();
        SyncAppActionEffect();
        BeginPostEffectFrame(&m_device);
    }
    void TearDown() override {
        GetAppActionEffect().Reset();
        SyncAppActionEffect();
        ExitAppPostEffect();
        PostEffectFixture::TearDown();
    }

    // The current post-effect buffer becomes the given colour everywhere.
    void FillCurrentBuffer(float r, float g, float b) {
        FillCurrentBufferFrom(MakeSource(1, 1, {r, g, b, 1.0f}));
    }
    void FillCurrentBufferFrom(Vyxlib::sTextureImage& source) {
        Vyxlib::CColorRenderTarget* buffer = GetPostEffectBuffer();
        buffer->Begin(&m_device);
        BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("CP00"), &m_device);
        DrawFullScreenPass(&source, &m_device);
        buffer->End(&m_device);
    }
    // RGBA bytes of the current buffer at (x, y).
    std::array<int, 4> CurrentPixel(std::uint32_t x, std::uint32_t y) {
        Vyxlib::CColorRenderTarget* buffer = GetPostEffectBuffer();
        const std::vector<std::uint8_t> pixels = ReadPixels(*buffer->m_Image.m_Texture);
        const std::size_t at = (std::size_t{y} * buffer->m_Image.m_Width + x) * 4;
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }
};
