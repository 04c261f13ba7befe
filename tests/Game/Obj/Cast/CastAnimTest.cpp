// Cast motions: the blend list PlayAnim builds, the kept clock of hidden parts and its hand-back,
// the per-part routine, and the visibility animation with its mask hand-over at Sync.
#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tests/Game/Obj/Chara/CharaTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tools/datakit/PylWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using casttest::ChainModel;
using casttest::Model;
using casttest::Motion;
using casttest::PartOf;
using casttest::SwayMotion;

// Every test starts with one cast of two part slots; part 0 holds a three-mesh model and part 1
// stays empty until a test fills it. The parts are given raw pointers to the model and motions, so
// the cast has to let go first: TearDown calls Exit, then frees the motions, then the model, then
// the engine.
class CastAnim : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        m_Model = std::make_unique<Model>(ChainModel(2, {"CSB0", "CSB0", "CSB0"}));
        for (int k = 0; k < 3; ++k) {
            // The three motions differ only in the last argument (1, 2, 3), so each pointer from
            // Ruv(k) names a distinct motion.
            m_Motions.push_back(std::make_unique<Motion>(SwayMotion(2, 30, float(k + 1))));
        }
        CastCreate create;
        create.iPartsNum = 2;
        m_Cast.ResetData();
        ASSERT_TRUE(m_Cast.CreateCast(create, nullptr, 0));
        stCreateParts part = PartOf(&m_Model->model);
        // Matches the longest blend list used here: the main motion plus two blends, which
        // GetBlendCount reports as 3.
        part.sMotionNum = 3;
        part.bUseObjMask = 1;
        ASSERT_TRUE(m_Cast.CreateParts(0, part, nullptr));
    }
    void TearDown() override {
        m_Cast.Exit();
        m_Motions.clear();
        m_Model.reset();
        EngineStart::TearDown();
    }
    const Vyxlib::CRuv* Ruv(int k) const { return &m_Motions[static_cast<std::size_t>(k)]->ruv; }
    CBlendRuvInstance& MotionOf(std::int32_t part) { return *m_Cast.GetPartsRecord(part)->motion; }

    std::unique_ptr<Model> m_Model;
    std::vector<std::unique_ptr<Motion>> m_Motions;
    CCast m_Cast;
};

TEST_F(CastAnim, PlayAnimWeighsTheBlendsAndGivesTheMainMotionTheRest) {
    struct Row {
        const char* name;
        bool first;
        float rate1;
        bool second;
        float rate2;
        std::uint32_t main;
        std::uint32_t entry1;
        std::uint32_t entry2;
        std::int32_t count;
    };
    // Rates become whole percentages and the main motion gets what is left of 100: 0.333 gives 33
    // and leaves 67. In the last row 80 + 70 is already 150, so nothing is left. The entry columns
    // follow list position, not the blend pointer: with only pBlend2 set, its 40 sits at entry 0
    // and the count is 2.
    const Row rows[] = {
        {"two halves", true, 0.5f, true, 0.5f, 0, 50, 50, 3},
        {"a third", true, 0.333f, false, 0.0f, 67, 33, 0, 2},
        {"only the second", false, 0.0f, true, 0.4f, 60, 40, 0, 2},
        // Rates past one in sum: the unsigned main weight stays at 0 instead of wrapping.
        {"past one", true, 0.8f, true, 0.7f, 0, 80, 70, 3},
    };
    for (const Row& row : rows) {
        // Each row begins from a stopped part, so no blend entries of the previous row can be
        // counted.
        m_Cast.StopAnim(0);
        CastAnimPlay play;
        play.pMotion = Ruv(0);
        play.pBlend1 = row.first ? Ruv(1) : nullptr;
        play.fBlend1Rate = row.rate1;
        play.pBlend2 = row.second ? Ruv(2) : nullptr;
        play.fBlend2Rate = row.rate2;
        m_Cast.PlayAnim(0, play);
        EXPECT_EQ(MotionOf(0).GetBlendCount(), row.count) << row.name;
        EXPECT_EQ(MotionOf(0).GetMainWeight(), row.main) << row.name;
        EXPECT_EQ(MotionOf(0).GetBlendWeight(0), row.entry1) << row.name;
        // Entry 1 exists only when both blends were given; with a count of 2 the single blend is
        // entry 0.
        if (row.count == 3) {
            EXPECT_EQ(MotionOf(0).GetBlendWeight(1), row.entry2) << row.name;
        }
        EXPECT_EQ(m_Cast.GetPartsAnimPlay(0)->pBlend2, play.pBlend2) << row.name;
    }
}

