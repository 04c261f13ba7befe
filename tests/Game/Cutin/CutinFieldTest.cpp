// The cut-in field: the queue and its eleventh request, team cut-ins between computer characters as sub
// entries beside the main one, id 37 taking over the sub entry of its performer, a caster knocked out of
// its cut-in ending it with the world unfrozen, a stage cut-in's caster at the origin with the field
// hidden, the HUD hidden and shown by id, the lighting sets, the cue names and their playback, the id tables, the
// purge of a departing cast and the request lists, and requests from many jobs at once.
#include "Engine/Effect/ScreenFade.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Obj/Field/Field.h"
#include "GameRender/GamePostEffect.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "platform/os/DebugLog.h"
#include "Game/Global/GameCom.h"
#include "tools/datakit/GameTableWriter.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "tests/support/IdleStageFiles.h"
#include "tests/support/PlainMission.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A character whose brain kind and cut-in action the test sets.
class Performer : public CActCharacter {
public:
    explicit Performer(bool pad = false) : m_pad(pad) {
        ResetData();
        SetActive(1);
        m_iObjType = OBJ_TYPE_CHARA2;
    }
    ~Performer() override { Exit(); }
    bool IsPadBrain() const override { return m_pad; }
    void SetAction(std::int32_t kind, std::int32_t number) override {
        m_actKind = kind;
        m_actNo = number;
        ++actions;
    }
    void SetAnimSpeed(std::int32_t, float speed) override { motionSpeed = speed; }
    void KnockOut() { m_actKind = 6; }
    bool m_pad;
    int actions = 0;
    float motionSpeed = 1.0f;
};

class CutinFieldTest : public testing::Test {
protected:
    CutinFieldTest() {
        ScreenFade::Init();
        m_field.Init();
    }
    ~CutinFieldTest() override {
        m_field.Exit();
        ScreenFade::Exit();
    }
    void Start(std::int32_t id, CActCast* caster, CActCast* target = nullptr) {
        CActCast* targets[1] = {target};
        m_field.StartCutin(id, caster, nullptr, target != nullptr ? 1 : 0, targets, false, false, false, 0);
    }
    // Updates until the running cut-in's caster plays its action (step 4).
    void RunToPlay() {
        for (int frame = 0; frame < 6 && m_field.GetStep() != 4; ++frame) {
            m_field.Update();
        }
    }
    // A pad caster at (2, 0, 3) facing yaw 0.5 and its target at (9, 0, 9) locked on it.
    struct TeamPair {
        Performer caster{true};
        Performer target;
    };
    // A fresh field plays team cut-in `id` of the pair up to its playing step.
    void PlayTeamCutin(std::int32_t id, TeamPair& pair) {
        m_field.Init();
        pair.caster.SetPos(Vector4{2.0f, 0.0f, 3.0f, 1.0f});
        pair.caster.SetRot(Vector4{0.0f, 0.5f, 0.0f, 0.0f});
        pair.target.SetPos(Vector4{9.0f, 0.0f, 9.0f, 1.0f});
        pair.target.SetLockOnTarget(&pair.caster);
        Start(id, &pair.caster, &pair.target);
        RunToPlay();
    }
    CutinField m_field;
    std::string m_log;
};

TEST_F(CutinFieldTest, theEleventhQueuedCutinIsDropped) {
    std::vector<std::unique_ptr<Performer>> casters;
    for (int n = 0; n < 11; ++n) {
        casters.push_back(std::make_unique<Performer>(true));
        Start(0, casters.back().get());
    }
    EXPECT_EQ(m_field.GetQueuedCount(), kCutinQueueCount);
    EXPECT_FALSE(m_field.IsCaster(casters[10].get()));
    EXPECT_TRUE(m_field.IsCaster(casters[9].get()));
}

TEST_F(CutinFieldTest, aCasterKnockedOutOfItsCutinEndsItNextUpdateAndTheWorldComesBack) {
    Performer caster(true);
    Performer next(true);
    platform::os::ScopedDebugSink sink([this](std::string_view line) { m_log.append(line); });
    Start(7, &caster);
    Start(0, &next);
    RunToPlay();
    ASSERT_EQ(m_field.GetRunningId(), 7);
    EXPECT_TRUE(caster.IsAction(kCutinActionKind, 7));
    // Without the background file the stage cut-in shows no background, and goes on.
    EXPECT_EQ(m_field.GetWorkState(), CutinField::kWorkShown);
    EXPECT_FALSE(m_field.GetWorkCast().HasParts());
    m_field.Update();
    EXPECT_EQ(m_field.GetRunningId(), 7) << "still in its cut-in";
    caster.KnockOut();
    m_field.Update();
    EXPECT_EQ(m_field.GetRunningId(), 0) << "the next one takes over in the same frame";
    EXPECT_NE(m_log.find("CutinField: start 7"), std::string::npos);
    EXPECT_NE(m_log.find("CutinField: end 7"), std::string::npos);
    RunToPlay();
    next.KnockOut();
    m_field.Update();
    EXPECT_FALSE(m_field.IsCutin());
    EXPECT_TRUE(m_field.CanStartCutin());
}

