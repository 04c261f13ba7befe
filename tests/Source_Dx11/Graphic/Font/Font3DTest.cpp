// The font slots' 3-D mode: pixel scales from the camera, quads kept in the text's own units, and the
// text drawn in the world with the print block's matrix, read back from a small target.
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Font/FontUTF8.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "tests/Source_Dx11/Graphic/Font/FontFixture.h"
#include "tests/support/NamedRows.h"

#include <cmath>
#include <gtest/gtest.h>

namespace fonttest {
namespace {

using valkor::test::PrintTo;

using Vyxlib::CCamera;
using Vyxlib::CFontParam;

constexpr float kFov = 0.8f;
constexpr float kAspect = 16.0f / 9.0f;

void Aim(CCamera& camera, const Vector4& eye, const Vector4& target) {
    camera.SetEye(eye);
    camera.SetTarget(target);
    camera.SetFov(kFov);
    camera.SetAspect(kAspect);
    camera.Calc(1.0f);
}

struct ScaleCase {
    const char* name;
    bool on, withCamera, depthScale, ortho;
    float scaleX;
    Vector4 textAt;
    float depth; // the expected depth scale
};
// Eye at (0, 0, 5); the text at (1, 2, -3) is 1, 2 and 8 away along the axes, |d| = sqrt(69).
const float kDistance = std::sqrt(69.0f);
const ScaleCase kScaleCases[] = {
    {"twoDimensional", false, true, true, false, 1.0f, {1, 2, -3, 1}, 1.0f},
    {"withoutCamera", true, false, true, false, 1.0f, {1, 2, -3, 1}, 1.0f},
    {"withoutDepthScale", true, true, false, false, 1.0f, {1, 2, -3, 1}, 1.0f},
    {"smallTextInPerspectiveTakesTheLargerGroundDistance",
     true,
     true,
     true,
     false,
     2.25f,
     {1, 2, -3, 1},
     8.0f},
    {"largeTextTakesTheViewWidthAtItsDistance",
     true,
     true,
     true,
     false,
     3.0f,
     {1, 2, -3, 1},
     kFov* kDistance * 0.5f},
    {"orthographicTakesTheViewWidthAtItsDistance",
     true,
     true,
     true,
     true,
     1.0f,
     {1, 2, -3, 1},
     kFov* kDistance * 0.5f},
};

class Font3DScale : public FontFixture, public testing::WithParamInterface<ScaleCase> {};

TEST_P(Font3DScale, pixelsTakeTheWorldSizeTheyHaveAtTheTextsDistance) {
    const ScaleCase& row = GetParam();
    CCamera camera;
    Aim(camera, {0, 0, 5, 1}, {0, 0, 0, 1});
    if (row.ortho) {
        camera.SetProjMode(Vyxlib::kProjModeOrtho);
    }
    m_font->Set3DMode(row.withCamera ? &camera : nullptr, row.on, row.depthScale);
    CFontParam block = Block(row.textAt.x, row.textAt.y);
    block.m_fZ = row.textAt.z;
    block.m_fScaleX = block.m_fScaleY = row.scaleX;
    Print("A", block);
    EXPECT_FLOAT_EQ(m_font->GetDepthScale(), row.depth);
    const bool world = row.on && row.withCamera;
    EXPECT_FLOAT_EQ(m_font->GetPixelScaleX(), world ? kFov * kAspect / 1920.0f * row.depth : 1.0f);
    EXPECT_FLOAT_EQ(m_font->GetPixelScaleY(), world ? -kFov / 1080.0f * row.depth : 1.0f);
}
INSTANTIATE_TEST_SUITE_P(Rows, Font3DScale, testing::ValuesIn(kScaleCases),
                         [](const auto& row) { return std::string(row.param.name); });

using Font3DQueue = FontFixture;

TEST_F(Font3DQueue, twoDimensionalQuadsLieAtDepthZeroAndThreeDimensionalOnesKeepTheBlocksPlace) {
    CFontParam block = Block(100.0f, 50.0f);
    block.m_fZ = 0.7f;
    Print("A", block);
    const Vyxlib::FontQuad flat = m_font->m_Quads[0];
    EXPECT_EQ(flat.z, 0.0f);
    // Clip space: x 100 of 1920 lies left of the centre.
    EXPECT_LT(flat.x0, -0.8f);

    CCamera camera;
    Aim(camera, {0, 0, 5, 1}, {0, 0, 0, 1});
    m_font->Set3DMode(&camera, true, false);
    Print("A", block);
    const Vyxlib::FontQuad placed = m_font->m_Quads[0];
    EXPECT_FLOAT_EQ(placed.z, 0.7f);
    EXPECT_FLOAT_EQ(placed.x0, 100.0f);
    EXPECT_FLOAT_EQ(placed.y0, 50.0f);
    // Glyph sizes stay in pixels times the block's scale; only the pitches and margins take the scale.
    EXPECT_FLOAT_EQ(placed.y1, 90.0f);
    EXPECT_EQ(m_font->m_Pos3D.x, 100.0f);
    EXPECT_EQ(m_font->m_Pos3D.w, 1.0f);
}

TEST_F(Font3DQueue, aThreeDimensionalPrintWithoutCameraDrawsAsTheTwoDimensionalOne) {
    Trace();
    CFontParam block = Block(100.0f, 50.0f);
    block.m_bUnderline = 1;
    Print("AB", block);
    const std::vector<std::string> flat = Draws();
    m_trace = {};
    Trace();
    m_font->Set3DMode(nullptr, true, true);
    Print("AB", block);
    EXPECT_EQ(Draws(), flat);
    EXPECT_FALSE(flat.empty());
}

// A camera at (0, 0, 5) looking at the origin over a 64 x 36 target; white glyphs of 40 pixels scaled to
// one unit, about 8.5 pixels of the target.
class Font3DDraw : public FontFixture {
protected:
    static constexpr std::uint32_t kWidth = 64;
    static constexpr std::uint32_t kHeight = 36;

