// Field objects on parameter tables the data kit writes, without models or a field: the controller's
// slots, lift and files, break stages and the delayed break, physics objects set off, rolling and
// striking, and the gimmick controller's object tables, placement, scapegoats and statue.
#include "Engine/Effect/ScreenFade.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Field/VirtualField.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Scene/ActionStageSeams.h"
#include "platform/os/DebugLog.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/GimmickParamWriter.h"
#include "tools/datakit/PlacementWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace actvec;
using datakit::GimmickRecordDesc;

// Builds a parameter table of 71 records in memory, hands it to CGimmickParameter and lets a
// CGimmickCtrl place objects from it. The ids below are indexes into that table. A test then
// strikes an object through the fixture's one CAtkHitObj, steps it by hand and reads its state,
// the hits recorded by RecordingSink or the captured log. The parameter table, the play work and
// the hit sink are global, so the fixture sets them up before placing anything and its destructor
// undoes the table and the sink for the next test.
enum : std::int16_t {
    kBarrel = 0,
    kSign = 1,
    kPhysBarrel = 2,
    kBomb = 3,
    kBox = 4,
    kStatue = 70,
    // No record is written for this id, so it keeps the filler Rec(0, 10.0f): kind 0 with 10
    // vitality.
    kCrate = 5,
    kDelayed = 6,
    kFixed = 7,
    kNoStages = 8,
    kDrum = 9
};

// A vitality of -1 makes an unbreakable object, as the kSign test shows. With stages left at 0 the
// object passes no break stage, whatever damage it survives.
GimmickRecordDesc Rec(std::int32_t kind, float vitality, std::int32_t stages = 0) {
    GimmickRecordDesc r;
    r.kind = kind;
    r.vitality = vitality;
    r.breakStages = stages;
    r.size = {1.0f, 1.0f, 1.0f};
    return r;
}

// Hits the tests create land here: their objects are kept for the test to look at.
class RecordingSink : public IAtkHitSink {
public:
    // The result is the index of the stored hit, so the first hit gives 0 and the creator sees a
    // success.
    std::int32_t Create(const AtkHitParam& param) override {
        params.push_back(param);
        return static_cast<std::int32_t>(params.size()) - 1;
    }
    // No hit object stands behind the index given out, so a lookup finds null and the stored
    // parameters are what a test can examine.
    CAtkHitObj* Get(std::int32_t) override { return nullptr; }
    std::vector<AtkHitParam> params;
};

// Stands in for the stage's file loader. A test puts bytes into `files` before the controller asks
// for them, and the ids asked for and freed are kept in order.
class ScriptedFiles : public IStageFiles {
public:
    void RequestLoad(FileId id, std::int32_t) override { requests.push_back(id); }
    // A load counts as finished at once, which lets LoadObjectTable get through in a single call.
    bool IsLoadEnd() override { return true; }
    void FreeData(FileId id) override { freed.push_back(id); }
    // A file that was not supplied gives null with size 0. For a supplied one the pointer leads
    // into the map's own bytes, so the entry must not be replaced while a table is bound to it.
    const std::uint8_t* GetData(FileId id, std::uint64_t* size) override {
        auto it = files.find(id);
        *size = it != files.end() ? it->second.size() : 0;
        return it != files.end() ? it->second.data() : nullptr;
    }
    std::map<FileId, datakit::Bytes> files;
    std::vector<FileId> requests;
    std::vector<FileId> freed;
};