// A stage cut-in plays its caster at the origin on the background with the stage field hidden; its end
// puts the caster back where it stood and shows the field. An in-place cut-in moves nothing.
TEST_F(CutinFieldTest, aStageCutinPlaysAtTheOriginWithTheFieldHiddenAndPutsBothBack) {
    CFieldCtrl fields;
    fields.Init(nullptr);
    CField* field = fields.GetCurrent();
    ASSERT_NE(field, nullptr);
    field->SetVisible(true);
    Performer caster(true);
    const Vector4 stood{5.0f, 0.5f, 3.0f, 1.0f};
    caster.SetPos(stood);
    const auto at = [&caster] {
        Vector4 v;
        caster.GetPos(&v);
        return v;
    };
    Start(7, &caster);
    RunToPlay();
    ASSERT_EQ(m_field.GetStep(), 4);
    EXPECT_FLOAT_EQ(at().x, 0.0f);
    EXPECT_FLOAT_EQ(at().z, 0.0f);
    EXPECT_FALSE(field->IsDrawEnable() || field->IsDrawable());
    caster.SetPos(Vector4{1.0f, 0.0f, 1.0f, 1.0f}); // the cut-in motion's root moves it
    m_field.Update();
    EXPECT_FLOAT_EQ(at().x, 0.0f) << "kept at the origin while it plays";
    caster.KnockOut();
    m_field.Update();
    EXPECT_FALSE(m_field.IsCutin());
    EXPECT_FLOAT_EQ(at().x, stood.x);
    EXPECT_FLOAT_EQ(at().y, stood.y);
    EXPECT_FLOAT_EQ(at().z, stood.z);
    EXPECT_TRUE(field->IsDrawEnable() && field->IsDrawable());
    caster.SetAction(kCutinActionKind, 0);
    Start(0, &caster);
    RunToPlay();
    ASSERT_EQ(m_field.GetStep(), 4);
    EXPECT_FLOAT_EQ(at().x, stood.x) << "in place";
    EXPECT_TRUE(field->IsDrawEnable() && field->IsDrawable());
    m_field.Exit();
    fields.Exit();
}

// The transformation and the stage and team cut-ins that have lighting of their own play under it; the
// end gives the scene its own set back (its preset's, or the fixed set it held), others change nothing.
TEST_F(CutinFieldTest, lightingSetsFollowTheCutinAndComeBack) {
    const struct Row {
        std::int32_t id;
        bool fixedBefore;
        std::int32_t whilePlaying; // -1: the scene's own
    } rows[] = {{7, false, 57}, {27, false, 61}, {38, false, 66}, {42, true, 66}, {0, false, -1}, {17, true, -1}};
    for (const Row& row : rows) {
        CGamePostEffect post;
        ASSERT_EQ(CGamePostEffect::GetCurrent(), &post);
        post.SetPreset(3);
        const std::int32_t own = post.m_HeldSetId;
        if (row.fixedBefore) {
            post.m_FixedMode = 1;
            post.ApplyParamSet(12);
        }
        const std::int32_t before = post.m_HeldSetId;
        m_field.Init();
        Performer caster(true);
        Performer victim;
        Start(row.id, &caster, &victim);
        RunToPlay();
        ASSERT_EQ(m_field.GetRunningId(), row.id);
        EXPECT_EQ(post.m_HeldSetId, row.whilePlaying >= 0 ? row.whilePlaying : before) << row.id;
        EXPECT_EQ(post.m_FixedMode != 0, row.whilePlaying >= 0 || row.fixedBefore) << row.id;
        caster.KnockOut();
        m_field.Update();
        EXPECT_FALSE(m_field.IsCutin()) << row.id;
        EXPECT_EQ(post.m_HeldSetId, row.fixedBefore ? 12 : own) << row.id;
        EXPECT_EQ(post.m_FixedMode != 0, row.fixedBefore) << row.id;
        m_field.Exit();
        post.Exit();
    }
}

// A held cut-in waits at its first step; online play never holds one.
TEST_F(CutinFieldTest, onlinePlayNeverHoldsACutin) {
    for (const bool online : {false, true}) {
        GetPlayWork().onlineMode = online ? 1 : 0;
        m_field.Init();
        Performer caster(true);
        m_field.StartCutin(0, &caster, nullptr, 0, nullptr, false, true, false, 0);
        RunToPlay();
        EXPECT_EQ(m_field.GetStep(), online ? 4 : 0) << "online " << online;
        m_field.Exit();
    }
    GetPlayWork().onlineMode = 0;
}

// The HUD parts as the cut-ins hide and show them.
class PartsHud : public IActionHud {
public:
    static constexpr std::uint32_t kAll = (1u << kHudPartCount) - 1;
    void SaveVisible() override {
        if (!saved) {
            savedMask = mask;
            saved = true;
        }
    }
    void RestoreVisible() override {
        if (saved) {
            mask = savedMask;
            saved = false;
        }
    }
    void HidePart(std::int32_t id) override { mask &= ~(1u << id); }
    std::uint32_t mask = kAll;
    std::uint32_t savedMask = 0;
    bool saved = false;
};

// Ids without rules of their own hide the HUD of their mode, and so does the hide flag; the end shows it
// again for those ids and for a special start by a computer character, not for the player's (its phase
// brings the HUD back).
TEST_F(CutinFieldTest, theHudHidesByIdAndFlagAndComesBackAtTheEndByCaster) {
    const struct Row {
        std::int32_t id;
        bool hideFlag;
        bool padCaster;
        std::uint32_t whilePlaying;
        std::uint32_t after;
    } rows[] = {
        {4, false, true, 0, PartsHud::kAll},
        {32, false, false, 0, PartsHud::kAll},
        {0, true, false, 0, PartsHud::kAll},
        {0, true, true, 0, 0},
        {0, false, true, PartsHud::kAll, PartsHud::kAll},
        {7, false, true, PartsHud::kAll, PartsHud::kAll},
        {17, true, true, 0, 0},
        // A computer caster's cut-in that hid the HUD has no phase to bring it back: its end does.
        {17, true, false, 0, PartsHud::kAll},
        {18, true, false, 0, PartsHud::kAll},
    };
    for (const Row& row : rows) {
        PartsHud hud;
        PublishActionHud(&hud);
        m_field.Init();
        Performer caster(row.padCaster);
        m_field.StartCutin(row.id, &caster, nullptr, 0, nullptr, false, false, row.hideFlag, 0);
        RunToPlay();
        EXPECT_EQ(hud.mask, row.whilePlaying) << row.id << " hide " << row.hideFlag << " pad " << row.padCaster;
        caster.KnockOut();
        m_field.Update();
        EXPECT_FALSE(m_field.IsCutin()) << row.id;
        EXPECT_EQ(hud.mask, row.after) << row.id << " hide " << row.hideFlag << " pad " << row.padCaster;
        m_field.Exit();
        PublishActionHud(nullptr);
    }
}