    void SetUp() override {
        FontFixture::SetUp();
        Vyxlib::SetBlendEnable(false);
        m_target.SetSize(kWidth, kHeight, 0);
        ASSERT_EQ(m_target.Create(), 0);
        m_target.Begin(&m_device);
        Aim(m_camera, {0, 0, 5, 1}, {0, 0, 0, 1});
        m_font->Set3DMode(&m_camera, true, false);
    }
    void TearDown() override {
        m_target.Release();
        FontFixture::TearDown();
    }
    CFontParam TextAt(float x, float y) {
        CFontParam block = Block(x, y);
        block.m_fScaleX = block.m_fScaleY = 1.0f / 40.0f;
        return block;
    }
    // Pixels whose red channel is lit.
    int LitPixels() {
        const std::vector<std::uint8_t> pixels = ReadPixels(*m_target.m_Image.m_Texture);
        int lit = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            lit += pixels[i] > 128 ? 1 : 0;
        }
        return lit;
    }
    int Red(std::uint32_t x, std::uint32_t y) {
        return ReadPixels(*m_target.m_Image.m_Texture)[(std::size_t{y} * kWidth + x) * 4];
    }

    CCamera m_camera;
    Vyxlib::CColorRenderTargetVr m_target;
};

TEST_F(Font3DDraw, theTextStandsInTheWorldAtTheBlocksPlaceFacingTheCamera) {
    // x -1..0 and y 1..2 in the world: columns 24..32 and rows 1..9 of the target.
    CFontParam block = TextAt(-1.0f, 1.0f);
    Print("A", block);
    EXPECT_GT(Red(28, 5), 128);
    EXPECT_LT(Red(40, 5), 128);
    EXPECT_LT(Red(28, 25), 128);
    EXPECT_GT(LitPixels(), 40);
    EXPECT_LT(LitPixels(), 120);
}

TEST_F(Font3DDraw, aBlockTurnedAboutTheUprightLaysTheTextInAPlaneOfConstantX) {
    CFontParam block = TextAt(-1.0f, 1.0f);
    MakeAxisRotationMatrix(&block.m_Matrix, {0.0f, 1.0f, 0.0f, 0.0f}, kPi / 2.0f);
    Print("AB", block);
    // Seen edge on from the camera: at most a line of pixels.
    EXPECT_LE(LitPixels(), 2 * static_cast<int>(kHeight));
}

TEST_F(Font3DDraw, glyphsGoTwiceAboveTheirEdgeCopiesAndTheUnderlineIsOneBarOfItsOwn) {
    CFontParam block = TextAt(-1.0f, 1.0f);
    block.m_bEdge = 1;
    block.m_bUnderline = 1;
    Trace();
    Print("AB", block);
    // Edge copies and glyphs (18 quads), the glyphs again (2), then the bar's strip.
    EXPECT_EQ(Draws(), (std::vector<std::string>{"108", "12", "4"}));
    EXPECT_GT(Red(28, 5), 128);
}

} // namespace
} // namespace fonttest
