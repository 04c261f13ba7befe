// Cast draw passes by what they leave on the device and in the render state: which pass draws a part,
// the depth state of pass 3, the depth-shifted viewport and its restore, the velocity pass's two warm-up
// frames, the water pass's draw-time tag, and showing or hiding that reaches the passes only at sync.
#include "AppMaterial/AppMaterial.h"
#include "Game/Obj/Cast/Cast.h"
#include "GameRender/ShadowCaster.h"
#include "Source_Dx11/Debug/DFigure.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "platform/gpu/Trace.h"
#include "tests/Game/Obj/Cast/CastCamera.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

using casttest::ChainModel;
using casttest::PartOf;
namespace gpu = platform::gpu;

// Records, before each mesh, the render state the pass set up for it.
class TraceCast : public CCast {
public:
    // Holds copies, not references, because the pass may change the viewport and depth state again
    // for the next mesh.
    struct Seen {
        std::int32_t mesh;
        bool depthTest;
        float minDepth;
        float maxDepth;
    };
    void Record(Vyxlib::CGex2*, std::int32_t mesh) {
        const gpu::Viewport& v = Vyxlib::RenderTargetSlots().m_Viewports[0];
        m_Seen.push_back({mesh, Vyxlib::GetDepthEnable(), v.minDepth, v.maxDepth});
    }
    // The cast turns a pointer to a derived member function into the base callback type. Calling
    // it is valid only because the object it runs on really is a TraceCast. The part's record must
    // exist, so this comes after CreateParts.
    void Hook(std::int32_t part) {
        GetPartsRecord(part)->preMesh = static_cast<CastPartsCallback>(&TraceCast::Record);
    }

    std::vector<Seen> m_Seen;
};

// A model whose material applies report the tag the draw used.
class SpyModel : public Vyxlib::CGex2 {
public:
    // Resolves the material the way the draw sees it: a hook may supply a substitute, and when
    // there is no hook or it returns null the binding's own material counts. Both records are
    // taken before the base call, so they show the state as the pass left it.
    void ApplyMaterial(const Vyxlib::Gex2Binding& binding, const Vyxlib::CRenderDevice& device) override {
        const Vyxlib::Gex2Material* material =
            m_MaterialHook != nullptr ? m_MaterialHook(binding.m_Index, m_MaterialHookContext) : nullptr;
        if (material == nullptr) {
            material = static_cast<const Vyxlib::Gex2Material*>(binding.m_Address);
        }
        m_Applied.push_back(material->m_ShaderTag);
        m_DepthTest.push_back(Vyxlib::GetDepthEnable());
        CGex2::ApplyMaterial(binding, device);
    }
    std::vector<std::uint32_t> m_Applied;
    std::vector<bool> m_DepthTest;
};

// The tag's characters are stored lowest byte first: 0x57, 0x54, 0x52, 0x30 read as "WTR0", the
// tag the fixture gives its second mesh.
constexpr std::uint32_t kWtr0 = 0x30525457u;
constexpr std::uint32_t kWtrr = 0x52525457u;