// The end of a team cut-in releases its performers by the role they played: an action, a yaw turned
// from the caster's (by the performer's place for some), at the caster's side, no lock-on left.
TEST_F(CutinFieldTest, aTeamCutinReleasesItsPerformersByTheirRole) {
    constexpr float kPi = 3.14159265f;
    const struct Row {
        std::int32_t id;
        std::int32_t actKind, actNo;
        float targetYaw; // target 0's yaw, the caster's at 0.5
    } rows[] = {
        {33, 6, 5, 0.5f},        {34, 6, 5, 0.5f + kPi},  {35, 13, 30, 0.5f}, {37, 6, 5, 0.5f},
        {38, 6, 6, 0.5f},        {41, 14, 1, 0.5f},
    };
    for (const Row& row : rows) {
        TeamPair pair;
        Performer& caster = pair.caster;
        Performer& target = pair.target;
        PlayTeamCutin(row.id, pair);
        caster.KnockOut();
        m_field.Update();
        ASSERT_FALSE(m_field.IsCutin()) << row.id;
        EXPECT_TRUE(target.IsAction(row.actKind, row.actNo)) << row.id;
        EXPECT_TRUE(caster.IsAction(row.actKind, row.actNo)) << row.id;
        Vector4 at;
        Vector4 rot;
        target.GetPos(&at);
        target.GetRot(&rot);
        EXPECT_NEAR(at.x, 2.0f, 0.02f) << row.id;
        EXPECT_NEAR(at.z, 3.0f, 0.02f) << row.id;
        EXPECT_NEAR(rot.y, row.targetYaw, 1e-4f) << row.id;
        EXPECT_EQ(target.GetLockOnTarget(), nullptr) << row.id;
        m_field.Exit();
    }
}

// A forced end finishes the cut-in while its caster still plays it: the performers the release would
// knock down ((6, 5) and (6, 6)) are left as they stand, the others are released as at a plain end.
TEST_F(CutinFieldTest, aForcedTeamCutinEndSparesThePerformersItWouldKnockDown) {
    const struct Row {
        std::int32_t id;
        bool released;
        std::int32_t actKind, actNo;
    } rows[] = {
        {33, false, 0, 0}, {34, false, 0, 0}, {38, false, 0, 0}, {40, false, 0, 0},
        {35, true, 13, 30}, {39, true, 13, 30}, {41, true, 14, 1},
    };
    for (const Row& row : rows) {
        TeamPair pair;
        Performer& caster = pair.caster;
        Performer& target = pair.target;
        PlayTeamCutin(row.id, pair);
        ASSERT_TRUE(m_field.IsCutin()) << row.id;
        target.SetAction(0, 0);
        m_field.ForceEnd();
        m_field.Update();
        ASSERT_FALSE(m_field.IsCutin()) << row.id << ": ended with its caster still in the cut-in";
        Vector4 at;
        target.GetPos(&at);
        if (row.released) {
            EXPECT_TRUE(target.IsAction(row.actKind, row.actNo)) << row.id;
            EXPECT_NEAR(at.x, 2.0f, 0.02f) << row.id;
            EXPECT_EQ(target.GetLockOnTarget(), nullptr) << row.id;
        } else {
            EXPECT_TRUE(target.IsAction(0, 0)) << row.id;
            EXPECT_EQ(at.x, 9.0f) << row.id;
            EXPECT_EQ(target.GetLockOnTarget(), &caster) << row.id;
        }
        m_field.Exit();
    }
    // Nothing runs: nothing to force, and the next cut-in plays whole.
    m_field.Init();
    m_field.ForceEnd();
    Performer caster(true);
    Start(0, &caster);
    RunToPlay();
    m_field.Update();
    EXPECT_EQ(m_field.GetRunningId(), 0);
}

// The finishers' victims turn to their caster and take the reaction after the finisher's id, as a main
// cut-in and as a computer pair's sub-character cut-in; other team ids leave the target alone.
TEST_F(CutinFieldTest, aFinishersVictimFacesItsCasterAndReacts) {
    const struct Row {
        std::int32_t id;
        bool pad;
        std::int32_t reaction; // -1: none
    } rows[] = {
        {38, true, 39}, {40, true, 41}, {42, true, 43}, {42, false, 43}, {33, true, -1}, {41, false, -1},
    };
    for (const Row& row : rows) {
        TeamPair pair;
        pair.caster.m_pad = row.pad;
        PlayTeamCutin(row.id, pair);
        m_field.Update();
        Vector4 rot;
        pair.target.GetRot(&rot);
        if (row.reaction < 0) {
            EXPECT_EQ(pair.target.actions, 0) << row.id;
            continue;
        }
        EXPECT_TRUE(pair.target.IsAction(kCutinActionKind, row.reaction)) << row.id << " pad " << row.pad;
        EXPECT_NEAR(rot.y, std::atan2(2.0f - 9.0f, 3.0f - 9.0f), 1e-5f) << row.id << ": faces the caster";
    }
    m_field.Exit();
}

// The stage-point cut-in moves its caster to the stage's nearest start point, turned as the point;
// a stage without points leaves it where it stands.
TEST_F(CutinFieldTest, theStagePointCutinPlaysAtTheNearestStartPoint) {
    const auto points = datakit::BuildPointTable({{{0, 0, 0, 0.5f}, {5, 0, 0, 1.5f}}, {}});
    CGameCom::BindStaticTable(14205, points.data(), points.size());
    for (const std::int32_t stage : {0, 1}) {
        GetPlayWork().stageNumber = stage;
        m_field.Init();
        Performer caster(true);
        caster.SetPos(Vector4{4.0f, 1.0f, 0.0f, 1.0f});
        Start(17, &caster);
        RunToPlay();
        ASSERT_EQ(m_field.GetRunningId(), 17);
        Vector4 at;
        Vector4 rot;
        caster.GetPos(&at);
        caster.GetRot(&rot);
        EXPECT_EQ(at.x, stage == 0 ? 5.0f : 4.0f) << "stage " << stage;
        EXPECT_EQ(at.y, stage == 0 ? 0.0f : 1.0f) << "stage " << stage;
        EXPECT_EQ(rot.y, stage == 0 ? 1.5f : 0.0f) << "stage " << stage;
        m_field.Exit();
    }
    GetPlayWork().stageNumber = 0;
    CGameCom::ResetStaticTables();
}