class FieldObjects : public testing::Test {
protected:
    FieldObjects() {
        MemoryCtrl::Init();
        // The play work outlives a test, so a stage number written by one would otherwise reach
        // the next.
        GetPlayWork() = PlayWork{};
        CGimmickParameter::Reset();
        RegisterPhysicsBehaviors();
        // The highest id is kStatue, 70, so the table needs 70 + 1 entries. Ids without a record
        // of their own below keep this filler.
        std::vector<GimmickRecordDesc> records(71, Rec(0, 10.0f));
        records[kBarrel] = Rec(0, 30.0f, 3);
        records[kSign] = Rec(1, -1.0f);
        records[kPhysBarrel] = Rec(5, 20.0f);
        records[kPhysBarrel].launchPush = 2;
        records[kPhysBarrel].launchRise = 1;
        records[kPhysBarrel].bounceClass = 1;
        records[kBomb] = Rec(4, 10.0f);
        // This radius comes back as m_shape.d[0] of the recorded blast.
        records[kBomb].blastRadius = 5.0f;
        records[kBomb].attackDamage = 128.0f;
        records[kBox] = Rec(6, 5.0f);
        records[kDelayed] = Rec(2, 10.0f, 1);
        records[kFixed] = Rec(3, 10.0f);
        records[kNoStages] = Rec(0, 30.0f, 0);
        records[kDrum] = Rec(0, -1.0f);
        records[kStatue] = Rec(0, 50.0f);
        m_param = datakit::GimmickParamBlock(
            {std::vector<datakit::GimmickIdList>{{-1, {0, 1, 2}, std::nullopt}}, records, std::nullopt});
        EXPECT_TRUE(CGimmickParameter::Init(m_param.data(), m_param.size()));
        SetAtkHitSink(&m_hits);
        // The files must be in place before a test calls SetStage, which asks for the object
        // files.
        m_gimmick->SetStageFiles(&m_files);
        m_gimmick->Reset();
        m_gimmick->AllocateAndAsignMemory();
    }
    ~FieldObjects() override {
        // The controller exits and is destroyed before the parameter table is reset and
        // MemoryCtrl::Exit runs, so what it holds is given back while both still stand.
        m_gimmick->Exit();
        m_gimmick.reset();
        SetAtkHitSink(nullptr);
        CGimmickParameter::RegisterBehaviorFactory(nullptr);
        CGimmickParameter::Reset();
        MemoryCtrl::Exit();
    }
    // The -1 fields ask for nothing special: a vitality of -1 takes the record's own value, so
    // kBarrel starts at 30. Tests that want a dropped item set itemKind themselves.
    static FieldObjAppearRecord At(std::int16_t id, float y = 0.0f) {
        FieldObjAppearRecord r{};
        r.position[1] = y;
        r.position[3] = 1.0f;
        r.objectId = id;
        r.team = -1;
        r.itemKind = -1;
        r.enemyKind = -1;
        r.variant = -1;
        r.vitality = -1.0f;
        return r;
    }
    // The object belongs to the controller's slots, not to the test. The reference therefore still
    // serves after the object breaks, and tests use it to read IsObjActive.
    CBreakableObject& Place(std::int16_t id, float y = 0.0f) {
        const std::int32_t slot = m_gimmick->AppearObj(At(id, y));
        EXPECT_GE(slot, 0);
        return *m_gimmick->Objects().GetObject(slot);
    }
    // One attack hit of `damage` from `owner` (a new serial each time).
    void Hit(CBreakableObject& object, float damage, CActCast* owner = nullptr) {
        AtkHitParam a;
        a.m_damage = damage;
        a.m_pOwner = owner;
        // Calling Damage directly passes over the collision search, so the hit needs no position
        // or shape.
        m_hit.Start(a);
        object.Damage(&m_hit);
    }
    // Looks for a part of a line among the lines logged since the fixture was built, those of its
    // own set-up included.
    bool Logged(const std::string& part) const {
        for (const std::string& line : m_log) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Init gets a raw pointer to these bytes. As a member they outlast the destructor body, where
    // the table is reset.
    datakit::Bytes m_param;
    RecordingSink m_hits;
    ScriptedFiles m_files;
    CAtkHitObj m_hit;
    // Built before the constructor body runs, and so before MemoryCtrl::Init. That is why Reset
    // and AllocateAndAsignMemory are called separately at the end of that body.
    std::unique_ptr<CGimmickCtrl> m_gimmick = std::make_unique<CGimmickCtrl>();
    std::vector<std::string> m_log;
    // Declared after m_log, so it is destroyed first and cannot write to a vector that is gone. It
    // is also in place before the constructor body, which lets it catch lines from the set-up.
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) { m_log.emplace_back(line); }};
};

TEST_F(FieldObjects, aFullBreakableRangeRefusesWhilePhysicsObjectsStillAppear) {
    CFieldObjCtrl& objects = m_gimmick->Objects();
    for (int i = 0; i < CFieldObjCtrl::kBreakableCount; ++i) {
        // The second argument picks the slot range: false for breakables, numbered from 0, and
        // true for physics objects, which start at kBreakableCount.
        ASSERT_EQ(objects.Appear(At(kBarrel), false), i);
    }
    // A full range answers with its end index, not with -1. AppearObj turns that same refusal into
    // -1, so the two results must not be tested alike.
    EXPECT_EQ(objects.Appear(At(kBarrel), false), CFieldObjCtrl::kBreakableCount);
    EXPECT_EQ(objects.GetActiveCount(), CFieldObjCtrl::kBreakableCount);
    EXPECT_EQ(m_gimmick->AppearObj(At(kBarrel)), -1);
    EXPECT_EQ(m_gimmick->AppearObj(At(kPhysBarrel)), CFieldObjCtrl::kBreakableCount);
    EXPECT_EQ(objects.CountActive(kBarrel), CFieldObjCtrl::kBreakableCount);
    // The 5 is the kind in kPhysBarrel's record, neither its id, which is 2, nor a slot, which
    // would hold a barrel here. Vanish(-1) below takes the remaining kinds.
    objects.Vanish(5);
    EXPECT_EQ(objects.CountActive(kPhysBarrel), 0);
    objects.Vanish(-1);
    EXPECT_EQ(objects.CountActive(kBarrel), 0);
    // Ended objects are counted off in Update, so the active count is read after it.
    objects.Update();
    EXPECT_EQ(objects.GetActiveCount(), 0);
}