// Builds one two-mesh model, an ordinary mesh 0 and a water mesh 1, and traces the device calls of
// the immediate context. SetUp leaves the cast empty; each test calls Create with the part
// settings it needs, draws, and then reads the trace, the spy model or the mesh records.
class CastDraw : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        AppMaterial::Setup();
        m_Bytes = datakit::Gex2Bytes(ChainModel(2, {"CSB0", "WTR0"}));
        ASSERT_EQ(m_Model.Construct(m_Bytes.data(), m_Bytes.size()), 1);
        GetDeviceObject()->m_ImmediateContext->SetTrace(&m_Trace);
        // The depth draws of the shadow and velocity passes take the caster's tag.
        CasterShaderTag = MakeShaderTag("VSA0");
    }
    void TearDown() override {
        // The context is detached from the trace first, so the teardown that follows is not
        // recorded and no pointer to the fixture's member stays behind in the device.
        GetDeviceObject()->m_ImmediateContext->SetTrace(nullptr);
        // The cast goes before the model, since its part was created from a pointer to that model.
        m_Cast.Exit();
        // The model gives its memory back while the engine's memory still stands.
        m_ModelHolder.reset();
        AppMaterial::Cleanup();
        ClearMaterials();
        EngineStart::TearDown();
    }
    // Rebuilds the cast in place, so a test can call it once per row. The hook is set again each
    // time because it lives in the part's record, and the closing Update and Sync hand the new
    // state to the draw side. A failed ASSERT in here leaves only this helper, not the calling
    // test.
    void Create(bool chara, const stCreateParts& part) {
        m_Cast.Exit();
        CastCreate create;
        create.iPartsNum = 1;
        create.bChara = chara ? 1 : 0;
        create.bShadow = 1;
        m_Cast.ResetData();
        ASSERT_TRUE(m_Cast.CreateCast(create, nullptr, 0));
        ASSERT_TRUE(m_Cast.CreateParts(0, part, nullptr));
        m_Cast.Hook(0);
        m_Cast.Update(0, 1.0f, nullptr);
        m_Cast.Sync();
    }
    // Counts the indexed draws since the last call and then empties the whole trace, so calling it
    // and ignoring the result serves as a reset. Other kinds of draw call are not counted, but
    // they are dropped as well.
    std::size_t Draws() {
        const std::size_t n = m_Trace.Calls("DrawIndexed").size();
        m_Trace.Clear();
        return n;
    }

    datakit::Bytes m_Bytes;
    // The optional allows the model to be destroyed in the middle of TearDown instead of with the
    // fixture.
    std::optional<SpyModel> m_ModelHolder{std::in_place};
    // Refers into the optional, so the holder has to be declared first, and the reference must not
    // be used once the holder is reset.
    SpyModel& m_Model = *m_ModelHolder;
    TraceCast m_Cast;
    gpu::CallTrace m_Trace;
};

TEST_F(CastDraw, APassThreePartDrawsOnlyInPassThreeAndTurnsDepthOffForAnOrdinaryCast) {
    struct Row {
        const char* name;
        bool chara;
        bool depthTest;
    };
    const Row rows[] = {{"ordinary", false, false}, {"character", true, true}};
    for (const Row& row : rows) {
        stCreateParts part = PartOf(&m_Model);
        part.iDrawPass = 3;
        Create(row.chara, part);
        // DrawPass3 may leave depth testing off, so each row starts again from the default states.
        Vyxlib::ResetRenderStates();
        Draws();
        m_Cast.DrawPass0(nullptr, nullptr, nullptr);
        m_Cast.DrawPass1(nullptr, nullptr, nullptr);
        m_Cast.DrawPass2(nullptr, nullptr, nullptr);
        EXPECT_EQ(Draws(), 0u) << row.name;
        m_Model.m_DepthTest.clear();
        m_Cast.DrawPass3(nullptr, nullptr, nullptr);
        EXPECT_GE(Draws(), 1u) << row.name;
        // One apply for each of the two meshes; the depth state is checked on the first.
        ASSERT_EQ(m_Model.m_DepthTest.size(), 2u) << row.name;
        EXPECT_EQ(m_Model.m_DepthTest[0], row.depthTest) << row.name;
    }
}

