// The game's pass helpers: constant-buffer sizes, the buffer flip and the slots a pass leaves bound.
#include "GameRender/PostPass.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "platform/gpu/Resources.h"
#include "tests/GameRender/GamePostFixture.h"

namespace {

// Direct3D 11 accepts a constant buffer only when its byte width is a multiple of 16, so creation
// rounds the content size up to the next one: 17 becomes 32, while 16 is already a multiple and
// stays as it is.
TEST_F(GamePostFixture, passConstantBuffersAreRoundedUpToSixteenBytes) {
    struct Case {
        std::uint32_t content, created;
    };
    for (const Case& c : {Case{24, 32}, Case{4, 16}, Case{16, 16}, Case{17, 32}}) {
        PassConstantBuffer pass;
        ASSERT_EQ(CreatePassConstantBuffer(pass, c.content), 0);
        ASSERT_NE(pass.m_Buffer, nullptr);
        EXPECT_EQ(pass.m_Buffer->Desc().byteWidth, c.created) << c.content << " bytes";
        ReleasePassConstantBuffer(pass);
        // Releasing must also null the pointer, so that the holder never keeps a pointer to a
        // buffer it has given up.
        EXPECT_EQ(pass.m_Buffer, nullptr);
    }
}

TEST_F(GamePostFixture, flippingToTheNextBufferTwiceReturnsToTheFirst) {
    const std::int32_t before = GetPostEffectIndex();
    BeginNextPostEffectBuffer(&Context());
    // The index takes only two values here: the flip toggles its lowest bit, so a second flip
    // undoes the first.
    EXPECT_EQ(GetPostEffectIndex(), before ^ 1);
    BeginNextPostEffectBuffer(&Context());
    EXPECT_EQ(GetPostEffectIndex(), before);
}

TEST_F(GamePostFixture, aPostPassClearsTheFirstThreeTextureSlotsOnlyWhenAsked) {
    Vyxlib::sTextureImage& source = MakeSource(1, 1, {0.0f, 0.0f, 0.0f, 1.0f});
    for (const bool clear : {false, true}) {
        // Both rounds bind the source again, so the cleared and the kept result each start from
        // three filled slots and neither depends on the round before.
        for (std::uint32_t slot = 0; slot < 3; ++slot) {
            Vyxlib::SetPsTexture(slot, &source);
        }
        Vyxlib::CommitPsTextures(&m_device);
        DrawPostPass(nullptr, MakeShaderTag("CLG0"), clear, &m_device);
        for (std::uint32_t slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(Vyxlib::PsTextureCache()[slot].m_Image, clear ? nullptr : &source)
                << "slot " << slot << (clear ? " cleared" : " kept");
        }
    }
}

TEST_F(GamePostFixture, everyGamePassShaderIsRegisteredByItsTag) {
    for (const std::uint32_t tag :
         {MakeShaderTag("RDAL"), MakeShaderTag("CLG0"), MakeShaderTag("CLG1"), MakeShaderTag("SBS0"),
          MakeShaderTag("SBS1"), MakeShaderTag("SBO0"), MakeShaderTag("SBO1"), MakeShaderTag("SBG0"),
          MakeShaderTag("SBG1"), MakeShaderTag("SBC0"), MakeShaderTag("SBC1")}) {
        // The tag's four bytes are read back as characters, so a failure names the missing shader
        // by its letters.
        EXPECT_NE(FindPsShader(tag, 0), nullptr) << std::string(reinterpret_cast<const char*>(&tag), 4);
    }
}

} // namespace
