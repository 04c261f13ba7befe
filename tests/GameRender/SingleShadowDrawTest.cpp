// The single-map shadow renderer and the blob shadows on the engine's device, read back from small
// targets.
#include "GameRender/BlobShadowList.h"
#include "GameRender/ShadowCaster.h"
#include "GameRender/VariantShadowRender.h"
#include "GameRender/ViewBounds.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "platform/os/DebugLog.h"
#include "tests/GameRender/ShadowDrawFixture.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"
#include "tools/sampledata/SampleData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

namespace gpu = platform::gpu;
using namespace shadow_scene;

// The target has the 16:9 shape of the 1920 x 1080 virtual screen, so one pixel covers 30 x 30
// virtual units.
constexpr int kWidth = 64;
constexpr int kHeight = 36;

// A camera above the ground looking at the origin, and a cleared 64 x 36 target to draw into.
class SingleScene : public ShadowDraw {
protected:
    void SetUp() override {
        ShadowDraw::SetUp();
        Vyxlib::SyncRenderSettings();
        SyncShaderParams();
        // The eye is 20 units from the origin (12 up, 16 back). Later tests rely on this position,
        // because the light's box is placed around it.
        SetLookAtCamera(m_Camera, {0.0f, 12.0f, 16.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 200.0f,
                        static_cast<float>(kWidth) / kHeight);
        m_Target.SetSize(kWidth, kHeight, 0);
        ASSERT_EQ(m_Target.Create(), 0);
        // White, so ground that nothing darkens reads 255 in the blob tests.
        m_Target.SetClearColor(1.0f, 1.0f, 1.0f);
    }
    void TearDown() override {
        m_Target.Release();
        ShadowDraw::TearDown();
    }

    std::vector<std::uint8_t> Pixels() { return ReadPixels(*m_Target.m_Image.m_Texture); }
    // Looks the point up through the camera the scene was drawn with, so tests name ground
    // positions and not pixels.
    int Grey(const std::vector<std::uint8_t>& pixels, const Vector4& world) const {
        return GreyAt(pixels, kWidth, kHeight, m_Camera, world);
    }

    Vyxlib::CCamera m_Camera;
    Vyxlib::CColorRenderTargetVr m_Target;
};

// What the renderer leaves to its user: the light camera as cascade 0, the only valid one, reaching past
// every receiver, the exponential constants the casters and the receivers share, and the switches.
void WriteSingleMapConstants(CVariantShadowRender& renderer) {
    CShaderParamSet& params = GetDrawShaderParams();
    Matrix44 viewProj;
    // Reads the light camera's drawn matrix, so the renderer's Setup has to run first; otherwise
    // the casters and receivers would use the matrix of an earlier fit.
    renderer.GetShadowCamera(0)->GetViewProjMatrix(&viewProj, true);
    SetCascadeMatrix(0, viewProj);
    params.SetCascadeCount(renderer.GetCascadeCount());
    params.SetCascadeBorder(0, 1e30f, 1e30f);
    params.Set(&ShaderGroupShadow::m_ShadowParam, Vector4{0.0001f, 0.0f, 0.0f, 0.0f});
    params.Set(&ShaderGroupShadow::m_VariantPower, Vector4{2.0f, 2.0f, 2.0f, 2.0f});
    // Element 1 is read, changed and written back whole, so its x and w keep their values.
    Vector4 ex = params.Get(&ShaderGroupShadow::m_ExShadowParam)[1];
    ex.y = 10.0f;
    ex.z = 20.0f;
    params.SetAt(&ShaderGroupShadow::m_ExShadowParam, 1, ex);
    params.SetExShadowSwitch(0, true);
    // The single map has no second texture for slot 14: its term stays off.
    params.SetExShadowSwitch(1, true);
}

class SingleMapScene : public SingleScene {
protected:
    void SetUp() override {
        SingleScene::SetUp();
        m_Plane = MakeVertexBuffer(*GetDeviceObject()->m_Device, GroundPlane(20.0f), 1);
        ASSERT_TRUE(m_Plane);
        m_Renderer = std::make_unique<CVariantShadowRender>();
    }
    void TearDown() override {
        // The renderer and the plane go before the base class takes the device down.
        m_Renderer.reset();
        m_Plane.reset();
        SingleScene::TearDown();
    }