TEST_F(CastDraw, AMeshDepthOffsetShiftsOnlyThatMeshAndTheFoundViewportReturns) {
    Vyxlib::CImmediateRenderDevice device;
    // Sets the depth range to 0..1, the starting point for the expected values and the state each
    // pass has to restore.
    Vyxlib::SetViewport(0.0f, GetScreenWidthF(), GetScreenHeightF(), 0.0f, 1.0f, &device);
    struct Row {
        const char* name;
        bool mask;
        float castOffset;
        float mesh0Min, mesh0Max;
        float mesh1Min, mesh1Max;
    };
    // The shifted minimum values fit 0.05 + 0.1 * offset, with mesh and cast offsets added and the
    // mesh value of 10 counting as 2: 2 gives 0.25, 2 + 1 gives 0.35, and the cast offset 1 alone
    // gives 0.15 for mesh 1. A mesh without any offset keeps 0, and the far end stays at 1.
    const Row rows[] = {
        {"mesh offset 2 on a masked part", true, 0.0f, 0.25f, 1.0f, 0.0f, 1.0f},
        {"the same with a cast offset", true, 1.0f, 0.35f, 1.0f, 0.15f, 1.0f},
        {"no mask: the offsets are not used", false, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f},
    };
    for (const Row& row : rows) {
        stCreateParts part = PartOf(&m_Model);
        part.bUseObjMask = row.mask ? 1 : 0;
        part.bUseMeshDepth = 1;
        Create(false, part);
        // Create has already synced the cast, so both offsets act on the very next pass without
        // another Sync, unlike visibility.
        m_Cast.SetDepthOffset(row.castOffset);
        m_Cast.SetMeshDepthOffset(0, 0, 10.0f);
        // The record list belongs to the cast object, which outlives Create, so entries from the
        // previous row have to be removed.
        m_Cast.m_Seen.clear();
        m_Cast.DrawPass0(nullptr, nullptr, nullptr);
        ASSERT_EQ(m_Cast.m_Seen.size(), 2u) << row.name;
        EXPECT_NEAR(m_Cast.m_Seen[0].minDepth, row.mesh0Min, 1e-5f) << row.name;
        EXPECT_NEAR(m_Cast.m_Seen[0].maxDepth, row.mesh0Max, 1e-5f) << row.name;
        EXPECT_NEAR(m_Cast.m_Seen[1].minDepth, row.mesh1Min, 1e-5f) << row.name;
        EXPECT_NEAR(m_Cast.m_Seen[1].maxDepth, row.mesh1Max, 1e-5f) << row.name;
        // Whatever the pass shifted, the next cast finds the viewport as this one did.
        const gpu::Viewport& after = Vyxlib::RenderTargetSlots().m_Viewports[0];
        EXPECT_EQ(after.minDepth, 0.0f) << row.name;
        EXPECT_EQ(after.maxDepth, 1.0f) << row.name;
    }
}

