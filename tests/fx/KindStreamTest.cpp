// The vertex streams each particle kind hands the renderer for one particle.
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "fx/EmitterBase.h"
#include "fx/ShaderDx11.h"
#include "tests/fx/FxTestData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using datakit::FxLookDesc;
using datakit::FxMotionDesc;
using fxtest::CRecordingRender;
using fxtest::EmitterRig;

FxLookDesc Look(std::uint8_t kind, datakit::FxVec3 size = {1, 1, 1}) {
    FxLookDesc look;
    look.kind = kind;
    look.size = size;
    return look;
}

// The shader set and the variant flag are global and outlive a test, so SetUp resets both. Tests
// never hand m_render to DrawChain; its existence is enough for the draws to reach it.
class KindStream : public testing::Test {
protected:
    void SetUp() override {
        Fx::GetShaderSet().Init(nullptr);
        Fx::fxShaderVariant.store(0);
    }
    // One particle of the look drawn once; the motion keeps it at the origin unless told.
    void DrawOne(const FxLookDesc& look, FxMotionDesc motion = {}, datakit::FxEmitterDesc emitter = {.particleCount = 1}) {
        // Replaces the rig of an earlier call, so one test can draw several looks in turn. The
        // look is copied, which leaves the caller's free to edit and pass again.
        m_rig = std::make_unique<EmitterRig>(fxtest::OneEmitterWriter(emitter, std::move(motion), look).Build());
        // A failed ASSERT in a helper leaves only the helper; the test body goes on, with no new
        // draw recorded.
        ASSERT_TRUE(m_rig->holder.ok);
        m_rig->Emit();
        // Drops what earlier calls recorded, so draws[0] belongs to this look.
        m_render.draws.clear();
        m_rig->Emitter().DrawChain(nullptr, 0);
    }
    Fx::fxCoreBase& Particle() { return m_rig->Emitter().Particle(0); }

    std::unique_ptr<EmitterRig> m_rig;
    CRecordingRender m_render;
};

TEST_F(KindStream, kindOneIgnoresSizeY) {
    FxMotionDesc motion;
    // Equal minimum and maximum take the randomness out of the spawn. With size 1 the x scale of 2
    // gives corners at 2 on both axes; the y scale of 5 must not show up.
    motion.axisScaleMin = motion.axisScaleMax = {2, 5, 0};
    DrawOne(Look(1), motion);
    ASSERT_EQ(m_render.draws.size(), 1u);
    const auto& d = m_render.draws[0];
    EXPECT_EQ(d.Tag(), "fxbb");
    EXPECT_EQ(d.mask, 0x2c1u);
    ASSERT_EQ(d.count, 6u); // a quad queued as two list triangles
    EXPECT_EQ(d.topology, Fx::fxTopology::kList);
    // List order 0, 1, 2, 2, 1, 3 of the corners top-left, bottom-left, top-right, bottom-right.
    const float expected[6][2] = {{-2, 2}, {-2, -2}, {2, 2}, {2, 2}, {-2, -2}, {2, -2}};
    for (std::uint32_t v = 0; v < 6; ++v) {
        EXPECT_FLOAT_EQ(d.Offset(v).x, expected[v][0]) << v;
        EXPECT_FLOAT_EQ(d.Offset(v).y, expected[v][1]) << v;
    }
}

TEST_F(KindStream, kindTwoDrawsADiamondToItsSizes) {
    // Unequal sizes tell the axes apart: corner (-1, 0) times 3 gives x -3, and corner (0, -1)
    // times 4 gives y -4.
    FxLookDesc look = Look(2, {3, 4, 0});
    look.corner = 1;
    DrawOne(look);
    const auto& d = m_render.draws.at(0);
    EXPECT_EQ(d.Tag(), "fxbb");
    EXPECT_FLOAT_EQ(d.Offset(0).x, -3.0f); // corner 0 of the diamond (-1, 0)
    EXPECT_FLOAT_EQ(d.Offset(1).y, -4.0f); // corner 1 (0, -1)
    FxLookDesc masked = look;
    masked.texture2 = 1;
    masked.soft = 1;
    DrawOne(masked);
    EXPECT_EQ(m_render.draws.at(0).Tag(), "fxbm"); // the mask wins over the soft variant
    EXPECT_EQ(m_render.draws.at(0).mask, 0x6c1u);
}