    // A frame's shadow part: set-up, the user's constants, every cast drawn into cascade 0.
    void CastShadows(std::vector<CShadowCaster*>& casts) {
        // The box is relative to the viewer's eye: around (0, 12, 16) it spans x -25 to 25, y -13
        // to 37 and z -9 to 41. That holds the test boxes and the ground points the tests read.
        m_Renderer->Setup(&m_Camera, kLight, {-25.0f, -25.0f, -25.0f, 1.0f}, {25.0f, 25.0f, 25.0f, 1.0f});
        WriteSingleMapConstants(*m_Renderer);
        // BoxCaster starts with a cascade count of 0 and uses it as its instance count, so without
        // this loop it would draw nothing into the map.
        for (CShadowCaster* cast : casts) {
            cast->SetCascadeCount(1);
        }
        ShadowPassScope scope(m_Renderer.get(), 0);
        // A null byte list draws every cast. The list cannot come from TestCaster here, as this
        // renderer answers false even for a box in view.
        DrawShadowCasters(scope, casts.data(), nullptr, static_cast<std::uint32_t>(casts.size()));
    }
    std::vector<std::uint8_t> DrawReceivers() {
        Vyxlib::CImmediateRenderDevice device;
        m_Target.Begin(&device);
        // The scope in CastShadows has closed the shadow pass by now, so the map is no longer a
        // render target and can be read as a texture.
        m_Renderer->BindShadowMap();
        ApplySampler(15, device);
        SetCameraConstants(m_Camera);
        // The plane's vertices are already in world space, and the last caster left its own matrix
        // in the constants.
        SetShaderWorldMatrix(kIdentityMatrix);
        SetShaders(kReceiverTag, 1, device);
        // The mask 1 has to match the one the plane's buffer was made with, since the stride comes
        // from it; six vertices are the plane's two triangles.
        DrawBuffer(m_Plane.get(), 1, 6, 1);
        m_Target.End(&device);
        return Pixels();
    }

