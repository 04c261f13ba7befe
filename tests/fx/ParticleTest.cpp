/*
 * Exercises particles from spawn to death, the emitters that own them and the nodes that place
 * emitters in an effect. Most tests build a one-emitter rig, emit, overwrite a few particle fields
 * to reach the state of interest, then update and read the same record back. Where frames are
 * played out, each runs Update, then Emit if the emitter is active, then any draw, and AdvanceTime
 * last, so the clock equals the frame index while a frame is handled. The node tests leave the rig
 * out and supply their own particle buffer, because the node creates its emitters itself.
 */
#include "fx/CoreBase.h"
#include "fx/EmitterBase.h"
#include "fx/NodeBase.h"
#include "tests/fx/FxTestData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using datakit::FxEmitterDesc;
using datakit::FxLookDesc;
using datakit::FxMotionDesc;
using fxtest::EmitterRig;

// Returns the temporary directly, so the rig is built in the caller's variable and not moved. That
// matters because its emitters point at its data set and its step points at its random source.
// Keep it a single return expression.
EmitterRig OneEmitter(FxEmitterDesc emitter, FxMotionDesc motion = {}, FxLookDesc look = {}) {
    return EmitterRig(fxtest::OneEmitterWriter(emitter, std::move(motion), std::move(look)).Build());
}

TEST(ParticleSpawn, aBoxPlacesParticlesInsideItsHalfExtent) {
    // With no maximum given, the minimum acts as a half extent around the origin: x runs from -1
    // to 1, y from -2 to 2 and z from -3 to 3.
    EmitterRig rig = OneEmitter({.particleCount = 200, .perEmission = 200, .positionMin = {1, 2, 3}});
    ASSERT_TRUE(rig.holder.ok);
    rig.Emit();
    ASSERT_EQ(rig.Alive(), 200);
    float reach[3] = {};
    for (std::int32_t i = 0; i < 200; ++i) {
        const Vector4& p = rig.Emitter().Particle(i).position;
        ASSERT_LE(std::fabs(p.x), 1.0f);
        ASSERT_LE(std::fabs(p.y), 2.0f);
        ASSERT_LE(std::fabs(p.z), 3.0f);
        reach[0] = std::max(reach[0], std::fabs(p.x));
        reach[1] = std::max(reach[1], std::fabs(p.y));
        reach[2] = std::max(reach[2], std::fabs(p.z));
        // The per-particle random value stops at 0.99, short of 1. The small addition allows for
        // float rounding.
        EXPECT_LE(rig.Emitter().Particle(i).random, 0.99f + 1e-6f);
    }
    // Guards against particles bunching near the centre: out of 200, at least one must pass 80
    // percent of the extent, which is 0.8 of 1 in x and 2.4 of 3 in z.
    EXPECT_GT(reach[0], 0.8f);
    EXPECT_GT(reach[2], 2.4f);
    // The loaded record keeps its half extent: the spawn does not write it.
    EXPECT_EQ(rig.set.tables.emitters[0].positionMax.x, 0.0f);
}

TEST(ParticleSpawn, aSeededSpawnRepeats) {
    EmitterRig a = OneEmitter({.particleCount = 8, .perEmission = 8, .positionMin = {1, 2, 3}});
    // Each rig has its own generator with the same seed, so a's spawn does not use up numbers that
    // b would draw.
    EmitterRig b = OneEmitter({.particleCount = 8, .perEmission = 8, .positionMin = {1, 2, 3}});
    a.Emit();
    b.Emit();
    for (std::int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(a.Emitter().Particle(i).position.x, b.Emitter().Particle(i).position.x);
    }
}