TEST(CutinSoundHold, theCharactersSoundsArePausedOrStoppedById) {
    const struct Row {
        std::int32_t id;
        bool pad;
        CharaSoundHold hold;
    } rows[] = {
        {0, true, CharaSoundHold::kPause},         {16, false, CharaSoundHold::kPause},
        {17, true, CharaSoundHold::kStop},         {19, false, CharaSoundHold::kStop},
        {20, true, CharaSoundHold::kPause},        {45, true, CharaSoundHold::kPause},
        {46, true, CharaSoundHold::kStopOrPause},  {46, false, CharaSoundHold::kPause},
        {114, true, CharaSoundHold::kStopOrPause},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CutinField::CharaSoundHoldOf(row.id, row.pad), row.hold) << row.id << " pad " << row.pad;
    }
}

// The school emblems the cut-ins ask the HUD for.
class EmblemHud : public IActionHud {
public:
    void SetSchoolEmblem(std::int32_t chara, bool eventFlag) override { shown.emplace_back(chara, eventFlag); }
    std::vector<std::pair<std::int32_t, bool>> shown;
};

// The special-attack start shows its caster's emblem once, when the caster's motion passes frame 110;
// other cut-ins show none.
TEST_F(CutinFieldTest, theSpecialStartShowsItsCastersSchoolEmblemOnceAtFrame110) {
    for (const std::int32_t id : {0, 4}) {
        EmblemHud hud;
        PublishActionHud(&hud);
        m_field.Init();
        Performer caster(true);
        caster.SetCharaId(12);
        Start(id, &caster);
        RunToPlay();
        ASSERT_EQ(m_field.GetStep(), 4) << id;
        for (const float frame : {60.0f, 109.5f, 110.0f, 130.0f}) {
            caster.m_motFrame = frame;
            m_field.Update();
        }
        const std::vector<std::pair<std::int32_t, bool>> expected =
            id == 0 ? std::vector<std::pair<std::int32_t, bool>>{{12, false}} : std::vector<std::pair<std::int32_t, bool>>{};
        EXPECT_EQ(hud.shown, expected) << id;
        m_field.Exit();
        PublishActionHud(nullptr);
    }
}

// The field objects stand still through a showing cut-in's first two steps and for the whole of a
// generic one, unless the cut-in keeps the stage running.
TEST_F(CutinFieldTest, theFieldObjectsHoldThroughTheFirstStepsOrAGenericCutin) {
    EXPECT_EQ(m_field.GetShowingId(), -1);
    EXPECT_FALSE(m_field.HoldsFieldObjects()) << "nothing shows";
    struct Row {
        std::int32_t id;
        bool keep;
        bool queued; // held while queued
        bool playing; // held while it plays
    } const rows[] = {{7, false, true, false}, {50, false, true, true}, {7, true, false, false}};
    for (const Row& row : rows) {
        m_field.Init();
        Performer caster(true);
        m_field.StartCutin(row.id, &caster, nullptr, 0, nullptr, row.keep, false, false, 0);
        EXPECT_EQ(m_field.GetShowingId(), row.id);
        EXPECT_EQ(m_field.HoldsFieldObjects(), row.queued) << row.id << " keep " << row.keep;
        RunToPlay();
        ASSERT_EQ(m_field.GetStep(), 4) << row.id;
        EXPECT_EQ(m_field.GetShowingId(), row.id);
        EXPECT_EQ(m_field.HoldsFieldObjects(), row.playing) << row.id << " keep " << row.keep;
        m_field.Exit();
    }
}