// Two draws are expected: a triangle of 3 vertices, then a strip whose 8 vertices come in pairs,
// the even one at alpha 0.5 and the odd one at 0.
TEST_F(KindStream, kindEightsBandFadesFromHalfAlpha) {
    DrawOne(Look(8));
    ASSERT_EQ(m_render.draws.size(), 2u);
    EXPECT_EQ(m_render.draws[0].Tag(), "fxcl");
    EXPECT_EQ(m_render.draws[0].count, 3u);
    const auto& band = m_render.draws[1];
    EXPECT_EQ(band.topology, Fx::fxTopology::kStrip);
    ASSERT_EQ(band.count, 8u);
    for (std::uint32_t v = 0; v < 8; ++v) {
        EXPECT_FLOAT_EQ(band.Color(v).w, v % 2 == 0 ? 0.5f : 0.0f) << v;
    }
}

// One row per angle. The half field is read only when glare is true. The rows at 0.79 and 0.9 lie
// on either side of the point where the second draw appears.
struct FlareCase {
    const char* name;
    float facing; // the wanted (n . e) squared
    bool glare;
    float half;   // glare half size over size y
};

const FlareCase kFlareCases[] = {
    {"edgeOnIsBlack", 0.0f, false, 0.0f},
    {"justBelowTheGlare", 0.79f, false, 0.0f},
    {"glareAtPointNine", 0.9f, true, 0.25f},
    {"faceOnFullGlare", 1.0f, true, 1.0f},
};

// The parameter comes through WithParamInterface because KindStream already derives from
// testing::Test; TestWithParam would bring in that base a second time.
class FlareTest : public KindStream, public testing::WithParamInterface<FlareCase> {};

TEST_P(FlareTest, litByHowSquarelyItFacesTheCamera) {
    const FlareCase& row = GetParam();
    // The flare's normal is its y axis; the eye on -z. A turn about x of a gives (n . e)^2 = sin^2 a.
    FxMotionDesc motion;
    // Inverts the squared sine: for 0.9 the root is about 0.949 and the angle about 1.249 radians,
    // whose squared sine is 0.9 again.
    const float a = std::asin(std::sqrt(row.facing));
    motion.rotationMin = motion.rotationMax = {-a, 0, 0};
    // Has to follow SetUp, which initialises the shader set anew, and come before the draw that
    // depends on the eye.
    Fx::GetShaderSet().SetEyePosition({0, 0, -5, 1});
    DrawOne(Look(10, {1, 2, 1}), motion);
    ASSERT_GE(m_render.draws.size(), 1u);
    const auto& flat = m_render.draws[0];
    EXPECT_EQ(flat.Tag(), "fxcl");
    EXPECT_NEAR(flat.Color(0).x, row.facing, 1e-4f);
    EXPECT_FLOAT_EQ(flat.Color(0).w, 1.0f);
    ASSERT_EQ(m_render.draws.size(), row.glare ? 2u : 1u);
    if (row.glare) {
        EXPECT_EQ(m_render.draws[1].Tag(), "fxbb");
        // Vertex 2 is the top-right corner, so its x is the half width. Size y is 2 here: the 0.9
        // row expects 0.25 * 2 = 0.5 and the 1.0 row expects 2.
        EXPECT_NEAR(m_render.draws[1].Offset(2).x, row.half * 2.0f, 1e-3f);
    }
}

// The lambda names each case after its row. GoogleTest requires these names to be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, FlareTest, testing::ValuesIn(kFlareCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(KindStream, aSpiralDrawsWholeTurnsOf64Vertices) {
    // The third size is the number of turns, cut down to whole ones: 2.7 gives 2 turns, or 2 * 64
    // = 128 vertices, and the 0.9 set further down gives 0 turns and no draw.
    FxLookDesc look = Look(11, {0.1f, 0.0f, 2.7f});
    look.v2Scroll = datakit::FxCurveDesc::Constant(1.0f);
    DrawOne(look);
    ASSERT_EQ(m_render.draws.size(), 1u);
    EXPECT_EQ(m_render.draws[0].count, 128u);
    EXPECT_FLOAT_EQ(m_render.draws[0].Color(0).w, 0.0f);   // the first segment fades out
    // Vertices come in pairs across the band, so vertex 2 opens the second segment.
    EXPECT_FLOAT_EQ(m_render.draws[0].Color(2).w, 0.5f);   // the second halfway
    EXPECT_FLOAT_EQ(m_render.draws[0].Color(64).w, 1.0f);
    look.size[2] = 0.9f;
    DrawOne(look);
    EXPECT_TRUE(m_render.draws.empty());
}