TEST(ParticleSpawn, aLifeOfZeroLastsOneFrame) {
    FxMotionDesc motion;
    motion.lifeMin = motion.lifeMax = 0.0f;
    EmitterRig rig = OneEmitter({.particleCount = 1}, motion);
    rig.Emit();
    // The reference stays usable after the particle dies, since death marks the record and does
    // not release the array.
    const Fx::fxCoreBase& p = rig.Emitter().Particle(0);
    // A step of 1 carries the life from start to end in a single update; dividing by a life of 0
    // would give no usable step.
    EXPECT_FLOAT_EQ(p.lifeStep, 1.0f);
    rig.Emitter().Update(rig.step);
    EXPECT_FALSE(p.IsAlive());
}

// The life and step fields are the values before one update. The lifeAfter field is compared only
// for rows that stay alive, so the 0 in the first row is a filler.
struct LifeCase {
    const char* name;
    std::uint8_t mode;
    float life, step;
    bool alive;
    float lifeAfter;
};

const LifeCase kLifeCases[] = {
    {"endsAtOne", 0, 0.95f, 0.05f, false, 0.0f},
    {"loopsKeepingTheFraction", 1, 1.2f, 0.05f, true, 0.25f},
    {"slowsPastHalf", 3, 0.45f, 0.1f, true, 0.55f},
    {"neverEndsInOtherModes", 7, 5.0f, 0.5f, true, 5.5f},
};

class LifeModeTest : public testing::TestWithParam<LifeCase> {};