// While the camera control plays the stream camera the focus follows its distance d, 0, 0, d x 100 + 5,
// d x 100 + 150; without it the values saved at the start come back.
TEST_F(CutinFieldTest, theFocusFollowsTheStreamCameraWhileTheCutinPlays) {
    CCameraCtrl cameras;
    cameras.Init();
    cameras.m_StreamCamera.SetEye(Vector4{0.0f, 0.0f, 2.0f, 1.0f});
    cameras.m_StreamCamera.SetTarget(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    SetDofDistances(3.0f, 4.0f, 5.0f, 6.0f);
    Performer caster(true);
    Start(7, &caster);
    RunToPlay();
    cameras.RequestCamera(CAMERA_KIND_STREAM, false);
    cameras.ApplyRequest(); // as the sync walk does
    m_field.Update();
    EXPECT_FLOAT_EQ(GetDofFocusNear(), 0.0f);
    EXPECT_FLOAT_EQ(GetDofFocusFar(), 0.0f);
    EXPECT_FLOAT_EQ(GetDofBlurNear(), 205.0f);
    EXPECT_FLOAT_EQ(GetDofBlurFar(), 350.0f);
    cameras.RequestDefaultCamera(false);
    cameras.ApplyRequest();
    m_field.Update();
    EXPECT_FLOAT_EQ(GetDofFocusNear(), 3.0f);
    EXPECT_FLOAT_EQ(GetDofBlurFar(), 6.0f);
    cameras.Exit();
}

TEST_F(CutinFieldTest, aTeamCutinBetweenComputerCharactersPlaysBesideTheMainOne) {
    Performer player(true);
    Performer a;
    Performer b;
    Start(0, &player);
    RunToPlay();
    Start(33, &a, &b);
    EXPECT_EQ(m_field.GetQueuedCount(), 1) << "the main queue keeps only the running one";
    EXPECT_EQ(m_field.GetSubState(0), kCutinSubStart);
    m_field.Update();
    EXPECT_EQ(m_field.GetSubState(0), kCutinSubPlaying);
    EXPECT_TRUE(a.IsAction(kCutinActionKind, 33));
    EXPECT_EQ(m_field.GetRunningId(), 0);
}

TEST_F(CutinFieldTest, id37ReplacesTheSubEntryHoldingItsPerformer) {
    Performer c[6];
    Start(33, &c[0], &c[1]);
    Start(34, &c[2], &c[3]);
    Start(35, &c[4], &c[5]);
    m_field.Update();
    Start(37, &c[5]);
    EXPECT_EQ(m_field.GetSubEntry(2).id, 37);
    EXPECT_EQ(m_field.GetSubState(2), kCutinSubStart);
    EXPECT_EQ(m_field.GetSubEntry(0).id, 33);
    EXPECT_EQ(m_field.GetSubEntry(1).id, 34);
}

TEST_F(CutinFieldTest, aSubEntryWhoseCasterLeavesItsCutinEnds) {
    Performer c[10];
    for (int n = 0; n < 5; ++n) {
        Start(33, &c[2 * n], &c[2 * n + 1]);
    }
    m_field.Update();
    for (int n = 0; n < 5; ++n) {
        c[2 * n].KnockOut();
    }
    m_field.Update();
    Performer d;
    Start(36, &d);
    EXPECT_EQ(m_field.GetSubEntry(0).id, 36) << "the five freed slots take new team cut-ins";
}

TEST_F(CutinFieldTest, cueNamesOfTheSpecialStartTransformationAndVictory) {
    CutinEntry entry;
    CutinCueContext c;
    c.chara = 7;
    for (std::uint32_t r = 0; r < 3; ++r) {
        c.random = r;
        CutinField::FillCues(entry, 0, c);
        EXPECT_STREQ(entry.cueNames[0], "pl07_st_se");
        EXPECT_EQ(std::string(entry.cueNames[1]), "pl07_st_vo_" + std::to_string(r + 1));
    }
    c.eventVoices = true;
    c.random = 5;
    CutinField::FillCues(entry, 0, c);
    EXPECT_STREQ(entry.cueNames[1], "pl07_st_vo_6");
    c = {};
    c.chara = 11;
    c.alternateForm = true;
    CutinField::FillCues(entry, 7, c);
    EXPECT_STREQ(entry.cueNames[0], "pl11b_tensin_se");
    EXPECT_EQ(entry.byId[2], 1);
    EXPECT_EQ(entry.cueIds[2], 0x50040);
    c.viewer = true;
    CutinField::FillCues(entry, 7, c);
    EXPECT_EQ(entry.cueIds[2], -1);
    c = {};
    c.chara = 3;
    c.winKind = 3;
    CutinField::FillCues(entry, 18, c);
    EXPECT_STREQ(entry.cueNames[0], "pl03_win_se");
    EXPECT_STREQ(entry.cueNames[1], "pl03_win_vo_i");
    c.chara = 95;
    CutinField::FillCues(entry, 0, c);
    EXPECT_STREQ(entry.cueNames[0], "bs00_ct_start");
}

TEST(CutinIds, categoriesAndFreezeKinds) {
    const struct {
        std::int32_t id;
        CUTIN_CATEGORY category;
        CUTIN_FREEZE freeze;
    } rows[] = {{0, CUTIN_CATEGORY_IN_PLACE, CUTIN_FREEZE_ALL},    {7, CUTIN_CATEGORY_STAGE, CUTIN_FREEZE_ALL},
                {9, CUTIN_CATEGORY_IN_PLACE, CUTIN_FREEZE_NONE},   {17, CUTIN_CATEGORY_STAGE_POINT, CUTIN_FREEZE_ALL},
                {27, CUTIN_CATEGORY_STAGE, CUTIN_FREEZE_ALL},      {34, CUTIN_CATEGORY_TEAM, CUTIN_FREEZE_WITH_PAD},
                {37, CUTIN_CATEGORY_TEAM, CUTIN_FREEZE_NONE},      {40, CUTIN_CATEGORY_TEAM, CUTIN_FREEZE_WITH_PAD},
                {45, CUTIN_CATEGORY_IN_PLACE, CUTIN_FREEZE_NONE},  {46, CUTIN_CATEGORY_IN_PLACE, CUTIN_FREEZE_ALL},
                {160, CUTIN_CATEGORY_IN_PLACE, CUTIN_FREEZE_ALL}};
    for (const auto& row : rows) {
        EXPECT_EQ(CutinField::GetCategory(row.id), row.category) << row.id;
        EXPECT_EQ(CutinField::GetFreezeKind(row.id), row.freeze) << row.id;
    }
}

TEST_F(CutinFieldTest, canStartCutinByTheWaitingEntry) {
    Performer p(true);
    EXPECT_TRUE(m_field.CanStartCutin());
    const struct {
        std::int32_t id;
        bool expected;
    } rows[] = {{0, true}, {7, false}, {45, true}, {46, false}};
    for (const auto& row : rows) {
        m_field.Init();
        Start(row.id, &p);
        EXPECT_EQ(m_field.CanStartCutin(), row.expected) << row.id;
    }
}

TEST_F(CutinFieldTest, aDepartingCastLeavesEveryEntryAndList) {
    Performer caster(true);
    Performer leaving(true);
    Performer other(true);
    Start(0, &caster);
    RunToPlay();
    Start(7, &leaving);
    Start(18, &other, &leaving);
    EXPECT_TRUE(m_field.RequestCutin(3, &leaving));
    EXPECT_TRUE(m_field.RequestCutinAfterChangeBg(3, &leaving));
    EXPECT_TRUE(m_field.RequestChangeBgAfterCutin(4, &leaving));
    EXPECT_TRUE(m_field.RequestCutin(5, &other));
    m_field.RemoveCast(&leaving);
    EXPECT_FALSE(m_field.IsCaster(&leaving));
    EXPECT_EQ(m_field.GetQueueEntry(1).id, 18);
    EXPECT_EQ(m_field.GetQueueEntry(1).targets[0], nullptr) << "no longer a target";
    EXPECT_EQ(m_field.PeekCutinRequest().cast, &other);
    EXPECT_FALSE(m_field.HasCutinAfterChangeBg());
    EXPECT_FALSE(m_field.HasChangeBgAfterCutin());
    EXPECT_EQ(m_field.GetRunningId(), 0) << "the running caster is spared";
}

TEST_F(CutinFieldTest, requestListsRefuseANullCastDuplicatesAndIdsPast160) {
    Performer p(true);
    EXPECT_FALSE(m_field.RequestCutin(0, static_cast<CActCast*>(nullptr)));
    EXPECT_FALSE(m_field.HasCutinRequest());
    EXPECT_TRUE(m_field.RequestCutin(0, &p));
    EXPECT_FALSE(m_field.RequestCutin(0, &p));
    EXPECT_FALSE(m_field.RequestCutinAfterChangeBg(161, &p));
    EXPECT_TRUE(m_field.RequestChangeBgAfterCutin(160, &p));
    EXPECT_EQ(m_field.PeekChangeBgAfterCutin().mark, kCutinMarkChangeBgAfter);
    std::vector<std::unique_ptr<Performer>> many;
    for (int n = 0; n < 10; ++n) {
        many.push_back(std::make_unique<Performer>());
        m_field.RequestCutin(1, many.back().get());
    }
    EXPECT_FALSE(m_field.RequestCutin(2, &p)) << "full";
}

// Characters start cut-ins from their updates on eight cast jobs at once.
TEST_F(CutinFieldTest, startsAndQueriesFromEightJobsKeepTheQueueWhole) {
    std::vector<std::unique_ptr<Performer>> casters;
    for (int n = 0; n < 8 * 4; ++n) {
        casters.push_back(std::make_unique<Performer>(true));
    }
    std::vector<std::thread> jobs;
    for (int j = 0; j < 8; ++j) {
        jobs.emplace_back([this, j, &casters] {
            for (int k = 0; k < 4; ++k) {
                Performer* caster = casters[static_cast<std::size_t>(j * 4 + k)].get();
                Start(0, caster);
                (void)m_field.IsCutinCast(caster, 0);
                (void)m_field.RequestCutin(1, caster);
            }
        });
    }
    for (std::thread& job : jobs) {
        job.join();
    }
    EXPECT_EQ(m_field.GetQueuedCount(), kCutinQueueCount);
    int queued = 0;
    for (const auto& caster : casters) {
        queued += m_field.IsCaster(caster.get()) ? 1 : 0;
    }
    EXPECT_EQ(queued, kCutinQueueCount);
}


// The cut-in's sound: its cues prepared at step 3 and started together once all have loaded, the caster's
// motion held meanwhile; a cue that never loads stopped after 300 frame units; the battle music paused
// from the start of the first cut-in to the end of the last.
class CutinCueTest : public soundtest::SoundWrapperFixture {
protected:
    void SetUp() override {
        SoundWrapperFixture::SetUp();
        ScreenFade::Init();
        m_field.Init();
        // Character 0's transformation: two named cues and the loop 0x50040 of sheet 5.
        const auto tone = datakit::Pcm16Wave(datakit::SineSamples(1000.0f, 0.25f, 4800), 1, 48000);
        ASSERT_GE(Load(9, datakit::CueSheetBytes({{"pl00_tensin_se", 0, 500, 0, 1, false, 0},
                                                   {"pl00_tensin_vo", 1, 500, 0, 1, false, 0},
                                                   {"pl00_st_se", 2, 500, 0, 1, false, 0}},
                                                  {tone})),
                  0);
        ASSERT_GE(Load(5, soundtest::ToneSheet("loop", 0x41, -1)), 0);
        ASSERT_GE(Load(0, soundtest::ToneSheet("music", 1, -1)), 0);
        ASSERT_GE(Load(10, soundtest::ToneSheet("partner", 1, -1)), 0);
    }
    void TearDown() override {
        m_field.Exit();
        ScreenFade::Exit();
        SoundWrapperFixture::TearDown();
    }
    void ToPlay(std::int32_t id, CActCast* caster, CActCast* partner = nullptr) {
        m_field.StartCutin(id, caster, partner, 0, nullptr, false, false, false, 0);
        for (int frame = 0; frame < 6 && m_field.GetStep() != 4; ++frame) {
            m_field.Update();
        }
    }
    bool AllPlaying() const {
        for (std::int32_t slot = 0; slot < kCutinCueSlots; ++slot) {
            if (!CriLib::CSound::IsHandlePlaying(m_field.GetCueHandle(slot))) {
                return false;
            }
        }
        return true;
    }
    CutinField m_field;
    std::string m_log;
};

TEST_F(CutinCueTest, theCuesStartTogetherOnceAllHaveLoadedAndTheMotionWaitsForThem) {
    Performer caster(true);
    ToPlay(7, &caster);
    ASSERT_EQ(m_field.GetStep(), 4);
    for (std::int32_t slot = 0; slot < kCutinCueSlots; ++slot) {
        ASSERT_GE(m_field.GetCueHandle(slot), 0) << slot;
    }
    EXPECT_EQ(CriLib::CSound::GetHandleSoundId(m_field.GetCueHandle(2)), 0x50040);
    m_field.Update();
    EXPECT_FALSE(m_field.AreSoundsStarted()) << "not loaded before the kit's tick";
    EXPECT_FLOAT_EQ(caster.motionSpeed, 0.0f);
    EXPECT_TRUE(Silent(480));
    Frame();
    m_field.Update();
    EXPECT_TRUE(m_field.AreSoundsStarted());
    EXPECT_TRUE(AllPlaying());
    EXPECT_FLOAT_EQ(caster.motionSpeed, 1.0f);
    EXPECT_FALSE(Silent(480));
    // The end stops the looping cue; the one-shots play out.
    const SoundHandle loop = m_field.GetCueHandle(2);
    const SoundHandle voice = m_field.GetCueHandle(1);
    caster.KnockOut();
    m_field.Update();
    EXPECT_FALSE(m_field.IsCutin());
    EXPECT_FALSE(CriLib::CSound::IsHandleLive(loop));
    EXPECT_TRUE(CriLib::CSound::IsHandleLive(voice));
}

// Frame units count, whatever the frame rate: not ready at 299 the cut-in still waits, at 300 the cue
// is stopped, logged, and the cut-in plays on without it.
TEST_F(CutinCueTest, aCueThatNeverLoadsIsStoppedAfter300FrameUnits) {
    const platform::os::ScopedDebugSink sink([this](std::string_view line) { m_log.append(line); });
    struct Row {
        float frames;
        bool stopped;
    } const rows[] = {{299.0f, false}, {300.0f, true}};
    for (const Row& row : rows) {
        m_field.Init();
        m_log.clear();
        Performer caster(true);
        ToPlay(7, &caster);
        const SoundHandle first = m_field.GetCueHandle(0);
        ASSERT_GE(first, 0);
        // No kit tick: the cues stay loading.
        for (int n = 0; n < static_cast<int>(row.frames); ++n) {
            m_field.Update();
        }
        EXPECT_EQ(m_field.AreSoundsStarted(), row.stopped) << row.frames;
        EXPECT_EQ(m_field.GetCueHandle(0) < 0, row.stopped) << row.frames;
        EXPECT_EQ(CriLib::CSound::IsHandleLive(first), !row.stopped) << row.frames;
        EXPECT_FLOAT_EQ(caster.motionSpeed, row.stopped ? 1.0f : 0.0f) << row.frames;
        EXPECT_EQ(m_log.find("not ready after 300 frames") != std::string::npos, row.stopped) << m_log;
        EXPECT_EQ(m_field.GetRunningId(), 7) << "the cut-in goes on";
        m_field.Exit();
    }
}

// A team cut-in with the player that interrupts a running one stops the running one's cues before it
// takes entry 0: a prepared cue left behind would hold its playback for ever.
TEST_F(CutinCueTest, anInterruptedCutinsCuesAreStopped) {
    Performer caster(true);
    ToPlay(0, &caster);
    const SoundHandle cue = m_field.GetCueHandle(0);
    ASSERT_GE(cue, 0);
    m_field.StartCutin(37, &caster, nullptr, 0, nullptr, false, false, false, 0);
    ASSERT_EQ(m_field.GetStep(), 5);
    for (int frame = 0; frame < 60 && m_field.GetRunningId() != 37; ++frame) {
        ScreenFade::Update(1.0f);
        m_field.Update();
    }
    ASSERT_EQ(m_field.GetRunningId(), 37);
    EXPECT_FALSE(CriLib::CSound::IsHandleLive(cue));
}

// The battle music (sheet 0) pauses when the first cut-in starts and comes back after the last queued
// one; a transformation beside its partner keeps the partner's voice sheet (character 1: sheet 10).
TEST_F(CutinCueTest, theMusicPausesFromTheFirstCutinToTheEndOfTheLast) {
    const SoundHandle music = CriLib::CSound::PlayDefault(0x00000, 1.0f, 2);
    const SoundHandle partnerVoice = CriLib::CSound::PlayDefault(0xA0000, 1.0f, 1);
    ASSERT_TRUE(music >= 0 && partnerVoice >= 0);
    Frame();
    ASSERT_TRUE(CriLib::CSound::IsHandlePlaying(music));
    Performer caster(true);
    Performer partner(true);
    partner.SetCharaId(1);
    Performer next(true);
    m_field.StartCutin(7, &caster, &partner, 0, nullptr, false, false, false, 0);
    m_field.StartCutin(0, &next, nullptr, 0, nullptr, false, false, false, 0);
    m_field.Update();
    EXPECT_TRUE(m_field.IsMusicPaused());
    EXPECT_FALSE(CriLib::CSound::IsHandlePlaying(music));
    EXPECT_TRUE(CriLib::CSound::IsHandlePlaying(partnerVoice));
    for (int frame = 0; frame < 6 && m_field.GetStep() != 4; ++frame) {
        Frame();
        m_field.Update();
    }
    caster.KnockOut();
    m_field.Update();
    ASSERT_EQ(m_field.GetRunningId(), 0);
    EXPECT_FALSE(CriLib::CSound::IsHandlePlaying(music)) << "still paused for the next cut-in";
    for (int frame = 0; frame < 6 && m_field.GetStep() != 4; ++frame) {
        Frame();
        m_field.Update();
    }
    next.KnockOut();
    m_field.Update();
    EXPECT_FALSE(m_field.IsCutin());
    EXPECT_FALSE(m_field.IsMusicPaused());
    EXPECT_TRUE(CriLib::CSound::IsHandlePlaying(music));
}

} // namespace