TEST_F(KindStream, aTwentyTurnSpiralIsSplitWithoutAGap) {
    FxLookDesc look = Look(11, {0.1f, 0.0f, 20.0f});
    look.v2Scroll = datakit::FxCurveDesc::Constant(1.0f);
    DrawOne(look);
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < m_render.draws.size(); ++i) {
        const auto& d = m_render.draws[i];
        EXPECT_LE(d.count, 512u);
        if (i > 0) {
            const auto& before = m_render.draws[i - 1];
            // The piece repeats the last two vertices of the one before.
            EXPECT_EQ(d.Position(0).x, before.Position(before.count - 2).x);
            EXPECT_EQ(d.Position(1).x, before.Position(before.count - 1).x);
            // Takes the shared pair out again, so the sum counts distinct vertices: 20 * 64 =
            // 1280, which needs at least three draws of up to 512.
            total -= 2;
        }
        total += d.count;
    }
    EXPECT_EQ(total, 20u * 64u);
}

TEST_F(KindStream, aSpiralOfMoreTurnsThanAnIntegerHoldsIsClippedToTheBandsTurns) {
    // Converting a float this large to an integer is undefined in C++, so the count has to be
    // limited first. The expected total of 4096 * 64 = 262144 vertices shows a limit of 4096
    // turns.
    FxLookDesc look = Look(11, {0.1f, 0.0f, 1e16f});
    look.v2Scroll = datakit::FxCurveDesc::Constant(1.0f);
    DrawOne(look);
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < m_render.draws.size(); ++i) {
        total += m_render.draws[i].count - (i > 0 ? 2u : 0u);
    }
    EXPECT_EQ(total, 4096u * 64u);
}

TEST_F(KindStream, aTrailOfTwoIsOneQuadOldestFirst) {
    FxMotionDesc motion;
    motion.lifeMin = motion.lifeMax = 10.0f;
    DrawOne(Look(18), motion, {.particleCount = 4, .perEmission = 1});
    EXPECT_TRUE(m_render.draws.empty()); // one particle: nothing
    // The greater life makes this particle the older of the two, and moving it to x 1 gives the
    // trail a length.
    Particle().life = 0.5f;
    Particle().position = {1, 0, 0, 1};
    m_rig->Emit(); // a second, younger one at the origin
    ASSERT_EQ(m_rig->Alive(), 2);
    m_render.draws.clear();
    m_rig->Emitter().DrawChain(nullptr, 0);
    ASSERT_EQ(m_render.draws.size(), 1u);
    const auto& d = m_render.draws[0];
    EXPECT_EQ(d.count, 4u);
    EXPECT_EQ(d.uv0[0], 1.0f); // the oldest at u = 1
    EXPECT_FLOAT_EQ(d.Position(1).x, 2.0f); // widened along its own x axis: 1 + 1
    // Two floats per vertex, so index 4 is the u of vertex 2, the first one of the younger
    // particle.
    EXPECT_EQ(d.uv0[4], 0.0f);
}

TEST_F(KindStream, aThousandParticleTrailSplitsWithoutAGap) {
    FxMotionDesc motion;
    motion.lifeMin = motion.lifeMax = 100.0f;
    // Two vertices per particle make 2000 in total, more than one draw of 512 can hold. The box
    // spreads the particles out, so that they do not share one point.
    DrawOne(Look(19), motion, {.particleCount = 1000, .perEmission = 1000, .positionMin = {5, 5, 5}});
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < m_render.draws.size(); ++i) {
        EXPECT_LE(m_render.draws[i].count, 512u);
        total += m_render.draws[i].count - (i > 0 ? 2u : 0u);
    }
    EXPECT_EQ(total, 2000u);
}

TEST_F(KindStream, aRayOfZeroScaleDrawsNothing) {
    datakit::EffectDataWriter writer = fxtest::OneEmitterWriter({.particleCount = 1}, {}, Look(13));
    EmitterRig rig(writer.Build());
    // Calls the emitter directly because the rig's Emit has its scale fixed at 1. Here y is 0, and
    // the later emission differs in having it at 1.
    rig.Emitter().Emit(rig.step, kIdentityMatrix, kIdentityMatrix, kIdentityMatrix, {1, 0, 1, 1}, nullptr, nullptr);
    rig.Emitter().DrawChain(nullptr, 0);
    EXPECT_TRUE(m_render.draws.empty());
    rig.Emitter().Emit(rig.step, kIdentityMatrix, kIdentityMatrix, kIdentityMatrix, {1, 1, 1, 1}, nullptr, nullptr);
    // With the particle at y 2, a first vertex at y 0 shows that the ray starts at its origin and
    // not at the particle.
    rig.Emitter().Particle(0).position = {0, 2, 0, 1};
    rig.Emitter().DrawChain(nullptr, 0);
    ASSERT_EQ(m_render.draws.size(), 1u);
    EXPECT_EQ(m_render.draws[0].count, 3u);
    EXPECT_FLOAT_EQ(m_render.draws[0].Position(0).y, 0.0f); // from its origin
    EXPECT_FLOAT_EQ(m_render.draws[0].Color(1).w, 0.0f);
}