    // Points down and slightly sideways. It is not of unit length; Setup normalises it.
    static constexpr Vector4 kLight{0.2f, -1.0f, 0.1f, 0.0f};
    std::shared_ptr<gpu::Buffer> m_Plane;
    std::unique_ptr<CVariantShadowRender> m_Renderer;
};

// The box spans x and z -3 to 3 at heights 2 to 8. From (1, 0, 0.5) back along the light, the ray
// is at (0.6, 2, 0.3) when it reaches the box's underside, so the point is in shadow. From (-6, 0,
// 4) it passes at x -6.4 and beyond, clear of the box. The box is drawn into the map but not into
// the target, so it cannot hide the ground.
TEST_F(SingleMapScene, aBoxAboveThePlaneDarkensThePixelsUnderIt) {
    BoxCaster box(m_Box.get(), {0.0f, 5.0f, 0.0f, 1.0f}, {6.0f, 6.0f, 6.0f, 0.0f});
    std::vector<CShadowCaster*> casts{&box};
    CastShadows(casts);
    // The cast is also called for the alpha-tested kind, but BoxCaster returns early there and
    // does not count it.
    EXPECT_EQ(box.m_Draws, 1);
    EXPECT_EQ(CasterShaderTag, MakeShaderTag("SHD0"));
    const std::vector<std::uint8_t> pixels = DrawReceivers();
    ExpectShadowedAndLit(Grey(pixels, {1.0f, 0.0f, 0.5f, 1.0f}), Grey(pixels, {-6.0f, 0.0f, 4.0f, 1.0f}));
}

// Texels nothing was cast into read as lit, also in the frame after a shadow was cast.
TEST_F(SingleMapScene, aFrameWithoutCastersLeavesThePlaneLit) {
    BoxCaster box(m_Box.get(), {0.0f, 5.0f, 0.0f, 1.0f}, {6.0f, 6.0f, 6.0f, 0.0f});
    std::vector<CShadowCaster*> casts{&box};
    CastShadows(casts);
    // Full shadow is 0.2 x 255 = 51 and lit ground 255, so a value below 200 proves there was a
    // shadow for the next frame to lose.
    ASSERT_LT(Grey(DrawReceivers(), {1.0f, 0.0f, 0.5f, 1.0f}), 200);
    std::vector<CShadowCaster*> none;
    // An empty list still runs Setup and opens and closes a pass. The old shadow has to go in that
    // pass, since no cast draws over it.
    CastShadows(none);
    const std::vector<std::uint8_t> pixels = DrawReceivers();
    for (const Vector4& point : {Vector4{1.0f, 0.0f, 0.5f, 1.0f}, Vector4{-6.0f, 0.0f, 4.0f, 1.0f}}) {
        EXPECT_GE(Grey(pixels, point), 250) << point.x << "," << point.z;
    }
}

TEST_F(SingleMapScene, theRendererHasOneBlurredMapOf4096AndOneLightCamera) {
    const Vyxlib::sTextureImage* map = m_Renderer->m_ShadowMap.GetMapTexture();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_Width, kVariantShadowMapSize);
    EXPECT_EQ(map->m_Height, kVariantShadowMapSize);
    EXPECT_EQ(m_Renderer->GetCascadeCount(), 1);
    // An index past the single cascade gives the same camera, not null.
    EXPECT_EQ(m_Renderer->GetShadowCamera(3), m_Renderer->GetShadowCamera(0));
    BoxCaster box(m_Box.get(), {0.0f, 5.0f, 0.0f, 1.0f}, {6.0f, 6.0f, 6.0f, 0.0f});
    EXPECT_FALSE(m_Renderer->TestCaster(&box));
    const Vyxlib::CShadowCamera& light = m_Renderer->m_LightCamera;
    EXPECT_EQ(light.GetProjMode(), Vyxlib::kProjModeOrtho);
    EXPECT_EQ(light.GetViewMode(), Vyxlib::kViewModeLookAt);
    EXPECT_FLOAT_EQ(light.GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(light.GetFar(), 200.0f);
}

TEST_F(SingleMapScene, aShadowPassTakesTheMapsBlurWidthFromTheFirstShadowBlurSetting) {
    // The setting is made before the sync that hands it to the drawing side. The empty pass that
    // follows is enough to bring it to the blur, so no cast is needed.
    SetShadowBlur(0, 2.5f);
    Vyxlib::SyncRenderSettings();
    { ShadowPassScope scope(m_Renderer.get(), 0); }
    EXPECT_FLOAT_EQ(m_Renderer->m_ShadowMap.m_BlurInUse->GetSigma(), 2.5f);
}

// The fit: light camera placement, the rectangle over the box moved to the viewer, the depth range.
struct FitCase {
    const char* m_Name;
    Vector4 m_Light;
    Vector4 m_Eye; // of the viewer
    // Relative to the viewer's eye, not to the world: in "slanted" the eye (10, 3, -5) turns the
    // box into x 9 to 11, y 1 to 5 and z -8 to -2.
    Vector4 m_BoxMin;
    Vector4 m_BoxMax;
};

class LightFit : public SingleMapScene, public testing::WithParamInterface<FitCase> {};

TEST_P(LightFit, placesTheLightFiftyUnitsBackAndFitsTheMovedBoxExactly) {
    const FitCase& row = GetParam();
    m_Camera.SetEye(row.m_Eye);
    // The target moves with the eye, so the viewing direction is the same in each row and only the
    // eye's position affects the fit.
    m_Camera.SetTarget({row.m_Eye.x, row.m_Eye.y - 1.0f, row.m_Eye.z - 2.0f, 1.0f});
    m_Camera.Calc(1.0f);
    // Setup reads the drawn eye, so the new one has to be calculated and flipped before the call.
    m_Camera.Flip();
    m_Renderer->Setup(&m_Camera, row.m_Light, row.m_BoxMin, row.m_BoxMax);
    const Vector4& l = m_Renderer->GetLightDirection();
    EXPECT_NEAR(std::sqrt(l.x * l.x + l.y * l.y + l.z * l.z), 1.0f, 1e-6f);
    Vector4 lightEye;
    // The light's eye is measured from the world origin, not from the viewer: "straightDown"
    // normalises (0, -2, 0) to (0, -1, 0) and puts it at (0, 50, 0).
    m_Renderer->GetShadowCamera(0)->GetEye(&lightEye, true);
    EXPECT_NEAR(lightEye.x, -50.0f * l.x, 1e-4f);
    EXPECT_NEAR(lightEye.y, -50.0f * l.y, 1e-4f);
    EXPECT_NEAR(lightEye.z, -50.0f * l.z, 1e-4f);

    Matrix44 viewProj;
    m_Renderer->GetShadowCamera(0)->GetViewProjMatrix(&viewProj, true);
    Vector4 corners[8];
    MakeBoxCorners(corners, row.m_BoxMin, row.m_BoxMax);
    // The bounds start inside out, so the first corner sets both ends of each axis.
    float lo[2] = {1e30f, 1e30f};
    float hi[2] = {-1e30f, -1e30f};
    for (Vector4& corner : corners) {
        corner = {corner.x + row.m_Eye.x, corner.y + row.m_Eye.y, corner.z + row.m_Eye.z, 1.0f};
        Vector4 clip;
        TransformCoordW(&clip, viewProj, corner);
        // A NaN would slip through std::min and std::max here, because a comparison with it is
        // false and the old bound is kept. It has to be caught before the bounds are updated.
        ASSERT_TRUE(std::isfinite(clip.x) && std::isfinite(clip.y)) << row.m_Name;
        lo[0] = std::min(lo[0], clip.x);
        hi[0] = std::max(hi[0], clip.x);
        lo[1] = std::min(lo[1], clip.y);
        hi[1] = std::max(hi[1], clip.y);
    }
    // Both ends have to touch the edge: beyond 1 a part of the box would be cut off, and short of
    // 1 a part of the map would go unused.
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(lo[axis], -1.0f, 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], 1.0f, 1e-4f) << "axis " << axis;
    }
    // The origin lies 50 units along the light from its eye: depth (50 - 0.01) / (200 - 0.01).
    Vector4 origin;
    TransformCoordW(&origin, viewProj, {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(origin.z, (50.0f - 0.01f) / (200.0f - 0.01f), 1e-5f);
}

// None of these directions has unit length, so each row also depends on Setup normalising its
// light.
INSTANTIATE_TEST_SUITE_P(
    Lights, LightFit,
    testing::Values(
        FitCase{
            "slanted", {0.2f, -1.0f, 0.1f, 0.0f}, {10.0f, 3.0f, -5.0f, 1.0f}, {-1, -2, -3, 1}, {1, 2, 3, 1}},
        FitCase{"lowSun",
                {1.0f, -0.3f, -0.5f, 0.0f},
                {0.0f, 12.0f, 16.0f, 1.0f},
                {-25, -25, -25, 1},
                {25, 25, 25, 1}},
        // Along the default up the look-at has no side axis; the fit must still hold.
        FitCase{"straightDown",
                {0.0f, -2.0f, 0.0f, 0.0f},
                {4.0f, 8.0f, 2.0f, 1.0f},
                {-5, -1, -5, 1},
                {5, 1, 5, 1}}),
    [](const testing::TestParamInfo<FitCase>& row) { return std::string(row.param.m_Name); });

// Setup runs on the render worker: the box follows the eye that is drawn, not the one being updated.
TEST_F(SingleMapScene, theBoxFollowsTheDrawnEyeOfTheCamera) {
    // Without Calc and Flip the new eye stays on the update side, and the drawn eye is still (0,
    // 12, 16).
    m_Camera.SetEye({30.0f, 12.0f, 16.0f, 1.0f});
    m_Renderer->Setup(&m_Camera, kLight, {-1, -1, -1, 1}, {1, 1, 1, 1});
    Matrix44 viewProj;
    m_Renderer->GetShadowCamera(0)->GetViewProjMatrix(&viewProj, true);
    Vector4 drawn;
    // The box reaches one unit to each side of the eye it follows, so that eye lands in the middle
    // of the map. Had Setup used the updated eye, 30 units away in x, the point would fall far
    // outside the clip range.
    TransformCoordW(&drawn, viewProj, {0.0f, 12.0f, 16.0f, 1.0f});
    EXPECT_NEAR(drawn.x, 0.0f, 1e-4f);
    EXPECT_NEAR(drawn.y, 0.0f, 1e-4f);
}

TEST_F(SingleMapScene, setupKeepsTheNormalisedDirectionAndLeavesTheCallersVector) {
    // The length is 5, which gives the exact direction (0, -0.6, 0.8).
    const Vector4 light{0.0f, -3.0f, 4.0f, 0.0f};
    m_Renderer->Setup(&m_Camera, light, {-1, -1, -1, 1}, {1, 1, 1, 1});
    const Vector4& l = m_Renderer->GetLightDirection();
    EXPECT_FLOAT_EQ(l.x, 0.0f);
    EXPECT_FLOAT_EQ(l.y, -0.6f);
    EXPECT_FLOAT_EQ(l.z, 0.8f);
    EXPECT_FLOAT_EQ(l.w, 0.0f);
    EXPECT_FLOAT_EQ(light.y, -3.0f);
    EXPECT_FLOAT_EQ(light.z, 4.0f);
}

// Blob shadows over a white target, with file 623 built from a pack whose second image is "shadow".
class BlobScene : public SingleScene {
protected:
    void SetUp() override {
        SingleScene::SetUp();
        // The file itself is not built here; each test does that, which lets the missing-texture
        // cases leave it out.
        m_Blocks = std::make_unique<ResourceBlocks>(kBlobShadowTextureFile);
        ASSERT_TRUE(m_Blocks->Ready());
        // Opaque black: a blob at full alpha gives 0, and the alpha alone decides how grey the
        // ground gets.
        GetDrawShaderParams().Set(&ShaderGroupColor::m_FieldShadowColor, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
        m_List = std::make_unique<BlobShadowList>();
        // Add uses the count as its next index, so it has to be zero before the first entry.
        InitBlobShadowList(m_List.get());
    }
    void TearDown() override {
        m_List.reset();
        m_Blocks.reset();
        SingleScene::TearDown();
    }

    // A pack of two opaque 4 x 4 images: a transparent one first, then the named one.
    void BuildPack(const std::vector<std::string>& names) {
        const auto image = [](std::uint8_t alpha) {
            // 4 x 4 texels of four bytes, all white; the loop then sets each fourth byte, the
            // alpha.
            std::vector<std::uint8_t> texels(64, 255);
            for (std::size_t i = 3; i < texels.size(); i += 4) {
                texels[i] = alpha;
            }
            return datakit::DdsFileBytes(datakit::RgbaDds(4, 4, texels));
        };
        // The first image has alpha 0 and the second 255, so drawing the first instead of the one
        // named "shadow" would leave the ground white. The names may outnumber the two images,
        // which a missing-texture case uses.
        m_Blocks->BuildFile(datakit::PackBlock(Vyxlib::kBinTexturePack,
                                               {{names, datakit::TexturePack({image(0), image(255)})}}));
    }
    void Add(const Vector4& position, float alpha, float halfSize) {
        // The count is the next free index, so a test adds at most kBlobShadowMax entries.
        m_List->m_Entries[m_List->m_Count++] = {position, alpha, halfSize};
    }
    std::vector<std::uint8_t> Draw(Vyxlib::CCamera* camera) {
        Vyxlib::CImmediateRenderDevice device;
        // Begin clears the target, so the pixels show just the blobs of this call.
        m_Target.Begin(&device);
        DrawBlobShadows(m_List.get(), camera);
        m_Target.End(&device);
        return Pixels();
    }

    std::unique_ptr<ResourceBlocks> m_Blocks;
    std::unique_ptr<BlobShadowList> m_List;
};

TEST_F(BlobScene, blobsDarkenTheGroundUnderTheirPositionsAndNowhereElse) {
    BuildPack({"other", "shadow"});
    // With a half size of 1.5 this blob covers x -5.5 to -2.5 and z -1.5 to 1.5, and the next one
    // x 2.5 to 5.5 and z 0.5 to 3.5. The bare points lie between them or past their z edges.
    Add({-4.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 1.5f);
    Add({4.0f, 0.0f, 2.0f, 1.0f}, 1.0f, 1.5f);
    const std::vector<std::uint8_t> pixels = Draw(&m_Camera);
    EXPECT_LE(Grey(pixels, {-4.0f, 0.0f, 0.0f, 1.0f}), 5);
    EXPECT_LE(Grey(pixels, {4.0f, 0.0f, 2.0f, 1.0f}), 5);
    for (const Vector4& bare : {Vector4{0.0f, 0.0f, 0.0f, 1.0f}, Vector4{-4.0f, 0.0f, 4.0f, 1.0f},
                                Vector4{4.0f, 0.0f, -3.0f, 1.0f}}) {
        EXPECT_EQ(Grey(pixels, bare), 255) << bare.x << "," << bare.z;
    }
    EXPECT_EQ(m_List->m_Count, 0u);
}

TEST_F(BlobScene, theSampleDataShadowImageDarkensTheCentreMoreThanTheRim) {
    m_Blocks->BuildFile(sampledata::ResidentFileBlock(kBlobShadowTextureFile));
    Add({0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 2.0f);
    const std::vector<std::uint8_t> pixels = Draw(&m_Camera);
    const int centre = Grey(pixels, {0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_LE(centre, 30);
    // The blob reaches 2 units from its centre: x = 1.5 is still on its rim, where the image is
    // fainter, and x = 4 is off it.
    EXPECT_GT(Grey(pixels, {1.5f, 0.0f, 0.0f, 1.0f}), centre + 60);
    EXPECT_EQ(Grey(pixels, {4.0f, 0.0f, 0.0f, 1.0f}), 255);
}

TEST_F(BlobScene, halfAlphaDrawsAThirtySecondOfTheShadowColoursAlpha) {
    BuildPack({"other", "shadow"});
    // The entry's alpha is raised to the fifth power: 0.5^5 = 1/32, which leaves 255 x 31/32 =
    // 247.03. The tolerance allows for rounding to eight bits.
    Add({0.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 2.0f);
    // Black at 1/32 over white.
    EXPECT_NEAR(Grey(Draw(&m_Camera), {0.0f, 0.0f, 0.0f, 1.0f}), 255.0 * 31.0 / 32.0, 1.5);
}

TEST_F(BlobScene, aSecondDrawOfTheSameListDrawsNothing) {
    BuildPack({"other", "shadow"});
    Add({0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 2.0f);
    // The first draw has to darken the ground, or the white of the second would prove nothing.
    ASSERT_LE(Grey(Draw(&m_Camera), {0.0f, 0.0f, 0.0f, 1.0f}), 5);
    EXPECT_EQ(Grey(Draw(&m_Camera), {0.0f, 0.0f, 0.0f, 1.0f}), 255);
}

TEST_F(BlobScene, aCountAboveFiftyDrawsTheFiftyEntriesOnly) {
    BuildPack({"other", "shadow"});
    for (std::uint32_t i = 0; i < kBlobShadowMax; ++i) {
        // The centres run from x = -4 to 0.9 in steps of 0.1; the pixel read below lies at entry
        // 20, x = -2.
        Add({-4.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f, 1.0f}, 1.0f, 0.5f);
    }
    // Set by hand past the 50 entries the list holds. The draw has to stop at the last real entry,
    // log that it did, and still reset the count.
    m_List->m_Count = 80;
    std::string log;
    // Declared after the string it appends to, so it is destroyed first.
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    EXPECT_LE(Grey(Draw(&m_Camera), {-2.0f, 0.0f, 0.0f, 1.0f}), 5);
    EXPECT_NE(log.find("first 50"), std::string::npos) << log;
    EXPECT_EQ(m_List->m_Count, 0u);
}

TEST_F(BlobScene, withoutACameraNothingIsDrawnAndTheListIsEmptied) {
    BuildPack({"other", "shadow"});
    Add({0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 2.0f);
    EXPECT_EQ(Grey(Draw(nullptr), {0.0f, 0.0f, 0.0f, 1.0f}), 255);
    EXPECT_EQ(m_List->m_Count, 0u);
}

// The rule for a missing blob texture: the blobs are skipped with one debug line, the list is emptied
// as after a draw, and nothing else of the frame changes.
struct MissingCase {
    const char* m_Name;
    std::vector<std::string> m_Names; // of the pack; empty: file 623 is not built
};

class MissingBlobTexture : public BlobScene, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingBlobTexture, skipsTheBlobsWithOneDebugLineAndLeavesTheFrameAlone) {
    if (!GetParam().m_Names.empty()) {
        BuildPack(GetParam().m_Names);
    }
    Add({0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 2.0f);
    // Known values that a blob draw would have to change, at least for blending. The checks at the
    // end show that the skipped draw left them as they were.
    Vyxlib::SetCullMode(1);
    Vyxlib::SetBlendEnable(false);
    std::vector<std::string> lines;
    // Listens only from here on, after the pack is built, so the count of one is for the draw
    // alone.
    platform::os::ScopedDebugSink sink([&lines](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(Grey(Draw(&m_Camera), {0.0f, 0.0f, 0.0f, 1.0f}), 255);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"shadow\" texture"), std::string::npos) << lines[0];
    EXPECT_EQ(m_List->m_Count, 0u);
    EXPECT_EQ(Vyxlib::GetCullMode(), 1u);
    EXPECT_FALSE(Vyxlib::GetBlendEnable());
}

// In the last row "shadow" is the third name of a pack with two images, so finding the name is not
// enough: an image has to exist at its index.
INSTANTIATE_TEST_SUITE_P(Cases, MissingBlobTexture,
                         testing::Values(MissingCase{"fileNotBuilt", {}},
                                         MissingCase{"noImageNamedShadow", {"other", "shade"}},
                                         MissingCase{"nameBeyondTheImages", {"a", "b", "shadow"}}),
                         [](const testing::TestParamInfo<MissingCase>& row) {
                             return std::string(row.param.m_Name);
                         });

// One blob's two triangles.
struct QuadCase {
    const char* m_Name;
    BlobShadowEntry m_Entry;
    float m_ColorAlpha;
    // The colour's alpha times the entry's alpha to the fifth: 0.8 x 0.5^5 = 0.8 / 32 = 0.025.
    float m_Alpha; // of every vertex
};

class BlobQuad : public testing::TestWithParam<QuadCase> {};

TEST_P(BlobQuad, liesFlatJustAboveThePositionWithTheAlphaToTheFifth) {
    const QuadCase& row = GetParam();
    Vyxlib::Render3DVertex v[6];
    MakeBlobShadowQuad(v, row.m_Entry, {0.1f, 0.2f, 0.3f, row.m_ColorAlpha});
    const float x = row.m_Entry.m_Position.x;
    const float z = row.m_Entry.m_Position.z;
    const float r = row.m_Entry.m_HalfSize;
    // Each row is x, z, u, v. The triangles share the diagonal from (x - r, z - r) to (x + r, z +
    // r), u grows with x and v with z. A half size of 0.5 at (2, 3) gives x 1.5 to 2.5 and z 2.5
    // to 3.5. Vertices are compared by index, so a changed order fails too.
    const float expected[6][4] = {{x + r, z - r, 1, 0}, {x - r, z - r, 0, 0}, {x + r, z + r, 1, 1},
                                  {x - r, z - r, 0, 0}, {x - r, z + r, 0, 1}, {x + r, z + r, 1, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].z, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_FLOAT_EQ(v[i].y, row.m_Entry.m_Position.y + 0.025f) << i;
        // The colour arrives unscaled; the alpha is not multiplied into it.
        EXPECT_FLOAT_EQ(v[i].r, 0.1f);
        EXPECT_FLOAT_EQ(v[i].g, 0.2f);
        EXPECT_FLOAT_EQ(v[i].b, 0.3f);
        EXPECT_FLOAT_EQ(v[i].a, row.m_Alpha) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, BlobQuad,
    testing::Values(QuadCase{"halfSizeHalfAtTwoThree", {{2.0f, 0.0f, 3.0f, 1.0f}, 1.0f, 0.5f}, 1.0f, 1.0f},
                    QuadCase{"halfAlpha", {{-1.0f, 2.0f, 0.5f, 1.0f}, 0.5f, 1.0f}, 1.0f, 1.0f / 32.0f},
                    QuadCase{"halfAlphaOfAPaleColour", {{0.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 3.0f}, 0.8f, 0.025f},
                    QuadCase{"zeroAlpha", {{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 1.0f}, 1.0f, 0.0f}),
    [](const testing::TestParamInfo<QuadCase>& row) { return std::string(row.param.m_Name); });

TEST(BlobShadowListInit, zeroesTheCountAndEveryEntry) {
    BlobShadowList list;
    list.m_Count = 7;
    // The last entry is filled, so the check fails if the zeroing stops short of the end of the
    // array.
    list.m_Entries[49] = {{1.0f, 2.0f, 3.0f, 4.0f}, 0.5f, 2.0f};
    InitBlobShadowList(&list);
    EXPECT_EQ(list.m_Count, 0u);
    EXPECT_EQ(list.m_Entries[49].m_HalfSize, 0.0f);
    EXPECT_EQ(list.m_Entries[49].m_Position.x, 0.0f);
}

} // namespace