namespace {

// The scene's field: published while the stage lives, stepped by the stage's update, and a queued
// request takes play into phase 15 and back.
TEST(CutinInScene, theStageStepsItsFieldAndAQueuedRequestPassesThroughPhase15) {
    MemoryCtrl::Init();
    ScreenFade::Init();
    GetPlayWork() = PlayWork{};
    CMissionCtrl::Init();
    const std::vector<std::uint8_t> block = BindPlainMission();
    IdleStageFiles files;
    Vyxlib::CTask host;
    {
        auto scene = std::make_unique<CGameActionScene>();
        scene->SetStageFiles(&files);
        scene->Init();
        CutinField& field = scene->Work().cutinField;
        EXPECT_EQ(CutinField::GetActive(), &field);
        EXPECT_EQ(GetPlayerCutinField(), &field);
        scene->SetPhase(PLAY_PHASE_UPDATE);
        Performer caster(true);
        field.StartCutin(7, &caster, nullptr, 0, nullptr, false, false, false, 0);
        for (int frame = 0; frame < 5; ++frame) {
            scene->Update(&host);
        }
        EXPECT_TRUE(caster.IsAction(kCutinActionKind, 7));
        caster.KnockOut();
        scene->Update(&host);
        EXPECT_FALSE(field.IsCutin());
        EXPECT_TRUE(field.RequestCutin(1, &caster));
        scene->Update(&host);
        EXPECT_EQ(scene->GetPhase(), PLAY_PHASE_CUTIN);
        // Without a camera target the back camera makes no move: the request plays at once.
        for (int frame = 0; frame < 60 && scene->GetPhase() == PLAY_PHASE_CUTIN; ++frame) {
            scene->Update(&host);
        }
        EXPECT_EQ(scene->GetPhase(), PLAY_PHASE_UPDATE);
        EXPECT_FALSE(field.HasCutinRequest());
        scene->Exit();
    }
    EXPECT_EQ(CutinField::GetActive(), nullptr);
    CMissionCtrl::Exit();
    ScreenFade::Exit();
    MemoryCtrl::Exit();
}

} // namespace

