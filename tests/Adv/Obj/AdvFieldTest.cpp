// The story field on the sample stage model as field 0, through the field control and the scene
// controller: built after the load, shown by number, registered only while shown, sky parts held at the
// origin, drawn through the controller's passes; a field whose file is not loaded has no parts.
#include "Adv/Obj/AdvFieldCtrl.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "GameRender/CascadeVariantShadowRender.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "platform/gpu/Trace.h"
#include "tests/support/EngineFiles.h"
#include "tools/sampledata/SampleStageModel.h"

namespace {

// Puts a camera, the scene controller and the field control over the engine's file layer, and
// counts draws through a trace on the immediate context. The fields are given no controller:
// Regist reaches m_shadow as the current one, so it must be initialised first.
class AdvFieldTest : public EngineFiles {
protected:
    void SetUp() override {
        EngineFiles::SetUp();
        // Only makes the file known. Loading it is left to LoadModel, so that a test can build a
        // field without its file.
        AddFiles({{sampledata::kStageModelFile, "", sampledata::StageModelFile()}});
        m_camera.Init();
        m_camera.SetEye({0.0f, 30.0f, 40.0f, 1.0f});
        m_camera.SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
        m_camera.SetViewMode(Vyxlib::kViewModeLookAt);
        m_camera.Calc(1.0f);
        m_camera.Flip();
        m_shadow.Init();
        m_shadow.SetSceneCamera(&m_camera);
        m_fields.Init();
        GetDeviceObject()->m_ImmediateContext->SetTrace(&m_trace);
    }
    void TearDown() override {
        // Taken off first: the trace is a member of the fixture, and the context must not keep a
        // pointer to it beyond the test.
        GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
        m_fields.Exit();
        m_shadow.Exit();
        EngineFiles::TearDown();
    }
    void LoadModel() { LoadFiles(); }
    // Counts the indexed draws since the last call and clears the trace. A bare Draws() therefore
    // throws away what came before, so that the next count covers one step only.
    std::size_t Draws() {
        const std::size_t n = m_trace.Calls("DrawIndexed").size();
        m_trace.Clear();
        return n;
    }
    Vyxlib::CCamera m_camera;
    CAdvShadowCtrl m_shadow;
    CAdvFieldCtrl m_fields;
    platform::gpu::CallTrace m_trace;
};

TEST_F(AdvFieldTest, aShownFieldRegistersDrawsItsPassesAndKeepsItsSkyAtTheOrigin) {
    LoadModel();
    // Built twice, as a part reloaded in place builds it again.
    m_fields.CreateAfterLoad(0, 0, &m_camera);
    m_fields.CreateAfterLoad(0, 0, &m_camera);
    CAdvField& field = m_fields.GetField(0);
    // Nine after two builds, not 18: the second build replaces the parts of the first.
    ASSERT_EQ(field.GetPartsNum(), 9);
    EXPECT_EQ(field.GetObjType(), 5);
    EXPECT_EQ(field.GetSkyPart(0), 8) << "the backdrop";
    EXPECT_EQ(field.GetFieldFlags(), CAdvField::kCreated);

    m_fields.Regist();
    EXPECT_EQ(m_shadow.GetCount(), 0) << "hidden";
    m_fields.ShowField(0, true);
    EXPECT_EQ(m_fields.GetShownField(), 0);
    m_fields.Regist();
    m_fields.Regist();
    // Two calls in one frame leave one entry, as the controller keeps a cast once.
    EXPECT_EQ(m_shadow.GetCount(), 1);

    field.SetPos({10.0f, 0.0f, 0.0f, 1.0f});
    field.UpdateMatrix();
    // Row 3 of the matrix holds the translation. Part 0 follows the field to x = 10, while part 8,
    // the backdrop, ignores the field's position.
    EXPECT_FLOAT_EQ(field.GetPartsMatrix(0)->m[3][0], 10.0f);
    EXPECT_FLOAT_EQ(field.GetPartsMatrix(0)->m[0][0], 1.0f) << "at its own size";
    EXPECT_FLOAT_EQ(field.GetPartsMatrix(8)->m[3][0], 0.0f) << "the sky stays at the origin";
    field.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    field.UpdateMatrix();

    m_shadow.UpdateCasts(1.0f);
    // Drawing reads the handed-over list, so the order is update, swap, draw; without the swap
    // DrawStory would find nothing.
    m_shadow.SwapList();
    Draws();
    m_shadow.DrawStory();
    EXPECT_EQ(Draws(), 9u) << "eight opaque parts and the water";

    m_fields.HideAll();
    m_fields.Regist();
    EXPECT_EQ(m_shadow.GetCount(), 0);
    EXPECT_EQ(m_fields.GetShownField(), -1);
}

// The shadow map needs a shown field to fall on; the casts the renderer accepts draw into it first.
TEST_F(AdvFieldTest, aShownFieldGetsTheShadowMapAndNoFieldNone) {
    LoadModel();
    // No shared renderer exists yet, so the scene makes one and has to give it back itself.
    m_shadow.TakeShadowRender();
    ASSERT_TRUE(m_shadow.HasShadowRender());
    m_fields.CreateAfterLoad(0, 0, &m_camera);
    m_fields.ShowField(0, true);
    m_fields.Regist();
    m_shadow.UpdateCasts(1.0f);
    m_shadow.SwapList();
    Draws();
    m_shadow.RenderShadowMap();
    EXPECT_TRUE(m_shadow.IsShadowMapDrawn());
    EXPECT_GT(Draws(), 0u) << "the field's casting parts into the map";
    m_shadow.DrawStory();
    EXPECT_GE(Draws(), 9u);

    m_fields.HideAll();
    m_fields.Regist();
    // Hands over an empty list, and the next RenderShadowMap then resets the drawn mark left from
    // the frame before.
    m_shadow.SwapList();
    Draws();
    m_shadow.RenderShadowMap();
    EXPECT_FALSE(m_shadow.IsShadowMapDrawn());
    EXPECT_EQ(Draws(), 0u);
    m_shadow.ReleaseShadowRender();
    EXPECT_FALSE(m_shadow.HasShadowRender());
    EXPECT_EQ(PeekSharedCascadeShadowRender(), nullptr) << "the scene made it, the scene gave it back";
}

TEST_F(AdvFieldTest, aRendererTheSceneBorrowedStaysWithItsOwner) {
    // Here the shared renderer exists before the scene asks for it. The scene only borrows it, so
    // its release leaves the pointer in place and the test, as owner, releases it.
    CCascadeVariantShadowRender* stage = GetSharedCascadeShadowRender();
    m_shadow.TakeShadowRender();
    m_shadow.ReleaseShadowRender();
    EXPECT_EQ(PeekSharedCascadeShadowRender(), stage);
    ReleaseSharedCascadeShadowRender(stage);
}

TEST_F(AdvFieldTest, theScenesOwnMapIsMadeAtTheTiersSideOrTheOneSetAndGoesWithTheRenderer) {
    struct Case {
        Vyxlib::RenderTier tier;
        // 0 leaves the side to the tier; any other value wins over it, as 256 does over the full
        // tier's 4096.
        std::uint32_t set;
        std::uint32_t made;
    };
    const Case cases[] = {{Vyxlib::RenderTier::kFull, 0, 4096},
                          {Vyxlib::RenderTier::kSoftware, 0, 512},
                          {Vyxlib::RenderTier::kFull, 256, 256}};
    for (const Case& c : cases) {
        Vyxlib::SetRenderTier(c.tier);
        m_shadow.SetShadowMapSize(c.set);
        // Setting a size makes nothing yet: the side reads 0 until the renderer is taken.
        EXPECT_EQ(m_shadow.GetShadowMapSize(), 0u);
        m_shadow.TakeShadowRender();
        EXPECT_EQ(m_shadow.GetShadowMapSize(), c.made) << c.set;
        m_shadow.ReleaseShadowRender();
        EXPECT_EQ(m_shadow.GetShadowMapSize(), 0u) << "the map goes with the renderer";
    }
    // The tier is global state, so it is put back for the tests that run after this one.
    Vyxlib::SetRenderTier(Vyxlib::RenderTier::kFull);
    m_shadow.SetShadowMapSize(0);
}

TEST_F(AdvFieldTest, aFieldWhoseFileIsNotLoadedHasNoPartsAndDrawsNothing) {
    m_fields.CreateAfterLoad(1, 0, &m_camera);
    CAdvField& field = m_fields.GetField(1);
    // LoadModel is not called here: the build does not fail without the file but leaves a field
    // with no parts.
    EXPECT_EQ(field.GetPartsNum(), 0);
    m_fields.ShowField(0, true);
    m_fields.Regist();
    m_shadow.SwapList();
    Draws();
    m_shadow.DrawStory();
    EXPECT_EQ(Draws(), 0u);
}

} // namespace