// A menu stage's shadow control: only the casts it was given.
struct ListedShadows {
    // RegistDraw accepts this struct without a common base class; having a RegistCaster that takes
    // a cast is enough.
    std::int32_t RegistCaster(CCast* cast) {
        casts.push_back(cast);
        return static_cast<std::int32_t>(casts.size()) - 1;
    }
    std::vector<CCast*> casts;
};

TEST_F(FieldObjects, aMenuStageShowsAndShadowsOnlyTheObjectsThatUpdateAndDraw) {
    CBreakableObject& shown = Place(kBarrel);
    CBreakableObject& undrawn = Place(kSign);
    CBreakableObject& stopped = Place(kBox);
    CBreakableObject& gone = Place(kCrate);
    // Three different reasons to be left out: drawing off, updating off, and no longer active.
    undrawn.SetDrawEnable(false);
    stopped.SetUpdateEnable(false);
    gone.Deactivate();
    // Hidden beforehand, so that IsDrawable at the end proves RegistDraw showed the object again.
    shown.SetVisible(false);
    ListedShadows shadows;
    m_gimmick->Objects().RegistDraw(shadows);
    ASSERT_EQ(shadows.casts.size(), 1u);
    EXPECT_EQ(shadows.casts[0], &shown);
    EXPECT_TRUE(shown.IsDrawable());
}

TEST_F(FieldObjects, namesFilesAndTablesFollowTheirRules) {
    EXPECT_EQ(CFieldObjCtrl::TransparencyOf("barrel_a"), 2);
    EXPECT_EQ(CFieldObjCtrl::TransparencyOf("signO"), 1);
    EXPECT_EQ(CFieldObjCtrl::TransparencyOf("boxB"), 0);
    // The first run fits 9301 + id, since 9301 + 40 = 9341. Id 41 jumps to another run, and 84
    // returns to 9342, the number right after the first run.
    EXPECT_EQ(CFieldObjCtrl::ObjectFileOf(0), 9301);
    EXPECT_EQ(CFieldObjCtrl::ObjectFileOf(40), 9341);
    EXPECT_EQ(CFieldObjCtrl::ObjectFileOf(41), 14634);
    EXPECT_EQ(CFieldObjCtrl::ObjectFileOf(84), 9342);
    // 31 and 46 lie in one run, as both the ids and the files are 15 apart. 61 does not continue
    // it: that would give 14744.
    EXPECT_EQ(CGimmickCtrl::ObjectTableFileOf(31), 14714);
    EXPECT_EQ(CGimmickCtrl::ObjectTableFileOf(46), 14729);
    EXPECT_EQ(CGimmickCtrl::ObjectTableFileOf(61), 14795);
    EXPECT_EQ(CGimmickCtrl::ObjectTableFileOf(91), 13769);
    GetPlayWork().stageNumber = 12;
    // With -1 the stage number comes from the play work, and the list is one higher: 12 gives 13.
    m_gimmick->SetStage(-1);
    EXPECT_EQ(m_gimmick->GetStageList(), 13);
    // The id list in the table starts with 0, and ObjectFileOf(0) is 9301, so that file is asked
    // for first.
    EXPECT_EQ(m_files.requests.front(), 9301);
    // An id in neither list gets no model.
    m_gimmick->AppearObj(At(kDrum));
    EXPECT_TRUE(Logged("Object id 9 is no match field."));
}

TEST_F(FieldObjects, onABattleStageObjectsAreLiftedExceptFixedOnes) {
    // The lift is 0.2 and is added when the object is placed: 5.0 becomes 5.2. Switching the flag
    // off later affects the next barrel placed.
    m_gimmick->Objects().SetBattleStage(true);
    Vector4 p;
    Place(kBarrel, 5.0f).GetPos(&p);
    EXPECT_FLOAT_EQ(p.y, 5.2f);
    CBreakableObject& fixed = Place(kFixed, 5.0f);
    fixed.GetPos(&p);
    EXPECT_FLOAT_EQ(p.y, 5.0f);
    Vector4 target{1.0f, 5.0f, 0.0f, 1.0f};
    // The target lies 1 unit away along x, but a fixed object answers 1 and keeps its place at x =
    // 0.
    EXPECT_EQ(fixed.MoveCollision(target, nullptr, nullptr, 0, 0, nullptr), 1u);
    fixed.GetPos(&p);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    m_gimmick->Objects().SetBattleStage(false);
    Place(kBarrel, 5.0f).GetPos(&p);
    EXPECT_FLOAT_EQ(p.y, 5.0f);
}