namespace {

// The local player, whose actions the test sets.
class OpeningPlayer : public CActPlayable {
public:
    OpeningPlayer() {
        ResetData();
        SetActive(1);
    }
    ~OpeningPlayer() override { Exit(); }
    void SetAction(std::int32_t kind, std::int32_t number) override {
        m_actKind = kind;
        m_actNo = number;
    }
    bool HasActionMotion(std::int32_t, std::int32_t) const override { return true; }
};
OpeningPlayer* g_opening = nullptr;

// Play opens with the player's cut-in 0, logged at its start and end, and goes on once it has ended.
TEST(CutinInScene, playOpensWithThePlayersCutin0) {
    MemoryCtrl::Init();
    ScreenFade::Init();
    GetPlayWork() = PlayWork{};
    CMissionCtrl::Init();
    const std::vector<std::uint8_t> block = BindPlainMission();
    std::string log;
    {
        const platform::os::ScopedDebugSink sink([&log](std::string_view line) { log.append(line); });
        IdleStageFiles files;
        Vyxlib::CTask host;
        OpeningPlayer player;
        g_opening = &player;
        auto scene = std::make_unique<CGameActionScene>();
        scene->SetStageFiles(&files);
        scene->Init();
        // After the scene's player controller took the player source in its Init.
        SetPlayerSource([](std::int32_t i) -> CActPlayable* { return i == 0 ? g_opening : nullptr; });
        scene->SetPhase(PLAY_PHASE_STAGE_INTRO);
        scene->SetPhase(PLAY_PHASE_START);
        for (int frame = 0; frame < 6; ++frame) {
            scene->Update(&host);
        }
        EXPECT_EQ(scene->Work().cutinField.GetRunningId(), 0);
        EXPECT_TRUE(player.IsAction(kCutinActionKind, 0));
        EXPECT_EQ(scene->GetPhase(), PLAY_PHASE_START);
        player.SetAction(kActStand, 0);
        for (int frame = 0; frame < 3; ++frame) {
            scene->Update(&host);
        }
        EXPECT_EQ(scene->GetPhase(), PLAY_PHASE_EVENT_START);
        scene->Exit();
        SetPlayerSource(nullptr);
        g_opening = nullptr;
    }
    EXPECT_NE(log.find("CutinField: start 0"), std::string::npos) << log;
    EXPECT_NE(log.find("CutinField: end 0"), std::string::npos) << log;
    CMissionCtrl::Exit();
    ScreenFade::Exit();
    MemoryCtrl::Exit();
}

} // namespace