TEST_F(CastAnim, AHiddenPartKeepsItsClockAndResumesWhereItWouldBe) {
    struct Row {
        const char* name;
        float end;
        bool loop;
        float resumed;
    };
    // Each row starts at frame 10 and takes five steps of 1 at speed 2, so the raw clock reaches
    // 10 + 5 * 2 = 20. An end of -1 leaves that as it is. With an end of 16 the loop carries the 4
    // frames of overshoot on from the start, 10 + 4 = 14, and without looping the clock stops at
    // 15.
    const Row rows[] = {
        {"inside the motion", -1.0f, true, 20.0f},
        {"wrapped into the loop", 16.0f, true, 14.0f},
        {"held at the end", 15.0f, false, 15.0f},
    };
    for (const Row& row : rows) {
        CastAnimPlay play;
        play.pMotion = Ruv(0);
        play.fStart = 10.0f;
        play.fSpeed = 2.0f;
        play.fEnd = row.end;
        play.bLoop = row.loop ? 1 : 0;
        m_Cast.PlayAnim(0, play);
        // The motion is started while the part is shown and hidden only afterwards, so it has
        // already been placed at frame 10. The previous row ends by showing the part again, which
        // keeps this order for each row.
        m_Cast.SetPartsVisible(0, false);
        ASSERT_TRUE(m_Cast.IsPartsAnimSkipped(0)) << row.name;
        for (int i = 0; i < 5; ++i) {
            m_Cast.UpdateAnim(1.0f);
        }
        // The motion itself was not touched while hidden.
        EXPECT_EQ(MotionOf(0).GetFrame(), 10.0f) << row.name;
        // While the part is hidden the frame comes from the kept clock, which is why it differs
        // from the 10 the motion itself still reports.
        EXPECT_EQ(m_Cast.GetAnimFrame(0), row.resumed) << row.name;
        EXPECT_EQ(m_Cast.IsAnimEnd(0), !row.loop) << row.name;
        // Showing the part writes the kept clock back into the motion at once; no further
        // UpdateAnim is needed.
        m_Cast.SetPartsVisible(0, true);
        EXPECT_EQ(MotionOf(0).GetFrame(), row.resumed) << row.name;
    }
}

TEST_F(CastAnim, HidingWithoutAMotionAndTinyStepsKeepTheClockStill) {
    // A part without a motion keeps frame 0 and speed 1; the whole cast hidden in that state keeps
    // what the part had.
    CastParts& p = *m_Cast.GetPartsRecord(0);
    // Values unlike the 0 and 1 that hiding a motionless part writes, so a clock left alone can be
    // told from one that was reset.
    p.keptFrame = 7.0f;
    p.keptSpeed = 3.0f;
    m_Cast.SetVisible(false);
    EXPECT_EQ(p.keptFrame, 7.0f);
    m_Cast.SetVisible(true);
    m_Cast.SetPartsVisible(0, false);
    EXPECT_EQ(p.keptFrame, 0.0f);
    EXPECT_EQ(p.keptSpeed, 1.0f);

    CastAnimPlay play;
    play.pMotion = Ruv(0);
    play.fStart = 10.0f;
    // The part is still hidden here, so the start frame 10 goes to the kept clock.
    m_Cast.PlayAnim(0, play);
    for (int i = 0; i < 100; ++i) {
        // Floats near 10 lie about 0.00000095 apart, so a step of 0.000001 would not vanish by
        // rounding: a hundred of them added up would move the clock. The exact comparison with 10
        // below therefore shows that such steps are dropped.
        m_Cast.UpdateAnim(0.000001f);
    }
    EXPECT_EQ(p.keptFrame, 10.0f);
    EXPECT_EQ(MotionOf(0).GetFlags() & Vyxlib::CRuvInstance::kSubFrame, 0u);
    // A hidden looping part never ends.
    for (int i = 0; i < 100; ++i) {
        m_Cast.UpdateAnim(1.0f);
    }
    EXPECT_FALSE(m_Cast.IsAnimEnd(0));
    // Visible again with a step below one frame: sampled between keys.
    m_Cast.SetPartsVisible(0, true);
    m_Cast.UpdateAnim(0.5f);
    EXPECT_NE(MotionOf(0).GetFlags() & Vyxlib::CRuvInstance::kSubFrame, 0u);
    // Paused: the step is 0, the motion stays.
    const float frame = MotionOf(0).GetFrame();
    // The frame is read before the pause, so the full step that follows has something to be
    // compared with.
    m_Cast.SetPauseAnim(true);
    m_Cast.UpdateAnim(1.0f);
    EXPECT_EQ(MotionOf(0).GetFrame(), frame);
}