TEST_F(CastDraw, TheVelocityPassWaitsTwoVisibleFrames) {
    stCreateParts part = PartOf(&m_Model);
    part.bShadow = 1;
    part.bUsePrevMatrix = 1;
    Create(false, part);
    Draws();
    // The first two calls draw nothing and from the third on the part is drawn. No Update or Sync
    // runs in between, so the calls to DrawVelocity themselves advance the count.
    const std::size_t expected[] = {0, 0, 1, 1};
    for (std::size_t frame = 0; frame < 4; ++frame) {
        m_Cast.DrawVelocity(nullptr);
        EXPECT_EQ(Draws() > 0 ? 1u : 0u, expected[frame]) << frame;
    }
    // Hidden, the count starts over.
    m_Cast.SetVisible(false);
    m_Cast.Sync();
    m_Cast.DrawVelocity(nullptr);
    m_Cast.SetVisible(true);
    m_Cast.Sync();
    m_Cast.DrawVelocity(nullptr);
    // Covers the hidden call and the first visible one together. Had the earlier count survived
    // the hiding, the visible call would have drawn.
    EXPECT_EQ(Draws(), 0u);
    m_Cast.DisablePrevMatrix();
    // One warm-up call has already been spent, so with the previous matrix still in use the second
    // and third of these would draw.
    for (int frame = 0; frame < 3; ++frame) {
        m_Cast.DrawVelocity(nullptr);
    }
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(CastDraw, ShowingOrHidingReachesEveryPassOnlyAtSync) {
    struct Row {
        const char* name;
        bool chara;
        std::function<void(CCast&)> draw;
    };
    const Row rows[] = {
        {"colour pass", false, [](CCast& c) { c.DrawPass0(nullptr, nullptr, nullptr); }},
        {"character pass", true, [](CCast& c) { c.DrawExtra(nullptr); }},
        {"pre-pass", false, [](CCast& c) { c.DrawPrePass(0, nullptr); }},
        {"shadow pass", false, [](CCast& c) { c.DrawShadow(nullptr, 0); }},
        {"stencil pass", false, [](CCast& c) { c.DrawStencil(nullptr); }},
        {"water pass", false, [](CCast& c) { c.DrawWater(nullptr); }},
    };
    // The water pass draws through a call of its own: count the materials its meshes apply too.
    const auto drawn = [&] {
        // A mesh may be counted twice, once for its draw and once for its material, so the sum
        // only tells nothing from something; the rows compare it with zero or at least one.
        const std::size_t n = Draws() + m_Model.m_Applied.size();
        m_Model.m_Applied.clear();
        return n;
    };
    for (const Row& row : rows) {
        stCreateParts part = PartOf(&m_Model);
        // The shadow and stencil rows draw only parts that cast a shadow; the other passes do not
        // depend on it.
        part.bShadow = 1;
        Create(row.chara, part);
        drawn();
        m_Cast.SetVisible(false);
        // IsDrawable answers for the update side at once, while the passes go by the value stored
        // at the last Sync. Each row therefore draws once before and once after the Sync that
        // follows a change, in both directions.
        EXPECT_FALSE(m_Cast.IsDrawable()) << row.name << ": the update side sees its own change";
        row.draw(m_Cast);
        EXPECT_GE(drawn(), 1u) << row.name << ": the frame being drawn keeps the last sync's";
        m_Cast.Sync();
        row.draw(m_Cast);
        EXPECT_EQ(drawn(), 0u) << row.name << ": hidden at sync";
        m_Cast.SetVisible(true);
        row.draw(m_Cast);
        EXPECT_EQ(drawn(), 0u) << row.name << ": shown only from the next sync";
        m_Cast.Sync();
        row.draw(m_Cast);
        EXPECT_GE(drawn(), 1u) << row.name << ": shown at sync";
    }
}

// A kind of cast that hides itself by its own rule on top of the visible flag.
class InertCast : public TraceCast {
public:
    // The own rule can only hide: a cast that is not inert still has to pass the base check.
    bool IsDrawable() const override { return !m_Inert && TraceCast::IsDrawable(); }
    bool m_Inert = false;
};

TEST_F(CastDraw, TheSyncLatchesTheCastsOwnDrawableRule) {
    InertCast cast;
    CastCreate create;
    create.iPartsNum = 1;
    cast.ResetData();
    ASSERT_TRUE(cast.CreateCast(create, nullptr, 0));
    ASSERT_TRUE(cast.CreateParts(0, PartOf(&m_Model), nullptr));
    cast.Sync();
    Draws();
    // From here IsDrawable is already false, yet the next pass draws, because Sync stored the
    // answer of the override while it was still true.
    cast.m_Inert = true;
    cast.DrawPass0(nullptr, nullptr, nullptr);
    EXPECT_GE(Draws(), 1u);
    cast.Sync();
    cast.DrawPass0(nullptr, nullptr, nullptr);
    EXPECT_EQ(Draws(), 0u);
    cast.Exit();
}

TEST_F(CastDraw, TheWaterPassDrawsWaterMeshesAsWtrrAndLeavesTheModelAlone) {
    Create(false, PartOf(&m_Model));
    m_Model.m_Applied.clear();
    m_Cast.DrawWater(nullptr);
    // Only the water mesh draws, with the tag replaced for the draw.
    ASSERT_EQ(m_Model.m_Applied.size(), 1u);
    EXPECT_EQ(m_Model.m_Applied[0], kWtrr);
    // The spy saw kWtrr while the model's material still holds kWtr0, so the replacement exists
    // only for the draw. The colour pass below confirms that nothing of it lingers: mesh 1 is
    // applied with its own tag again.
    EXPECT_EQ(m_Model.GetMaterials()[1].m_ShaderTag, kWtr0);
    m_Model.m_Applied.clear();
    m_Cast.DrawPass0(nullptr, nullptr, nullptr);
    ASSERT_EQ(m_Model.m_Applied.size(), 2u);
    EXPECT_EQ(m_Model.m_Applied[1], kWtr0);
}

TEST_F(CastDraw, ShadowAndStencilPassesDrawShadowMaterialMeshesOfCasters) {
    casttest::Model model(ChainModel(2, {"CSB0", "BGS2"}));
    stCreateParts part = PartOf(&model.model);
    part.bShadow = 1;
    Create(false, part);
    Draws();
    m_Cast.DrawShadow(nullptr, 0);
    // "CSB0" casts, "BGS2" does not.
    EXPECT_EQ(Draws(), 1u);
    EXPECT_EQ(model.model.m_ShadowShaderMode, 1u);
    // Only the second argument differs from the call above, and with 1 this part is not drawn.
    m_Cast.DrawShadow(nullptr, 1);
    EXPECT_EQ(Draws(), 0u);
    m_Cast.DrawStencil(nullptr);
    EXPECT_EQ(Draws(), 1u);
    // Takes effect without a Sync; the single count afterwards covers both the shadow and the
    // stencil pass.
    m_Cast.ClearShadow();
    m_Cast.DrawShadow(nullptr, 0);
    m_Cast.DrawStencil(nullptr);
    EXPECT_EQ(Draws(), 0u);
}

} // namespace