namespace {

class TransformingPlayer : public OpeningPlayer {
public:
    void SetTransformed() { m_stateBits |= 1u << 17; }
};
TransformingPlayer* g_transforming = nullptr;

class TransformOpening : public testing::Test {
protected:
    TransformOpening() {
        MemoryCtrl::Init();
        ScreenFade::Init();
        GetPlayWork() = PlayWork{};
        CMissionCtrl::Init();
        m_block = BindPlainMission();
        g_transforming = &m_player;
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
        // After the scene's player controller took the player source in its Init.
        SetPlayerSource([](std::int32_t i) -> CActPlayable* { return i == 0 ? g_transforming : nullptr; });
        m_scene->SetPhase(PLAY_PHASE_WAIT_CHARA);
    }
    ~TransformOpening() override {
        m_scene->Exit();
        m_scene.reset();
        SetPlayerSource(nullptr);
        g_transforming = nullptr;
        CMissionCtrl::Exit();
        ScreenFade::Exit();
        MemoryCtrl::Exit();
    }
    // Frames (with the common task's fade step) until the phase is `phase`; -1 past the cap.
    template <class Each> int FramesTo(std::int32_t phase, int cap, Each each) {
        for (int frame = 0; frame < cap; ++frame) {
            each();
            m_scene->Update(&m_host);
            ScreenFade::Update(1.0f);
            if (m_scene->GetPhase() == phase) {
                return frame;
            }
        }
        return -1;
    }
    std::vector<std::uint8_t> m_block;
    IdleStageFiles m_files;
    Vyxlib::CTask m_host;
    TransformingPlayer m_player;
    std::unique_ptr<CGameActionScene> m_scene = std::make_unique<CGameActionScene>();
};

TEST_F(TransformOpening, aPlayerThatNeverGetsReadyStartsAfter600Frames) {
    const int frames = FramesTo(PLAY_PHASE_START, 800, [] {});
    EXPECT_GE(frames, 600);
    EXPECT_LE(frames, 640);
    EXPECT_TRUE(m_player.IsAction(kActScript, 26));
}

TEST_F(TransformOpening, theTransformationInPlayIsBoundedAsWell) {
    m_scene->SetPhase(PLAY_PHASE_PLAYER_EVENT);
    const int frames = FramesTo(PLAY_PHASE_UPDATE, 800, [] {});
    EXPECT_GE(frames, 600);
    EXPECT_LE(frames, 640);
}

// The transformation holds the control in its own mode (7) once the player is ready and hands over mode 0.
TEST_F(TransformOpening, aReadyPlayerTransformsAndStarts) {
    CPlayerCtrl& players = m_scene->Work().playerCtrl;
    players.SaveControlMode(2);
    bool transformMode = false;
    const int frames = FramesTo(PLAY_PHASE_START, 800, [&] {
        if (m_player.IsAction(kActScript, 26)) {
            m_player.SetAction(kActScript, 27);
            m_player.SetTransformed();
        }
        transformMode = transformMode || players.GetControlMode() == kControlModeTransform;
    });
    EXPECT_GE(frames, 0);
    EXPECT_LT(frames, 100);
    EXPECT_TRUE(m_player.IsAction(kActScript, 28));
    EXPECT_TRUE(transformMode);
    EXPECT_EQ(players.GetControlMode(), 0);
}

} // namespace