TEST_F(CastAnim, AStoppedPartHasNoMotionLeftWhetherShownOrHidden) {
    struct Row {
        const char* name;
        bool shown;
    };
    const Row rows[] = {{"shown", true}, {"hidden", false}};
    for (const Row& row : rows) {
        m_Cast.SetPartsVisible(0, row.shown);
        CastAnimPlay play;
        play.pMotion = Ruv(0);
        play.fStart = 10.0f;
        m_Cast.PlayAnim(0, play);
        // One step lets the motion, or the kept clock in the hidden row, run before it is stopped.
        m_Cast.UpdateAnim(1.0f);
        m_Cast.StopAnim(0);
        EXPECT_FALSE(MotionOf(0).IsPlaying()) << row.name;
        // The play block is what a character asks to learn whether its body still plays.
        EXPECT_EQ(m_Cast.GetPartsAnimPlay(0)->pMotion, nullptr) << row.name;
    }
}

// The routine is a plain function pointer without a capture, so it can report back only through
// globals. The test zeroes the counter just before the updates it measures.
int g_routineCalls = 0;
std::uint64_t g_routineArgument = 0;

void CountRoutine(CCast*, std::uint64_t argument) {
    ++g_routineCalls;
    g_routineArgument = argument;
}

TEST_F(CastAnim, ThePartRoutineRunsAfterEachEvaluatedPart) {
    CCast::SetPartsUpdateRoutine(&CountRoutine);
    m_Cast.SetPartsUpdateCallback(0, 42);
    // The shared routine is cleared before any update, yet the calls below still arrive:
    // SetPartsUpdateCallback took the routine over together with the argument 42. Clearing it also
    // keeps it from reaching casts in later tests.
    CCast::SetPartsUpdateRoutine(nullptr);
    ASSERT_TRUE(m_Cast.CreateParts(1, PartOf(&m_Model->model), nullptr));
    g_routineCalls = 0;
    m_Cast.UpdateAnim(1.0f);
    // Two shown parts give two calls, although part 1 was created after the callback was set. With
    // part 1 hidden the next update adds just one, which makes 3.
    EXPECT_EQ(g_routineCalls, 2);
    EXPECT_EQ(g_routineArgument, 42u);
    m_Cast.SetPartsVisible(1, false);
    m_Cast.UpdateAnim(1.0f);
    EXPECT_EQ(g_routineCalls, 3);
}

TEST_F(CastAnim, TheVisibilityAnimationReachesTheMaskAtSync) {
    // Mesh 1 hidden on frames 2 and 3 of four.
    const datakit::Bytes bytes = datakit::PylBytes({{0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}});
    // The byte size is turned into 16-byte blocks with one extra, so a size that is not a multiple
    // of 16 is still covered: 40 bytes give 2 + 1 = 3 blocks.
    std::vector<casttest::Block16> memory(CPyl::CalcSize(bytes.data(), bytes.size()) / 16 + 1);
    CPyl pyl;
    ASSERT_TRUE(pyl.SetData(bytes.data(), bytes.size(), memory.data()));
    CastVisAnimPlay play;
    play.pData = &pyl;
    play.fSpeed = 1.0f;
    m_Cast.PlayVisAnim(0, play);
    EXPECT_TRUE(m_Cast.IsVisAnimPlaying(0));
    // Four frames are numbered 0 to 3, so the end is the last frame and not the count.
    EXPECT_EQ(m_Cast.GetPartsRecord(0)->visAnim->m_EndFrame, 3.0f);
    // The step lands on frame 2, where mesh 1 is hidden, but the mask still shows the mesh until
    // Sync.
    m_Cast.Update(0, 2.0f, nullptr);
    EXPECT_TRUE(m_Cast.IsMeshVisible(0, 1));
    m_Cast.Sync();
    EXPECT_FALSE(m_Cast.IsMeshVisible(0, 1));
    EXPECT_TRUE(m_Cast.IsMeshVisible(0, 0));
    // Past the end it loops to the start.
    m_Cast.Update(0, 2.0f, nullptr);
    m_Cast.Sync();
    EXPECT_TRUE(m_Cast.IsMeshVisible(0, 1));
    // Stopped: the base mask comes back at the next Sync.
    m_Cast.SetMeshVisible(0, 2, false);
    m_Cast.Update(0, 2.0f, nullptr);
    m_Cast.Sync();
    m_Cast.StopVisAnim(0);
    m_Cast.Sync();
    EXPECT_FALSE(m_Cast.IsVisAnimPlaying(0));
    EXPECT_TRUE(m_Cast.IsMeshVisible(0, 1));
    EXPECT_FALSE(m_Cast.IsMeshVisible(0, 2));
}

} // namespace