TEST_F(KindStream, theVariantFlagSelectsTheSecondSetAndFallsBackToTheFirst) {
    Fx::fxShaderVariant.store(1);
    // With the flag at 1, index 13 moves to 30 while 8 and 26 stay as they are.
    EXPECT_EQ(Fx::ResolveShaderIndex(13), 30);
    EXPECT_EQ(Fx::ResolveShaderIndex(8), 8);
    EXPECT_EQ(Fx::ResolveShaderIndex(26), 26);
    // Index 13 resolves to 30, yet the selected shader carries the tag that the kind 1 quad draws
    // with while the flag is 0: this is the fallback.
    EXPECT_EQ(Fx::SelectShader(13).GetShader(), MakeShaderTag("fxbb"));
    // The flag is global, and tests outside this fixture do not reset it.
    Fx::fxShaderVariant.store(0);
}

TEST_F(KindStream, anEmittersQuadsBatchWithTheAlphaFactorInTheVertexAlpha) {
    FxLookDesc look = Look(1);
    look.alphaFactor = datakit::FxCurveDesc::Constant(0.5f);
    DrawOne(look, {}, {.particleCount = 3, .perEmission = 3});
    ASSERT_EQ(m_render.draws.size(), 3u);
    for (const auto& d : m_render.draws) {
        // The factor of 0.5 must reach the vertices and leave param0 at 1. Quads with different
        // factors then need no different constants and can share a batch.
        EXPECT_FLOAT_EQ(d.param0, 1.0f);
        EXPECT_FLOAT_EQ(d.Color(0).w, 0.5f);
    }
}

TEST_F(KindStream, settingAnEqualMatrixLeavesTheConstantsClean) {
    Fx::fxShaderDx11& shaders = Fx::GetShaderSet();
    Matrix44 m = kIdentityMatrix;
    m.m[3][0] = 2.0f;
    shaders.SetModelMatrix(m);
    // IsDirty returns a mask of what changed, so this also shows that nothing but the matrices was
    // marked. Apply clears it, and setting the same matrix again must not raise it.
    EXPECT_EQ(shaders.IsDirty(), Fx::kDirtyMatrices);
    shaders.Apply(Vyxlib::CImmediateRenderDevice());
    shaders.SetModelMatrix(m);
    EXPECT_EQ(shaders.IsDirty(), 0u);
    // The counter is cumulative, so the second Apply is judged against a reading taken just before
    // it.
    const std::uint32_t uploads = shaders.UploadCount();
    shaders.Apply(Vyxlib::CImmediateRenderDevice());
    EXPECT_EQ(shaders.UploadCount(), uploads); // nothing dirty: nothing uploaded
}

} // namespace

namespace {

struct BlendCase {
    const char* name;
    std::uint8_t selector, variant;
    bool enabled;
    std::uint32_t mode;
};

// For selectors 0 to 2, variant 0 gives the selector plus 5 and a non-zero variant gives the
// selector itself; the row with variant 3 shows that the value need not be 1. Selector 5 switches
// blending off and leaves the mode at the 3 set beforehand.
const BlendCase kBlendCases[] = {
    {"zeroVariantZero", 0, 0, true, 5},   {"zeroVariantOne", 0, 1, true, 0},  {"oneVariantZero", 1, 0, true, 6},
    {"oneVariantOne", 1, 1, true, 1},     {"twoVariantZero", 2, 0, true, 7},  {"twoVariantOne", 2, 3, true, 2},
    {"three", 3, 0, true, 4},             {"four", 4, 1, true, 3},            {"fiveIsOff", 5, 0, false, 3},
};

class BlendSelectorTest : public testing::TestWithParam<BlendCase> {};

TEST_P(BlendSelectorTest, picksTheEngineBlendState) {
    const BlendCase& row = GetParam();
    Vyxlib::SetBlendMode(3);
    // Starts from the opposite of the expected state, so the row passes only if the selector
    // writes the enable flag.
    Vyxlib::SetBlendEnable(!row.enabled);
    Fx::ApplyBlendSelector(row.selector, row.variant);
    EXPECT_EQ(Vyxlib::GetBlendEnable(), row.enabled);
    EXPECT_EQ(Vyxlib::GetBlendMode(), row.mode);
}

INSTANTIATE_TEST_SUITE_P(Rows, BlendSelectorTest, testing::ValuesIn(kBlendCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