TEST_F(FieldObjects, thirtyVitalityInThreeStagesPassesOneAt19AndBreaksAt0) {
    // The barrel is never told about this item control, yet its drop must land here, so it has to
    // be set up before the last hit.
    CItemCtrl items;
    items.Init();
    FieldObjAppearRecord record = At(kBarrel);
    // Kind 0 replaces the -1 from At, which gives the barrel something to drop.
    record.itemKind = 0;
    CBreakableObject& barrel = *m_gimmick->Objects().GetObject(m_gimmick->AppearObj(record));
    // Three stages of 30 vitality are 10 each, so the first border lies at 20 and must be
    // undercut: 30 - 5 - 5 = 20 is still stage 0, 20 - 1 = 19 is stage 1, and 19 - 19 = 0 breaks
    // the barrel.
    Hit(barrel, 5.0f);
    Hit(barrel, 5.0f);
    EXPECT_EQ(barrel.GetBreakStage(), 0) << "25 and 20 pass no stage";
    Hit(barrel, 1.0f);
    EXPECT_EQ(barrel.GetBreakStage(), 1) << "19 passes stage 1";
    EXPECT_FLOAT_EQ(barrel.GetTimeSinceHit(), 0.0f);
    Hit(barrel, 19.0f);
    EXPECT_FALSE(barrel.IsObjActive());
    // A broken object gives up its id, so code that still holds the slot can tell that it is
    // empty.
    EXPECT_EQ(barrel.GetObjectId(), -1);
    EXPECT_EQ(items.GetLiveCount(), 1) << "the barrel dropped its item";
    EXPECT_EQ(items.GetItem(0).GetMode(), 1);
    items.Exit();
}

TEST_F(FieldObjects, withoutBreakStagesNoStageEverPasses) {
    CBreakableObject& object = Place(kNoStages);
    // One point of 30 is left. The three-stage barrel would have passed a stage long before, so a
    // stage count of 0 has to switch stages off.
    Hit(object, 29.0f);
    EXPECT_EQ(object.GetBreakStage(), 0);
    EXPECT_TRUE(object.IsObjActive());
}

TEST_F(FieldObjects, anUnbreakableObjectKeepsItsVitalityUnderAnyHit) {
    CBreakableObject& sign = Place(kSign);
    EXPECT_FALSE(sign.IsBreakable());
    Hit(sign, 500.0f);
    // The record's -1 becomes 100000 when the object is placed, and the hit of 500 takes nothing
    // from it.
    EXPECT_FLOAT_EQ(sign.GetVitality(), 100000.0f);
    EXPECT_TRUE(sign.IsObjActive());
}

TEST_F(FieldObjects, aDelayedObjectWaits180FramesAtVitalityOneThenBreaks) {
    CBreakableObject& object = Place(kDelayed);
    // 10 damage on 10 vitality would leave 0, but a delayed object is held at 1 and reports itself
    // unbreakable while it waits.
    Hit(object, 10.0f);
    EXPECT_TRUE(object.IsObjActive());
    EXPECT_FLOAT_EQ(object.GetVitality(), 1.0f);
    EXPECT_FALSE(object.IsBreakable());
    Hit(object, 50.0f);
    EXPECT_FLOAT_EQ(object.GetVitality(), 1.0f) << "further damage is ignored";
    // After 180 steps of 1.0 the object still stands; the 181st update breaks it. A limit tested
    // with "at least" instead of "more than" would end it one frame early.
    for (int frame = 0; frame < 180; ++frame) {
        object.Update(0, 1.0f, nullptr);
    }
    EXPECT_TRUE(object.IsObjActive());
    object.Update(0, 1.0f, nullptr);
    EXPECT_FALSE(object.IsObjActive());
}

TEST_F(FieldObjects, aPhysicsObjectIsSetOffByTheHitThatBringsItsDamageToTheThreshold) {
    // The cast is valid because the record's kind, 5, makes AppearObj place the object in the
    // physics range.
    auto& barrel = static_cast<CPhysicsObject&>(Place(kPhysBarrel));
    ASSERT_NE(barrel.GetBehavior(), nullptr);
    // The record's 20 vitality serves as a threshold for damage added up, not as the object's
    // vitality: 15 leaves the barrel lying, and 15 + 5 = 20 sets it off.
    Hit(barrel, 15.0f);
    EXPECT_FLOAT_EQ(Length3(barrel.GetObjVelocity()), 0.0f);
    Hit(barrel, 5.0f);
    EXPECT_GT(Length3(barrel.GetObjVelocity()), 0.0f);
    // A physics object starts at 99999. The hits add up to 20, and the expected value lies one
    // point lower still.
    EXPECT_FLOAT_EQ(barrel.GetVitality(), 99999.0f - 21.0f);
    EXPECT_FLOAT_EQ(barrel.GetVerticalSpeed(), 0.27f);
}

TEST_F(FieldObjects, aLaunchedObjectStrikesACastOnceIn16Frames) {
    auto& barrel = static_cast<CPhysicsObject&>(Place(kPhysBarrel));
    CActCast target;
    EXPECT_TRUE(barrel.MayStrike(target));
    barrel.RecordStrike(target);
    // The wait runs down in GetFrameMove, not in Update. After 15 calls the target is still
    // spared, and the 16th frees it, so a caller must ask for the move once per frame.
    for (int frame = 0; frame < 15; ++frame) {
        Vector4 move;
        barrel.GetFrameMove(&move);
        EXPECT_FALSE(barrel.MayStrike(target)) << frame;
    }
    Vector4 move;
    barrel.GetFrameMove(&move);
    EXPECT_TRUE(barrel.MayStrike(target));
}