namespace {

TEST_F(CastAnim, TheDrawSideTakesTheAnimationFramesOnlyAtSync) {
    CPhyGex2Instance& instance = *m_Cast.GetPartsInstance(0);
    // The instance keeps separate players for the update side and the draw side. The drawn frames
    // are noted first so that the update can be shown to leave them untouched.
    const float objDrawn = instance.m_DrawnObjPlayer->m_Frame;
    const float matDrawn = instance.m_DrawnMatPlayer->m_Frame;
    m_Cast.Update(0, 1.0f, nullptr);
    // The update advanced its players; the render worker still reads the frames of the last sync.
    EXPECT_EQ(instance.GetObjAnimeFrame(), objDrawn + 1.0f);
    EXPECT_EQ(instance.m_DrawnObjPlayer->m_Frame, objDrawn);
    EXPECT_EQ(instance.m_DrawnMatPlayer->m_Frame, matDrawn);
    m_Cast.Sync();
    EXPECT_EQ(instance.m_DrawnObjPlayer->m_Frame, instance.GetObjAnimeFrame());
    EXPECT_EQ(instance.m_DrawnMatPlayer->m_Frame, instance.GetMatAnimeFrame());
}

// Motions "s0".."s2" are the fixture's three.
class SlopeChara : public CActCharacter {
public:
    SlopeChara() { ResetData(); }
    // The character is a local of the test, so Exit runs before the fixture's TearDown frees the
    // model and motions its parts use, also when an ASSERT leaves the test early.
    ~SlopeChara() override { Exit(); }
    const Vyxlib::CRuv* FindResourceName(const char* name, bool) const override {
        // Only the first two characters decide, and the range check keeps the index within the
        // three entries. An empty name fails at the first comparison and a lone "s" at the second,
        // so nothing past the terminator is read. The name itself must not be null.
        return name[0] == 's' && name[1] >= '0' && name[1] <= '2' ? ruvs[name[1] - '0'] : nullptr;
    }
    const Vyxlib::CRuv* ruvs[3] = {};
};

// Resolves only the idle and the first attack motion of the common test sets.
class HalfBoundChara : public CActCharacter {
public:
    HalfBoundChara() { ResetData(); }
    ~HalfBoundChara() override { Exit(); }
    const Vyxlib::CRuv* FindResourceName(const char* name, bool) const override {
        const std::string n = name;
        return n == "m0" ? idle : n == "m250" ? attack : nullptr;
    }
    const Vyxlib::CRuv* idle = nullptr;
    const Vyxlib::CRuv* attack = nullptr;
};

// A start whose body motion is missing from the resource plays nothing: the body keeps its motion
// and its frame, where a stopped body would leave the character without a clock it can end on.
TEST_F(CastAnim, aCharactersStartWithoutItsBodyMotionPlaysNothing) {
    // The motion set and the action table are declared before the character, so they are destroyed
    // after it and the pointers given to SetActionData stay valid for its whole life.
    const charatest::MotionSet set(charatest::CommonMotions());
    const charatest::ActionTable actions(charatest::CommonActionTableFile());
    HalfBoundChara chara;
    chara.idle = Ruv(0);
    chara.attack = Ruv(1);
    CastCreate create;
    create.iPartsNum = 1;
    ASSERT_TRUE(chara.CreateCast(create, nullptr, 0));
    stCreateParts part = PartOf(&m_Model->model);
    part.sMotionNum = 3;
    ASSERT_TRUE(chara.CreateParts(0, part, nullptr));
    chara.SetActionData(nullptr, set.info.get(), &actions.table, nullptr);
    chara.PlayActionMotion(0, 0, false);
    ASSERT_EQ(chara.GetPartsAnimPlay(0)->pMotion, Ruv(0));
    // Frame 6 marks the running motion: if a failed start restarted or stopped the body, this
    // value would be lost.
    chara.SetAnimFrame(0, 6.0f);
    struct Row {
        const char* name;
        bool attack;
        std::int32_t number;
        bool plays;
        const Vyxlib::CRuv* body;
        std::int32_t motionIndex;
    };
    // The row that really plays has to come last, since it replaces the idle motion and the frame
    // 6 that the two rows before it expect to find unchanged.
    const Row rows[] = {
        {"an action without its body motion", false, 1, false, Ruv(0), 0},
        {"an attack without its body motion", true, 1, false, Ruv(0), 0},
        {"an attack with it", true, 0, true, Ruv(1), 250},
    };
    for (const Row& row : rows) {
        if (row.attack) {
            // The attack call reports whether it started; for the action call the outcome is read
            // only from the body motion, index and frame below.
            EXPECT_EQ(chara.PlayAttackMotion(GetAttackRecord(&actions.table, row.number)), row.plays) << row.name;
        } else {
            chara.PlayActionMotion(0, row.number, false);
        }
        EXPECT_EQ(chara.GetPartsAnimPlay(0)->pMotion, row.body) << row.name;
        EXPECT_EQ(chara.GetMotionIndex(), row.motionIndex) << row.name;
        if (!row.plays) {
            EXPECT_EQ(chara.GetAnimFrame(0), 6.0f) << row.name;
        }
    }
}

// A surface action plays its category's first two motions under the body motion; the slope blend's
// weights then mix them in.
TEST_F(CastAnim, aCharactersSlopeBlendWeighsItsBodyMotion) {
    datakit::AnimInfoFile file;
    for (std::int32_t k = 0; k < 3; ++k) {
        const sActionDesc* desc = GetCommonActionTable()->Find(kActWall, k);
        ASSERT_NE(desc, nullptr);
        // Slot and motion are added in step, so the wall action's motion k leads to the name "s"
        // plus k, which SlopeChara resolves to the fixture's motion k.
        file.motionSlots.push_back(static_cast<std::int32_t>(desc->motion));
        file.motions.push_back(charatest::Motion(("s" + std::to_string(k)).c_str(), 20.0f));
    }
    const charatest::MotionSet set(file);
    SlopeChara chara;
    for (int k = 0; k < 3; ++k) {
        chara.ruvs[k] = Ruv(k);
    }
    CastCreate create;
    create.iPartsNum = 1;
    ASSERT_TRUE(chara.CreateCast(create, nullptr, 0));
    stCreateParts part = PartOf(&m_Model->model);
    part.sMotionNum = 3;
    ASSERT_TRUE(chara.CreateParts(0, part, nullptr));
    chara.SetActionData(nullptr, set.info.get(), nullptr, nullptr);
    chara.PlayActionMotion(kActWall, 0, false);
    CBlendRuvInstance& body = *chara.GetPartsRecord(0)->motion;
    // Both blends must already be in the list at weight 0, because SetSlopeBlend below only shifts
    // weights within this same instance and the action is not played again.
    ASSERT_EQ(body.GetBlendCount(), 3);
    EXPECT_EQ(body.GetMainWeight(), 100u);
    EXPECT_EQ(body.GetBlendWeight(0) + body.GetBlendWeight(1), 0u);
    struct Row {
        const char* name;
        Vector4 normal;
        std::uint32_t main;
        std::uint32_t blend0;
        std::uint32_t blend1;
    };
    // Completes a unit normal: 0.5 squared plus 0.75 is 1. The sideways part of 0.5 then shows up
    // as a weight of 50, and its sign picks which blend receives it.
    const float c = std::sqrt(0.75f);
    const Row rows[] = {
        {"tilted to the right", {0.5f, c, 0.0f, 0.0f}, 50, 50, 0},
        {"tilted to the left", {-0.5f, c, 0.0f, 0.0f}, 50, 0, 50},
        {"flat", {0.0f, 1.0f, 0.0f, 0.0f}, 100, 0, 0},
    };
    // The rows share one body, so the later ones also show that the weight given by the previous
    // slope is taken back: the flat row has to return to 100, 0, 0.
    for (const Row& row : rows) {
        chara.SetGroundNormal(row.normal);
        EXPECT_EQ(chara.SetSlopeBlend(), 0) << row.name;
        EXPECT_EQ(body.GetMainWeight(), row.main) << row.name;
        EXPECT_EQ(body.GetBlendWeight(0), row.blend0) << row.name;
        EXPECT_EQ(body.GetBlendWeight(1), row.blend1) << row.name;
    }
}

} // namespace