namespace {

// Records the stencil state each material apply finds.
class StencilSpy : public Vyxlib::CGex2 {
public:
    void ApplyMaterial(const Vyxlib::Gex2Binding& binding, const Vyxlib::CRenderDevice& device) override {
        // Read before the base apply, so the pair shows what the draw hooks set for this mesh.
        m_Seen.push_back({GetStencilEnable(), GetStencilRef()});
        CGex2::ApplyMaterial(binding, device);
    }
    std::vector<std::pair<bool, std::uint32_t>> m_Seen;
};

TEST_F(CastDraw, TheSunStencilHooksMarkSunMeshesOnly) {
    const datakit::Bytes bytes = datakit::Gex2Bytes(ChainModel(2, {"SUN1", "CSB0"}));
    StencilSpy model;
    ASSERT_EQ(model.Construct(bytes.data(), bytes.size()), 1);
    Create(false, PartOf(&model));
    m_Cast.SetPartsDrawCallback();
    Vyxlib::ResetRenderStates();
    m_Cast.DrawPass0(nullptr, nullptr, nullptr);
    ASSERT_EQ(model.m_Seen.size(), 2u);
    EXPECT_EQ(model.m_Seen[0], std::make_pair(true, 100u));
    // Mesh 1 follows the sun mesh, so this also shows that the stencil test is switched off again
    // and does not leak into later meshes. The reference value is not compared, as it has no
    // effect while the test is off.
    EXPECT_FALSE(model.m_Seen[1].first);
    m_Cast.ClearPartsDrawCallback();
    model.m_Seen.clear();
    m_Cast.DrawPass0(nullptr, nullptr, nullptr);
    ASSERT_EQ(model.m_Seen.size(), 2u);
    EXPECT_FALSE(model.m_Seen[0].first);
    // The model is a local of this test, so the cast has to release it before the scope ends;
    // TearDown would come too late.
    m_Cast.Exit();
}

TEST_F(CastDraw, ThePrePassDrawsThePartsOfItsPassOnly) {
    stCreateParts part = PartOf(&m_Model);
    part.iDrawPass = 1;
    Create(false, part);
    EXPECT_TRUE(m_Cast.HasPass1Parts());
    EXPECT_FALSE(m_Cast.HasPass2Parts());
    Draws();
    m_Cast.DrawPrePass(0, nullptr);
    EXPECT_EQ(Draws(), 0u);
    m_Cast.DrawPrePass(1, nullptr);
    EXPECT_GE(Draws(), 1u);
    m_Cast.SetVisible(false);
    m_Cast.Sync();
    m_Cast.DrawPrePass(1, nullptr);
    m_Cast.DrawPass1(nullptr, nullptr, nullptr);
    EXPECT_EQ(Draws(), 0u);
}

TEST_F(CastDraw, MeshTagsNameTheWaterMeshesAndTheSetterRetagsTheFirstMaterial) {
    const datakit::Bytes bytes = datakit::Gex2Bytes(ChainModel(2, {"CSB0", "WTR0"}));
    // A model of its own, because retagging changes its materials for good.
    Vyxlib::CGex2 model;
    ASSERT_EQ(model.Construct(bytes.data(), bytes.size()), 1);
    const std::uint32_t flw0 = MakeShaderTag("FLW0");
    struct Row {
        const char* name;
        std::int32_t mesh;
        std::uint32_t retag; // 0: read only
        bool set;
        std::uint32_t tag;
        bool water;
    };
    // The rows run in order on one model: the first two read the original tags before the next two
    // replace them. The model has meshes 0 and 1, so 2 and -1 are out of range, where the setter
    // returns false and the tag reads as 0.
    const Row rows[] = {
        {"ordinary mesh", 0, 0, false, MakeShaderTag("CSB0"), false},
        {"water mesh", 1, 0, false, kWtr0, true},
        {"retagged as flowing water", 0, flw0, true, flw0, true},
        {"retagged out of the water", 1, MakeShaderTag("CSB0"), true, MakeShaderTag("CSB0"), false},
        {"no such mesh", 2, flw0, false, 0, false},
        {"negative mesh", -1, flw0, false, 0, false},
    };
    for (const Row& row : rows) {
        // A retag of 0 skips the setter, so the row's set column has no meaning there.
        if (row.retag != 0) {
            EXPECT_EQ(CCast::SetMeshShaderTag(&model, row.mesh, row.retag), row.set) << row.name;
        }
        EXPECT_EQ(CCast::GetMeshShaderTag(&model, row.mesh), row.tag) << row.name;
        EXPECT_EQ(CCast::IsWaterMesh(&model, row.mesh), row.water) << row.name;
    }
    EXPECT_EQ(CCast::GetMeshShaderTag(nullptr, 0), 0u);
    EXPECT_FALSE(CCast::SetMeshShaderTag(nullptr, 0, flw0));
}

TEST_F(CastDraw, TheDebugBoxBuildsTheFiguresOnceAndDrawsTheirBox) {
    // The figure meshes are shared by all casts and may already stand from earlier drawing;
    // freeing them first makes the box call below the one that builds them.
    Vyxlib::FreeFigureMeshes();
    EXPECT_FALSE(CCast::IsDebugFigureCreated());
    Vyxlib::CCamera camera;
    casttest::LookAt(camera, {0.0f, 0.0f, -5.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.8f, 1.0f);
    Draws();
    CCast::DrawDebugBox(camera, {-1.0f, 0.0f, -1.0f, 1.0f}, {1.0f, 2.0f, 1.0f, 1.0f},
                        {1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(CCast::IsDebugFigureCreated());
    // The sides, the top and the bottom.
    const std::vector<gpu::TraceEntry> strips = m_Trace.Calls("Draw");
    ASSERT_EQ(strips.size(), 3u);
    // The arguments are vertex count and first vertex, so the three strips lie end to end in one
    // buffer: 0 to 9, 10 to 13 and 14 to 17. A strip of 10 vertices makes 8 triangles, two for
    // each of the four sides, and 4 vertices make the two of a lid.
    EXPECT_EQ(strips[0].args, "10, 0");
    EXPECT_EQ(strips[1].args, "4, 10");
    EXPECT_EQ(strips[2].args, "4, 14");
    Vyxlib::FreeFigureMeshes();
}

} // namespace