TEST_P(LifeModeTest, stepsTheLife) {
    const LifeCase& row = GetParam();
    FxMotionDesc motion;
    motion.lifeMode = row.mode;
    EmitterRig rig = OneEmitter({.particleCount = 1}, motion);
    rig.Emit();
    Fx::fxCoreBase& p = rig.Emitter().Particle(0);
    // Overwritten after the spawn, so the life range in the motion has no say in the result.
    p.life = row.life;
    p.lifeStep = row.step;
    rig.Emitter().Update(rig.step);
    EXPECT_EQ(p.IsAlive(), row.alive);
    if (row.alive) {
        EXPECT_NEAR(p.life, row.lifeAfter, 1e-5f);
    }
    // The crossing frame still takes the full step of 0.1, which is why the life reads 0.55. The
    // smaller step of 0.02 counts from the next update.
    if (row.mode == 3) {
        EXPECT_EQ(p.state, Fx::fxParticleState::kSlowed);
        EXPECT_NEAR(p.lifeStep, 0.02f, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, LifeModeTest, testing::ValuesIn(kLifeCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ParticleUpdate, lifeModeTwoDiesBelowTheGroundAndEmitsItsChildrenThatFrame) {
    datakit::EffectDataWriter writer;
    FxMotionDesc parent;
    parent.lifeMode = 2;
    // Names an emitter record, not a motion: it is the second AddEmitter below, as the check on
    // Child confirms. The order of the Add calls therefore sets the indices.
    parent.child = 1;
    parent.childVelocity = 1.0f;
    writer.AddMotion(parent);
    writer.AddMotion({});
    writer.AddLook({});
    writer.AddEmitter({.particleCount = 1, .velocityMin = {0, -1, 0}, .velocityMax = {0, -1, 0}, .motion = 0});
    writer.AddEmitter({.particleCount = 4, .perEmission = 4, .motion = 1});
    datakit::FxEffectDesc effect;
    // The child emitter has no placement, so its particles can come only from the parent's death.
    effect.placements = {{.emitter = 0}};
    writer.AddEffect(effect);
    EmitterRig rig(writer.Build());
    ASSERT_TRUE(rig.holder.ok);
    ASSERT_EQ(rig.Emitter(0).Child(), &rig.Emitter(1));
    rig.Emit(0);
    Fx::fxCoreBase& p = rig.Emitter(0).Particle(0);
    p.position.y = 0.5f;
    // The particle ends this update below the ground and yet lives; the next update ends it. Death
    // thus comes one update after the crossing.
    rig.Emitter(0).Update(rig.step); // y: 0.5 -> -0.5
    EXPECT_TRUE(p.IsAlive());
    rig.Emitter(0).Update(rig.step); // below the ground
    EXPECT_FALSE(p.IsAlive());
    // The test never emits from emitter 1 itself, so these four come from the parent's last
    // update.
    EXPECT_EQ(rig.Alive(1), 4);
    EXPECT_EQ(rig.Emitter(1).isChild, 1);
}

TEST(ParticleUpdate, rotationWrapsIntoMinusPiToPi) {
    FxMotionDesc motion;
    // 3.3 lies just above pi, so one update must bring it to 3.3 - 6.2832 = -2.9832, the same
    // angle within the range.
    motion.rotationMin = motion.rotationMax = {3.3f, 0.0f, 0.0f};
    EmitterRig rig = OneEmitter({.particleCount = 1}, motion);
    rig.Emit();
    rig.Emitter().Update(rig.step);
    EXPECT_NEAR(rig.Emitter().Particle(0).rotation.x, 3.3f - kTwoPi, 1e-5f);
}

TEST(ParticleUpdate, dragAndGravityScaleWithTheFrameStep) {
    FxMotionDesc motion;
    motion.dragMin = motion.dragMax = 0.9f;
    motion.lifeMin = motion.lifeMax = 100.0f;
    EmitterRig rig = OneEmitter({.particleCount = 1, .velocityMin = {1, 0, 0}, .velocityMax = {1, 0, 0}}, motion);
    rig.Emit();
    // Drag is a power of the frame step: 0.9 squared is 0.81, where a linear rule would give 0.8.
    // Only this rig's step changes; the two rigs below keep theirs at 1.
    rig.step.frameStep = 2.0f;
    rig.Emitter().Update(rig.step);
    EXPECT_NEAR(rig.Emitter().Particle(0).velocity.x, 0.81f, 1e-5f);

    FxMotionDesc falling;
    falling.gravity = 1.0f;
    falling.lifeMin = falling.lifeMax = 100.0f;
    EmitterRig fall = OneEmitter({.particleCount = 1}, falling);
    fall.Emit();
    fall.Emitter().Update(fall.step);
    EXPECT_NEAR(fall.Emitter().Particle(0).velocity.y, -0.0016333333f, 1e-9f);

    FxMotionDesc constant = falling;
    // The same gravity with motion mode 1 must leave the velocity untouched.
    constant.motionMode = 1;
    EmitterRig still = OneEmitter({.particleCount = 1}, constant);
    still.Emit();
    still.Emitter().Update(still.step);
    EXPECT_EQ(still.Emitter().Particle(0).velocity.y, 0.0f);
}

TEST(ParticleUpdate, frameModeThreeAdvancesEveryIntervalFrames) {
    FxLookDesc look;
    // In this mode the two cell fields are not a grid: cellU is the number of frames and cellV the
    // updates between them. An interval of 4 gives changes at counters 4 and 8 within nine
    // updates.
    look.frameMode = 3;
    look.cellU = 16.0f; // frames
    look.cellV = 4.0f;  // interval
    FxMotionDesc motion;
    motion.lifeMin = motion.lifeMax = 100.0f;
    // The long life set above keeps the particle from dying during the loop.
    EmitterRig rig = OneEmitter({.particleCount = 1}, motion, look);
    rig.Emit();
    std::vector<int> advancedAt;
    std::int16_t last = 0;
    for (int frame = 1; frame <= 9; ++frame) {
        rig.Emitter().Update(rig.step);
        if (rig.Emitter().Particle(0).frame != last) {
            advancedAt.push_back(static_cast<int>(rig.Emitter().Particle(0).frameCounter));
            last = rig.Emitter().Particle(0).frame;
        }
    }
    EXPECT_EQ(advancedAt, (std::vector<int>{4, 8}));

    FxLookDesc zero = look;
    // With one frame, the first is the sole valid index, so the result must be 0 and no division
    // or remainder by zero may happen.
    zero.cellU = 0.0f; // a frame count of 0 counts as 1
    zero.cellV = 0.0f;
    zero.frameMode = 4;
    EmitterRig none = OneEmitter({.particleCount = 1}, motion, zero);
    none.Emit();
    none.Emitter().Update(none.step);
    EXPECT_EQ(none.Emitter().Particle(0).frame, 0);
}

// Data floats past the i32 range (the set-up only refuses non-finite ones): the spawn's and the
// update's frame arithmetic stays defined (the sanitizer build stops on the conversion otherwise).
TEST(ParticleUpdate, frameCountsAndIntervalsPastTheIntegerRangeStayDefined) {
    struct Row {
        std::uint8_t frameMode;
        float frames;
        float interval;
    };
    // Covers a huge frame count in modes 2, 3 and 4, a negative one in mode 2, and a huge interval
    // in mode 3.
    const Row rows[] = {{2, 1e16f, 1.0f}, {2, -1e16f, 1.0f}, {3, 1e16f, 1.0f}, {3, 16.0f, 1e16f}, {4, 1e16f, 1.0f}};
    FxMotionDesc motion;
    motion.lifeMin = motion.lifeMax = 100.0f;
    for (const Row& row : rows) {
        // The rows share one test, so the trace tells which of them failed. The mode is widened to
        // int because a uint8_t would print as a character.
        SCOPED_TRACE(testing::Message() << "mode " << int{row.frameMode} << ", " << row.frames << " frames");
        FxLookDesc look;
        look.frameMode = row.frameMode;
        look.cellU = row.frames;
        look.cellV = row.interval;
        EmitterRig rig = OneEmitter({.particleCount = 1}, motion, look);
        rig.Emit();
        for (int frame = 1; frame <= 9; ++frame) {
            rig.Emitter().Update(rig.step);
        }
        EXPECT_EQ(rig.Alive(), 1);
        // Applies to the row with 16 frames and an interval of 1e16. The interval is limited to
        // the largest 32-bit integer, and nine updates come nowhere near it.
        if (row.frameMode == 3 && row.interval > 1.0f) {
            EXPECT_EQ(rig.Emitter().Particle(0).frame, 0) << "an interval of 2^31 - 1 frames has not passed";
        }
    }
}

TEST(Emitter, aOneShotFillSpawnsEveryRecordOnceUntilStopped) {
    // A perEmission of 65535 asks for one fill of the whole array, after which the emitter goes
    // inactive. The record killed below is not replaced by the next Emit, so 4 remain, until Stop
    // clears the rest and lets the fill run again.
    EmitterRig rig = OneEmitter({.particleCount = 5, .perEmission = 65535});
    ASSERT_TRUE(rig.Emitter().IsActive());
    rig.Emit();
    EXPECT_EQ(rig.Alive(), 5);
    EXPECT_FALSE(rig.Emitter().IsActive());
    rig.Emitter().Particle(2).Kill();
    rig.Emit();
    EXPECT_EQ(rig.Alive(), 4);
    rig.Emitter().Stop();
    EXPECT_EQ(rig.Alive(), 0);
    rig.Emit();
    EXPECT_EQ(rig.Alive(), 5);
}

TEST(Emitter, anIntervalOfThreeEmitsAtOnceThenEveryThirdUpdate) {
    FxMotionDesc motion;
    motion.lifeMin = motion.lifeMax = 100.0f;
    // Room for 32 particles and a life of 100 mean that none die or run short, so the count equals
    // the emissions so far: frames 0, 3 and 6.
    EmitterRig rig = OneEmitter({.particleCount = 32, .interval = 3, .perEmission = 1}, motion);
    std::vector<int> counts;
    for (int frame = 0; frame < 7; ++frame) {
        rig.Emitter().Update(rig.step);
        if (rig.Emitter().IsActive()) {
            rig.Emit();
        }
        // Has to come last: the clock still reads 0 in the first pass, which is what lets the
        // emitter emit at once.
        rig.Emitter().AdvanceTime(rig.step);
        counts.push_back(rig.Alive());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
}

TEST(Emitter, anEndFrameStopsEmissionAndTheFadeRunsItsLength) {
    FxMotionDesc motion;
    motion.lifeMin = motion.lifeMax = 100.0f;
    EmitterRig rig = OneEmitter({.particleCount = 64, .endFrame = 10, .fadeLength = 20}, motion);
    fxtest::CRecordingRender render;
    std::vector<float> alphas;
    for (int frame = 0; frame <= 32; ++frame) {
        rig.Emitter().Update(rig.step);
        if (rig.Emitter().IsActive()) {
            rig.Emit();
        }
        render.draws.clear();
        rig.Emitter().DrawChain(nullptr, 0);
        // The value -1 stands for "nothing drawn" and cannot be mistaken for an alpha, so a fully
        // faded draw at 0 differs from no draw at all.
        alphas.push_back(render.draws.empty() ? -1.0f : rig.Emitter().color.w);
        rig.Emitter().AdvanceTime(rig.step);
    }
    EXPECT_EQ(rig.Alive(), 11); // clocks 0 to 10
    EXPECT_FLOAT_EQ(alphas[10], 1.0f);
    // The fade starts at the end frame: (20 - 10) / 20 leaves half the alpha, clock 30 leaves 0,
    // and from 31 on the draw is skipped.
    EXPECT_FLOAT_EQ(alphas[20], 0.5f);
    EXPECT_FLOAT_EQ(alphas[30], 0.0f);
    EXPECT_EQ(alphas[31], -1.0f);
}

TEST(Emitter, beginFadeOutOnAnEndlessEmitterFadesOverItsLength) {
    FxMotionDesc motion;
    motion.lifeMin = motion.lifeMax = 100.0f;
    EmitterRig rig = OneEmitter({.particleCount = 4, .fadeLength = 30}, motion);
    fxtest::CRecordingRender render;
    rig.Emit();
    // Starts the fade at the current clock without an end frame in the data. After 15 of 30 frames
    // the alpha is 0.5; after 16 more, 31 in total, nothing is drawn.
    rig.Emitter().BeginFadeOut();
    EXPECT_EQ(rig.Emitter().intervalClock, -10000.0f);
    for (int i = 0; i < 15; ++i) {
        rig.Emitter().AdvanceTime(rig.step);
    }
    rig.Emitter().DrawChain(nullptr, 0);
    EXPECT_FLOAT_EQ(rig.Emitter().color.w, 0.5f);
    for (int i = 0; i < 16; ++i) {
        rig.Emitter().AdvanceTime(rig.step);
    }
    // The draw at half alpha has been recorded by now and would spoil the check for an empty list.
    render.draws.clear();
    rig.Emitter().DrawChain(nullptr, 0);
    EXPECT_TRUE(render.draws.empty());
}

TEST(Emitter, aLookChainDrawsAtMostElevenLooks) {
    datakit::EffectDataWriter writer;
    writer.AddMotion({});
    for (int i = 0; i < 14; ++i) {
        FxLookDesc look;
        // Links 0 to 1, 1 to 2 and so on, with -1 closing the chain at look 13. With one particle
        // each look makes one draw, so the count shows where the walk stops: the first look and
        // ten followers.
        look.next = i + 1 < 14 ? i + 1 : -1;
        writer.AddLook(look);
    }
    writer.AddEmitter({.particleCount = 1});
    writer.AddEffect({});
    EmitterRig rig(writer.Build());
    ASSERT_TRUE(rig.holder.ok);
    fxtest::CRecordingRender render;
    rig.Emit();
    rig.Emitter().DrawChain(nullptr, 0);
    EXPECT_EQ(render.draws.size(), 11u);
}

TEST(Emitter, aTextureOrModelPastTheDataSetDrawsNothing) {
    FxLookDesc look;
    // The rig supplies four textures, so valid indices are 0 to 3.
    look.texture = 9;
    EmitterRig rig = OneEmitter({.particleCount = 1}, {}, look);
    fxtest::CRecordingRender render;
    rig.Emit();
    rig.Emitter().DrawChain(nullptr, 0);
    EXPECT_TRUE(render.draws.empty());
    FxLookDesc model;
    model.kind = 4;
    // Index 3 would be a valid texture. For kind 4 it selects a model, and the rig's data set is
    // given none.
    model.texture = 3;
    EmitterRig models = OneEmitter({.particleCount = 1}, {}, model);
    models.Emit();
    models.Emitter().DrawChain(nullptr, 0);
    EXPECT_TRUE(render.draws.empty());
}

TEST(Emitter, sortingPutsNaNKeysLast) {
    FxLookDesc look;
    look.sort = 1;
    EmitterRig rig = OneEmitter({.particleCount = 4, .perEmission = 4}, {}, look);
    rig.Emit();
    rig.Emitter().Particle(0).position = {0, 0, 1, 1};
    // A NaN compares false with every number, which breaks the strict ordering that sorting relies
    // on, so such a key needs a rule of its own.
    rig.Emitter().Particle(1).position = {0, 0, std::nanf(""), 1};
    rig.Emitter().Particle(2).position = {0, 0, 3, 1};
    rig.Emitter().Particle(3).position = {0, 0, 2, 1};
    Fx::fxCoreBase* list[4];
    ASSERT_EQ(rig.Emitter().CollectParticles(list, rig.set.tables.looks[0], true), 4);
    // Larger z comes first: 3, 2, 1, and the NaN particle after them.
    EXPECT_EQ(list[0], &rig.Emitter().Particle(2));
    EXPECT_EQ(list[1], &rig.Emitter().Particle(3));
    EXPECT_EQ(list[2], &rig.Emitter().Particle(0));
    EXPECT_EQ(list[3], &rig.Emitter().Particle(1));
}

struct UvCase {
    const char* name;
    std::uint8_t frameMode, orientation;
    float random;
    std::int16_t frame;
    float expected[4][2];
};

const UvCase kUvCases[] = {
    {"plain", 0, 0, 0.0f, 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
    {"frameThreeOfFour", 2, 0, 0.0f, 3, {{0.75f, 0}, {0.75f, 1}, {1, 0}, {1, 1}}},
    {"orientationOne", 0, 1, 0.0f, 0, {{0, 1}, {1, 1}, {0, 0}, {1, 0}}},
    {"orientationTwo", 0, 2, 0.0f, 0, {{1, 1}, {1, 0}, {0, 1}, {0, 0}}},
    {"perParticle099IsThree", 0, 4, 0.99f, 0, {{1, 0}, {0, 0}, {1, 1}, {0, 1}}},
    {"perParticle025IsOne", 0, 4, 0.25f, 0, {{0, 1}, {1, 1}, {0, 0}, {1, 0}}},
    {"aboveFourIsZero", 0, 9, 0.0f, 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
};

class FrameUvTest : public testing::TestWithParam<UvCase> {};

TEST_P(FrameUvTest, givesTheCorners) {
    const UvCase& row = GetParam();
    Fx::fxNodeDef look{};
    look.frameMode = row.frameMode;
    look.uvOrientation = row.orientation;
    // Set for every row, though only frame mode 2 divides by it; the mode 0 rows still span the
    // full 0 to 1.
    look.cellU = 4.0f;
    Fx::fxCoreBase p;
    p.random = row.random;
    p.frame = row.frame;
    float uv[4][2];
    Fx::fxEmitterBase::CalcFrameUV(look, p, uv);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(uv[i][0], row.expected[i][0]) << i;
        EXPECT_FLOAT_EQ(uv[i][1], row.expected[i][1]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FrameUvTest, testing::ValuesIn(kUvCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(EffectNode, aPlacementWaitsForItsStartFrameAndTheEffectStaysWhereItStarted) {
    FxMotionDesc motion;
    motion.lifeMin = motion.lifeMax = 100.0f;
    auto writer = fxtest::OneEmitterWriter({.particleCount = 64}, motion, {}, {.emitter = 0, .startFrame = 30});
    fxtest::SetupHolder holder(writer.Build());
    ASSERT_TRUE(holder.ok);
    Fx::fxDataSet set;
    set.tables = holder.data;
    // A byte vector promises no 16-byte alignment. The start is rounded up, which skips at most 15
    // bytes, and the 16 extra bytes cover that. The capacity passed to Create leaves them out
    // again.
    std::vector<std::uint8_t> buffer(Fx::fxNodeBase::ParticleBytes(set, 0) + 16);
    std::size_t cursor = 0;
    auto* aligned = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(buffer.data()) + 15) & ~15ull);
    auto node = Fx::fxNodeBase::Create(set, 0, aligned, buffer.size() - 16, &cursor);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->IsRunning());
    Fx::CFxRandom random(7);
    const Fx::fxStepContext step{1.0f, &random};
    Matrix44 owner = kIdentityMatrix;
    owner.m[3][0] = 5.0f;
    node->Start(step, owner, nullptr);
    node->Start(step, kIdentityMatrix, nullptr); // a running node ignores a second start
    EXPECT_FLOAT_EQ(node->startMatrix.m[3][0], 5.0f);
    Fx::fxEmitterBase& e = *node->Placement(0).emitter;
    // Together with Start at time 0 this brings the node to time 29, one short of the start frame,
    // while the owner drifts from x 5 to 34.
    for (int frame = 1; frame < 30; ++frame) {
        owner.m[3][0] += 1.0f;
        node->Update(step, owner, true);
    }
    // The emitter's own clock must not run during the wait, or its intervals and end frame would
    // count from the wrong moment.
    EXPECT_EQ(e.clock, 0.0f);
    std::int32_t alive = 0;
    for (std::int32_t i = 0; i < e.particleCount; ++i) {
        alive += e.Particle(i).IsAlive() ? 1 : 0;
    }
    EXPECT_EQ(alive, 0);
    node->Update(step, owner, true); // time 30
    EXPECT_TRUE(e.Particle(0).IsAlive());
    EXPECT_FLOAT_EQ(e.Particle(0).position.x, 5.0f); // no placement bits: the start position
    node->Stop();
    EXPECT_FALSE(node->IsRunning());
    EXPECT_FALSE(e.Particle(0).IsAlive());
}

TEST(EffectNode, bitOneFollowsTheOwner) {
    // The value 2 is bit 1 of the placement flags.
    auto writer = fxtest::OneEmitterWriter({.particleCount = 4}, {}, {}, {.emitter = 0, .flags = 2});
    fxtest::SetupHolder holder(writer.Build());
    Fx::fxDataSet set;
    set.tables = holder.data;
    // Already aligned, so it can be passed whole, without the rounding used in the test above.
    alignas(16) static std::uint8_t buffer[4096];
    std::size_t cursor = 0;
    auto node = Fx::fxNodeBase::Create(set, 0, buffer, sizeof(buffer), &cursor);
    ASSERT_NE(node, nullptr);
    Fx::CFxRandom random(7);
    const Fx::fxStepContext step{1.0f, &random};
    Matrix44 owner = kIdentityMatrix;
    node->Start(step, owner, nullptr);
    owner.m[3][1] = 3.0f;
    node->Update(step, owner, true);
    // Start has already emitted particle 0 at the old position. Particle 1 is the first one made
    // after the owner moved, so it has to appear at y 3.
    EXPECT_FLOAT_EQ(node->Placement(0).emitter->Particle(1).position.y, 3.0f);
}

} // namespace