TEST_F(FieldObjects, aStepLongerThan20UnitsIsCutTo20) {
    auto& barrel = static_cast<CPhysicsObject&>(Place(kPhysBarrel));
    barrel.SetObjVelocity(Vector4{30.0f, 0.0f, 0.0f, 1.0f});
    Vector4 move;
    barrel.GetFrameMove(&move);
    EXPECT_NEAR(Length3(move), 20.0f, 1e-3f);
    // The stored velocity is cut as well as the returned step; otherwise the object would keep a
    // speed of 30 behind a step of 20.
    EXPECT_NEAR(barrel.GetObjVelocity().x, 20.0f, 1e-3f);
    barrel.SetObjVelocity(Vector4{10.0f, 0.0f, 0.0f, 1.0f});
    barrel.GetFrameMove(&move);
    EXPECT_NEAR(Length3(move), 10.0f, 1e-3f) << "a step within the limit is kept";
}

TEST_F(FieldObjects, aRollingContactTurnsTheOrientation) {
    auto& barrel = static_cast<CPhysicsObject&>(Place(kPhysBarrel));
    // One update first, then a shift of 0.5 along the floor and a contact whose normal points up,
    // which gives the roll a distance and an axis.
    barrel.Update(0, 1.0f, nullptr);
    barrel.SetPos(Vector4{0.5f, 0.0f, 0.0f, 1.0f});
    barrel.CollisionResponse(1, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
    Vector4 move;
    barrel.GetFrameMove(&move);
    // w is the cosine of half the turn, so 1 means no turn, and a value below 0.999 means more
    // than about 5 degrees.
    EXPECT_LT(barrel.GetOrientation().w, 0.999f) << "the pairwise product would keep identity";
}

TEST_F(FieldObjects, aBlastObjectGoesOffOnlyPastItsThresholdAndHitsEveryTeam) {
    auto& bomb = static_cast<CPhysicsObject&>(Place(kBomb));
    Hit(bomb, 9.0f);
    // Nothing in this test runs the object's round, so the behaviour is stepped by hand after each
    // hit. At 9 of 10 damage it must create no blast; at 10 it creates one.
    bomb.GetBehavior()->OnUpdate(bomb);
    EXPECT_TRUE(m_hits.params.empty());
    Hit(bomb, 1.0f);
    bomb.GetBehavior()->OnUpdate(bomb);
    ASSERT_EQ(m_hits.params.size(), 1u);
    // Team -1 marks a blast that belongs to no side, so the bomb's own team does not limit whom it
    // strikes.
    EXPECT_EQ(static_cast<std::int32_t>(m_hits.params[0].m_team), -1);
    EXPECT_FLOAT_EQ(m_hits.params[0].m_life, 6.0f);
    EXPECT_FLOAT_EQ(m_hits.params[0].m_shape.d[0], 5.0f);
    EXPECT_FALSE(bomb.IsObjActive());
}

TEST_F(FieldObjects, aRestingVanishObjectFadesOutInAboutTenFrames) {
    auto& box = static_cast<CPhysicsObject&>(Place(kBox));
    // 6 damage passes the box's threshold of 5 and sets it off. The velocity is then zeroed
    // because the fade waits for the box to rest.
    Hit(box, 6.0f);
    box.SetObjVelocity(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    int frames = 0;
    // The cap of 30 ends the loop should the box fail to fade, so the test fails instead of
    // hanging.
    while (box.IsObjActive() && frames < 30) {
        box.Update(0, 1.0f, nullptr);
        box.GetBehavior()->OnUpdate(box);
        ++frames;
    }
    EXPECT_FALSE(box.IsObjActive());
    EXPECT_LE(frames, 11);
}

TEST_F(FieldObjects, aPhysicsIdWithoutAPhysicsRecordStandsInert) {
    CFieldObjCtrl& objects = m_gimmick->Objects();
    // Calling Appear with true forces a kind 0 record into the physics range, a choice AppearObj
    // would not make for it. The object is placed, but without a behaviour a hit of 50 cannot set
    // it moving.
    const std::int32_t slot = objects.Appear(At(kBarrel), true);
    auto& inert = static_cast<CPhysicsObject&>(*objects.GetObject(slot));
    EXPECT_EQ(inert.GetBehavior(), nullptr);
    EXPECT_TRUE(Logged("has no physics record"));
    Hit(inert, 50.0f);
    Vector4 move;
    inert.GetFrameMove(&move);
    EXPECT_FLOAT_EQ(Length3(move), 0.0f);
}

TEST_F(FieldObjects, theStatueBrokenDuringUpdateExplodesInTheNextSyncOnce) {
    CBreakableObject& statue = Place(kStatue);
    m_gimmick->CheckScapegoatBall(-10000.0f);
    EXPECT_FALSE(statue.IsObjActive());
    // The break is noted first and the explosion follows in Sync. The second call checks that the
    // note is cleared, for otherwise a further hit would be created.
    m_gimmick->Sync();
    m_gimmick->Sync();
    EXPECT_EQ(m_gimmick->GetExplosions(), 1);
    ASSERT_EQ(m_hits.params.size(), 1u);
    EXPECT_FLOAT_EQ(m_hits.params[0].m_damage, 80.0f);
    EXPECT_FLOAT_EQ(m_hits.params[0].m_shape.d[0], 5.0f);
    EXPECT_FALSE(m_gimmick->IsScapegoatBallPresent());
}

TEST_F(FieldObjects, aSummonOfAKindWithoutItsModelSummonsNothing) {
    CActCast caster;
    // No files are scripted here, so there is no model behind the summon. The refusal must leave
    // the count at 0 and write a log line.
    EXPECT_FALSE(m_gimmick->NotifySummonScapegoat(2, 80, &caster));
    EXPECT_EQ(m_gimmick->CountScapegoats(), 0);
    EXPECT_TRUE(Logged("Not scapegoat"));
}

// A stage file whose section 0's second entry is a block holding the object placement block.
datakit::Bytes ObjectTableFile(const std::vector<datakit::Bytes>& records) {
    // The block is a head carrying the record count, followed by the records end to end with no
    // gaps.
    datakit::Bytes block = datakit::PlacementBlockHead(static_cast<std::int32_t>(records.size()));
    for (const datakit::Bytes& record : records) {
        block.insert(block.end(), record.begin(), record.end());
    }
    datakit::BinListWriter innerList;
    innerList.Add(block);
    datakit::BinBlockWriter inner;
    inner.AddSection(0, innerList.Build());
    datakit::BinListWriter outerList;
    // An empty first entry pushes the inner block to index 1, the entry from which the object
    // table is read.
    outerList.AddEmpty();
    outerList.Add(inner.Build());
    datakit::BinBlockWriter outer;
    outer.AddSection(0, outerList.Build());
    return outer.Build();
}

// Writes the three 16-bit fields at bytes 48, 50 and 54 of a zeroed record. The other fields, the
// position among them, stay 0. Copying by memcpy avoids a typed access to the byte array.
datakit::Bytes ObjectRecord(std::int16_t id, std::int16_t item, std::int16_t variant) {
    PlacementRecord record{};
    std::memcpy(record.bytes + 48, &id, 2);
    std::memcpy(record.bytes + 50, &item, 2);
    std::memcpy(record.bytes + 54, &variant, 2);
    return datakit::Bytes(record.bytes, record.bytes + sizeof(record.bytes));
}

TEST_F(FieldObjects, placementAndTheObjectTablePlaceTheirObjectsAndRefuseBadRecords) {
    // Stage 30 uses list 31, so the file has to be supplied under ObjectTableFileOf(31).
    m_gimmick->SetStage(30);
    m_files.files[CGimmickCtrl::ObjectTableFileOf(31)] =
        ObjectTableFile({ObjectRecord(kBarrel, -1, 0), ObjectRecord(kBox, 255, 0)});
    // With -1 the table of the stage set above is loaded.
    ASSERT_TRUE(m_gimmick->LoadObjectTable(-1));
    ASSERT_TRUE(m_gimmick->GetObjectTable().IsBound());
    EXPECT_EQ(m_gimmick->GetObjectTable().GetRecordNum(), 2);

    datakit::PlacementWriter placement;
    placement.AddRecord(1, 0, ObjectRecord(kSign, -1, 0));
    placement.AddRecord(1, 0, ObjectRecord(300, -1, 0));      // past the records
    placement.AddRecord(1, 0, ObjectRecord(kBarrel, 22, 0));  // no such item kind
    placement.AddRecord(1, 0, ObjectRecord(kBarrel, 7, 200)); // no such piece
    placement.AddRecord(1, 0, ObjectRecord(7, -1, 1));        // id 7 of a later variant
    datakit::Bytes image = placement.Build();
    CPlacementData data;
    data.Bind(1, image.data(), image.size());
    m_gimmick->SetupPlacementObjects(data, true);
    CFieldObjCtrl& objects = m_gimmick->Objects();
    // The sign comes from the placement, while the one barrel and the one box come from the object
    // table. Of the five placement records just the first is accepted, which makes 1 + 2 = 3
    // active objects.
    EXPECT_EQ(objects.CountActive(kSign), 1);
    EXPECT_EQ(objects.CountActive(kBarrel), 1);
    EXPECT_EQ(objects.CountActive(kBox), 1);
    EXPECT_EQ(objects.CountActive(7), 0);
    EXPECT_EQ(objects.GetActiveCount(), 3);
    EXPECT_TRUE(Logged("past the"));
    EXPECT_TRUE(Logged("refused"));
    // Released while `image`, to whose bytes it is bound, still exists.
    data.Release();
}

TEST_F(FieldObjects, aDamagedObjectTableFileBindsNothing) {
    m_gimmick->SetStage(30);
    datakit::Bytes junk(64, 0xEE);
    m_files.files[CGimmickCtrl::ObjectTableFileOf(31)] = junk;
    // True means that the load is over, not that a table was found. A caller has to ask IsBound
    // before reading records.
    EXPECT_TRUE(m_gimmick->LoadObjectTable(-1));
    EXPECT_FALSE(m_gimmick->GetObjectTable().IsBound());
    EXPECT_TRUE(Logged("not a sectioned block"));
}

TEST_F(FieldObjects, replacedObjectsComeBackAfter3600Frames) {
    const std::int32_t slot = m_gimmick->AppearObj(At(kBarrel));
    CGimmickCtrl::ReplaceObjects& replace = m_gimmick->GetReplaceStrategy();
    // The strategy is given the record as well as the slot, because it must place the object anew
    // after the old one is gone.
    ASSERT_TRUE(replace.Add(At(kBarrel), slot));
    m_gimmick->SetStrategy(1, &replace);
    m_gimmick->Objects().GetObject(slot)->Deactivate();
    replace.Update();
    // The first Update after the object ends starts the timer at 0.001 instead of 0. An idle timer
    // reads -1, as it does again after the return.
    EXPECT_FLOAT_EQ(replace.GetTimer(0), 0.001f);
    for (int i = 0; i < 3600; ++i) {
        replace.Update();
    }
    replace.Sync();
    EXPECT_FLOAT_EQ(replace.GetTimer(0), -1.0f);
    // The slot is read back from the strategy because the new object need not get the old slot.
    EXPECT_TRUE(m_gimmick->Objects().IsActive(replace.GetSlot(0)));
}

// Throw points are the third category's kind-255 records, five at most; each time the 36-frame timer
// runs below zero one of them throws a value item within its own reach.
TEST_F(FieldObjects, throwPointsThrowAValueItemEachTimeTheir36FrameTimerRunsOut) {
    datakit::PlacementWriter writer;
    // Six points of kind 255 and one ordinary record: one point more than the limit of five, so
    // Setup keeps five and logs the rest.
    for (int i = 0; i < 7; ++i) {
        datakit::ItemPlacement point;
        point.head.kind = i == 6 ? 0 : 255; // the last one is an ordinary item record
        point.head.pos = {10.0f * static_cast<float>(i), 0.0f, 0.0f};
        point.scatterRadius = 3;
        // The points alternate between second indexes 0 and 1. Neither holds more than three of
        // them, so reaching five means that both were read.
        writer.AddItem(2, i % 2, point);
    }
    datakit::Bytes image = writer.Build();
    CPlacementData placement;
    placement.Bind(1, image.data(), image.size());
    CGimmickCtrl::ThrowPants& pants = m_gimmick->GetThrowStrategy();
    pants.Setup(placement);
    EXPECT_EQ(pants.GetPointCount(), 5);
    EXPECT_TRUE(Logged("more than 5 range-based items"));
    // The placement is gone before the first throw, so Setup must have taken over what the throws
    // need.
    placement.Release();

    CItemCtrl items;
    items.Init();
    // A fixed seed makes the random choices the same in each run.
    CGimmickParameter::SeedRandom(7);
    std::vector<int> throwsAt;
    for (int frame = 0; frame < 80; ++frame) {
        const std::int32_t before = items.GetLiveCount();
        pants.Update();
        if (items.GetLiveCount() > before) {
            throwsAt.push_back(frame);
        }
    }
    // The timer has to fall below zero, not just reach it: 36 steps bring it to 0 and the 37th to
    // -1. Throws therefore come 37 frames apart, starting at frame 0.
    EXPECT_EQ(throwsAt, (std::vector<int>{0, 37, 74}));
    for (std::int32_t i = 0; i < CItemCtrl::kItemCount; ++i) {
        const CItem& item = items.GetItem(i);
        if (!item.IsActive()) {
            continue;
        }
        EXPECT_EQ(item.GetKind(), kItemValue);
        Vector4 at;
        item.GetPos(&at);
        // Points stand 10 apart on the x axis and reach 3, less than half the gap, so rounding x
        // to the nearest ten finds the thrower.
        const float nearest = std::round(at.x / 10.0f) * 10.0f;
        EXPECT_LE(std::hypot(at.x - nearest, at.z), 3.0f + 1e-4f) << "thrown within its point's reach";
    }
    items.Exit();
}

// A tower is marked while the local player of its team stands within 4 units; a sixth is refused.
TEST_F(FieldObjects, aTowerIsMarkedWhileTheLocalPlayerOfItsTeamStandsNearIt) {
    CGimmickCtrl::RebirthTower& towers = m_gimmick->GetTowerStrategy();
    CBreakableObject& ours = Place(kSign);
    CBreakableObject& theirs = Place(kSign);
    ours.SetTeam(0);
    theirs.SetTeam(1);
    ASSERT_TRUE(towers.AddTower(&ours));
    ASSERT_TRUE(towers.AddTower(&theirs));
    // Two towers and these three make five, the limit. Adding the same object again is accepted
    // and takes a place of its own.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(towers.AddTower(&ours));
    }
    EXPECT_FALSE(towers.AddTower(&ours));
    EXPECT_TRUE(Logged("Over scaffold number."));

    // A static local can be used in the lambda below without a capture, which leaves the lambda
    // convertible to a plain function pointer.
    static CActPlayable* local = nullptr;
    CActPlayable player;
    player.SetTeam(0);
    local = &player;
    SetPlayerSource([](std::int32_t index) { return index == 0 ? local : nullptr; });
    // Both towers stand at the origin, so the distance is the player's x. The last case comes back
    // to 0 to show that a mark can return after it was lost.
    const struct {
        float distance;
        std::int32_t ours;
    } cases[] = {{3.9f, 1}, {4.1f, 0}, {0.0f, 1}};
    for (const auto& c : cases) {
        player.SetPos(Vector4{c.distance, 0.0f, 0.0f, 1.0f});
        towers.Update();
        EXPECT_EQ(towers.GetState(0), c.ours) << c.distance;
        EXPECT_EQ(towers.GetState(1), 0) << "another team's tower stays unmarked at " << c.distance;
    }
    // The source would otherwise go on handing out a player that ends with this test.
    SetPlayerSource(nullptr);
}

// Through a queued cut-in's first steps the objects are neither shown nor counted again, while the
// strategies go on; once nothing shows they are.
TEST_F(FieldObjects, aShowingCutinHoldsTheObjectsButNotTheStrategies) {
    ScreenFade::Init();
    CutinField cutins;
    cutins.Init();
    CActCharacter caster;
    caster.ResetData();
    caster.SetActive(1);
    CBreakableObject& barrel = Place(kBarrel);
    CGimmickCtrl::ReplaceObjects& replace = m_gimmick->GetReplaceStrategy();
    const std::int32_t gone = m_gimmick->AppearObj(At(kBox));
    ASSERT_TRUE(replace.Add(At(kBox), gone));
    m_gimmick->SetStrategy(1, &replace);
    // The box ends before the update under test, so that one Update has both a count it must leave
    // alone and a timer it must start.
    m_gimmick->Objects().GetObject(gone)->Deactivate();
    // The barrel is hidden by hand, so being drawable after an Update can only mean that the
    // controller showed it.
    barrel.SetVisible(false);
    cutins.StartCutin(7, &caster, nullptr, 0, nullptr, false, false, false, 0);
    ASSERT_TRUE(cutins.HoldsFieldObjects());
    m_gimmick->Update();
    EXPECT_FALSE(barrel.IsDrawable()) << "held";
    EXPECT_EQ(m_gimmick->Objects().GetActiveCount(), 2) << "the ended box is not counted off yet";
    EXPECT_FLOAT_EQ(replace.GetTimer(0), 0.001f) << "the strategy ran";
    // With the cut-in gone, the next Update catches up: the barrel is shown and the ended box is
    // counted off, 2 - 1 = 1.
    cutins.Exit();
    m_gimmick->Update();
    EXPECT_TRUE(barrel.IsDrawable());
    EXPECT_EQ(m_gimmick->Objects().GetActiveCount(), 1);
    ScreenFade::Exit();
}

// A moving object's box goes with it (the field control moves it under its whole lock).
TEST(ObjectBoxes, aMovedObjectsBoxFollowsItInTheRoom) {
    CVirtualField room;
    room.ResetData();
    VirtualObstacle box{};
    box.height = 2.0f;
    box.width = 2.0f;
    box.depth = 2.0f;
    const std::int32_t index = room.AddTouchObject(box);
    ASSERT_GE(index, 0);
    TouchHit hit;
    // The lines run at y = 0.5, which lies inside a box 2 high whether its origin is at the base
    // or in the middle.
    auto p = [](float x, float z) { return Vector4{x, 0.5f, z, 1.0f}; };
    EXPECT_TRUE(room.CheckLine(p(-5.0f, 0.0f), p(5.0f, 0.0f), &hit));
    // The move takes the box off the line z = 0 and onto z = 10. Testing both lines tells a moved
    // box from a deleted or doubled one.
    room.MoveTouchObject(index, Vector4{10.0f, 0.0f, 10.0f, 1.0f});
    EXPECT_FALSE(room.CheckLine(p(-5.0f, 0.0f), p(5.0f, 0.0f), &hit)) << "the box left";
    EXPECT_TRUE(room.CheckLine(p(5.0f, 10.0f), p(15.0f, 10.0f), &hit)) << "the box is at its new place";
    room.Exit();
}

} // namespace
