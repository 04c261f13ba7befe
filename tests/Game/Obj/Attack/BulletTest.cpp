// Bullets and ninja bombs on the sample stage's floor and walls, driven a frame at a time as the
// registry would (update, move, sync) with the pools' own updates around it.
#include "Game/Obj/Attack/BulletCtrl.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Random.h"
#include "tools/datakit/EffectDataWriter.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

namespace {

// Builds a position, with w = 1. The directions written out as braces in the tests carry w = 0
// instead.
Vector4 P(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

// InitBulletParam runs first so that each test starts from the same defaults and sets only the
// fields it is about. Assigning before it would risk the values being overwritten.
BulletShotParam Shot(const Vector4& pos, const Vector4& dir, float speed) {
    BulletShotParam s;
    InitBulletParam(&s);
    s.m_pos = pos;
    s.m_dir = dir;
    s.m_speed = speed;
    s.m_damage = 10.0f;
    s.m_stagger = 10.0f;
    return s;
}

// A target that keeps what reached it.
class Target : public CActCast {
public:
    // The team is the opposite of m_caster's team 0, so the caster's bullets treat this cast as a
    // foe. The type matches the friendly cast in the contact test, which leaves the team as the
    // only difference between the two.
    Target() {
        CreateCast(CastCreate{}, nullptr, 0);
        m_iObjType = OBJ_TYPE_CHARA2;
        SetTeam(1);
    }
    std::vector<AtkHitParam> taken;
    // The object type is checked before the static_cast, because other casts can arrive here too.
    // The block is copied before the base class handles the hit, so the record holds what arrived,
    // whatever the base does with it.
    void Damage(CActCast* other) override {
        if (other != nullptr && other->m_iObjType == OBJ_TYPE_ATKHIT) {
            taken.push_back(static_cast<CAtkHitObj*>(other)->GetParam());
        }
        CActCast::Damage(other);
    }
};

class Bullets : public testing::Test {
protected:
    // The services come up from the bottom: memory tracking and heap, then field and effects, then
    // the hit pool, and last the bullet pool that uses them. The destructor takes them down in the
    // reverse order. The fixed random seed gives each test the same starting point.
    Bullets() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
        Vyxlib::SeedStageRand(11);
        // The stage blocks are kept in members declared before m_touch, so the memory passed to
        // Setup stays valid for as long as m_touch exists.
        m_floor = sampledata::StageFloorBlock();
        m_wall = sampledata::StageWallBlock();
        // A constructor cannot use a fatal gtest assertion, so the result is stored here and a
        // test asserts it.
        m_ready = m_touch.Setup(m_floor.data(), m_floor.size(), m_wall.data(), m_wall.size());
        m_field.Init(&m_touch);
        m_effects.Init();
        // Both pools start without a registry. Nothing runs their objects on its own, so a test
        // drives them through Frame() or calls the cast steps directly.
        m_hits.Init(nullptr);
        m_pool.Init(nullptr);
        m_caster.m_iObjType = OBJ_TYPE_PLAYER;
        m_caster.SetTeam(0);
    }
    ~Bullets() override {
        m_pool.Exit();
        m_hits.Exit();
        m_effects.Exit();
        m_field.Exit();
        m_touch.Release();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }
    // Visits the active bullets first, then the active bombs, each in slot order. The callback in
    // Frame() takes a CBullet&, which a bomb also is, so one function serves both pools.
    template <class F> void ForLive(F f) {
        for (std::int32_t i = 0; i < CBulletCtrl::kBulletNum; ++i) {
            if (m_pool.GetBullet(i)->IsActive()) {
                f(*m_pool.GetBullet(i));
            }
        }
        for (std::int32_t i = 0; i < CBulletCtrl::kBombNum; ++i) {
            if (m_pool.GetBomb(i)->IsActive()) {
                f(*m_pool.GetBomb(i));
            }
        }
    }
    // One frame in the scene's order: the pools, then each cast's update and move, the hits' countdown,
    // then the sync walk.
    void Frame(float dt = 1.0f) {
        m_pool.Update();
        m_hits.Update();
        // The casts are listed before the first of them runs. A sub-shot or blast hit made during
        // this frame is therefore not updated, moved or synced by these loops until the next call,
        // and the frame counts in the tests depend on that.
        std::vector<CActCast*> live;
        ForLive([&](CBullet& b) { live.push_back(&b); });
        for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
            if (m_hits.GetObj(i)->IsActive()) {
                live.push_back(m_hits.GetObj(i));
            }
        }
        // Three separate passes: every listed cast finishes its update before one moves, and every
        // move is done before the sync starts. Merging the loops would let a later cast see an
        // earlier one already moved.
        for (CActCast* c : live) {
            c->Update(0, dt, nullptr);
        }
        for (CActCast* c : live) {
            c->UpdateMove();
        }
        for (CActCast* c : live) {
            c->Sync();
        }
        // Ended hits keep their slot until this walk. Without it a removed hit would stay active
        // and its slot could not be handed out again.
        m_hits.Sync();
    }
    // Returns the active bullet in the lowest slot, or null when there is none. After a second
    // shot it still gives the first one, which is why tests fetch the second through GetBullet(1).
    CBullet* First() {
        for (std::int32_t i = 0; i < CBulletCtrl::kBulletNum; ++i) {
            if (m_pool.GetBullet(i)->IsActive()) {
                return m_pool.GetBullet(i);
            }
        }
        return nullptr;
    }

    std::vector<std::uint8_t> m_floor;
    std::vector<std::uint8_t> m_wall;
    CFieldTouch m_touch;
    CFieldCtrl m_field;
    CEffectCtrl m_effects;
    CAtkHitCtrl m_hits;
    CBulletCtrl m_pool;
    CActCast m_caster;
    bool m_ready = false;
};

// With code 65536 the frames come from the stagger. The cases fit stagger / 15 with a ceiling of
// 15: 60 gives 4, while 300 and 600 (20 and 40 before the ceiling) both give 15. The larger codes
// here give fixed frame counts, and an ordinary number such as 7.5 passes through unchanged
// whatever the stagger is.
TEST(BulletHitStop, codesResolveToFrames) {
    struct Case {
        float code, stagger, frames;
    } const cases[] = {{65536.0f, 300.0f, 15.0f}, {65536.0f, 60.0f, 4.0f},  {65536.0f, 600.0f, 15.0f},
                       {65537.0f, 0.0f, 1.0f},    {65539.0f, 0.0f, 4.0f},   {65541.0f, 0.0f, 14.0f},
                       {0.0f, 100.0f, 0.0f},      {7.5f, 100.0f, 7.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ResolveHitStopCode(c.code, c.stagger), c.frames) << c.code << " " << c.stagger;
    }
}

TEST_F(Bullets, aCallFiresOnlyIntoFreeBulletsAndCountsThem) {
    ASSERT_TRUE(m_ready);
    BulletShotParam s = Shot(P(0, 1, 0), {0, 0, 1, 0}, 0.1f);
    s.m_count = CBulletCtrl::kBulletNum - 3;
    s.m_hitCount = 0;
    m_pool.Shoot(s, &m_caster, nullptr);
    ASSERT_EQ(m_pool.GetBulletCount(), CBulletCtrl::kBulletNum - 3);
    // Three bullets are still free, so a call for ten fires three and drops the other seven. The
    // count stops at kBulletNum instead of growing by the number asked for.
    s.m_count = 10;
    m_pool.Shoot(s, &m_caster, nullptr);
    EXPECT_EQ(m_pool.GetBulletCount(), CBulletCtrl::kBulletNum);
    m_pool.Update();
    EXPECT_EQ(m_pool.GetBulletCount(), CBulletCtrl::kBulletNum);
}

TEST_F(Bullets, aBigVolleySlowsEachLaterBullet) {
    // Eight bullets are enough for the slowdown, seven are not. The comparison starts from the
    // requested speed of 1, so even the first bullet of the volley has to be slower than asked.
    // Shoot writes the reduced speed back, so a caller that reuses its block for another volley
    // starts from the lower value.
    BulletShotParam s = Shot(P(0, 1, 0), {0, 0, 1, 0}, 1.0f);
    s.m_count = 8;
    m_pool.Shoot(s, &m_caster, nullptr);
    EXPECT_LT(s.m_speed, 1.0f) << "the caller's block changes";
    float last = 1.0f;
    for (std::int32_t i = 0; i < 8; ++i) {
        const float speed = m_pool.GetBullet(i)->GetSpeed();
        EXPECT_LT(speed, last) << i;
        last = speed;
    }
    BulletShotParam few = Shot(P(0, 1, 0), {0, 0, 1, 0}, 1.0f);
    few.m_count = 7;
    m_pool.Shoot(few, &m_caster, nullptr);
    EXPECT_FLOAT_EQ(few.m_speed, 1.0f);
}

TEST_F(Bullets, aTravellingHitFollowsAndOutlivesItsBulletByOneFrameAtMost) {
    BulletShotParam s = Shot(P(0, 1, 0), {0, 0, 1, 0}, 0.5f);
    m_pool.Shoot(s, &m_caster, nullptr);
    CBullet* b = First();
    ASSERT_NE(b, nullptr);
    CAtkHitObj* hit = m_hits.Resolve(b->GetHit());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetParam().m_shape.kind, HIT_SHAPE_CAPSULE);
    EXPECT_FLOAT_EQ(hit->GetParam().m_life, 30.0f);
    for (int f = 0; f < 4; ++f) {
        Frame();
    }
    // Four frames at speed 0.5 put the bullet at z = 2, and its hit has to be moved along to the
    // same place.
    EXPECT_NEAR(hit->m_vPos.z, b->m_vPos.z, 1e-5f);
    EXPECT_NEAR(b->m_vPos.z, 2.0f, 1e-4f);
    // Copied while the bullet is alive, so the checks below do not depend on what a dead bullet
    // still holds.
    const AtkHitHandle handle = b->GetHit();
    b->SetDead();
    // A hit ends at the pool update that finds its life below zero. One cut to 0 in this frame
    // passes the next frame's update, runs down below zero there, and is ended by the update of
    // the frame after that.
    Frame();
    EXPECT_FALSE(b->IsActive());
    EXPECT_LE(m_hits.GetObj(handle.index)->GetLife(), 0.0f);
    Frame();
    EXPECT_NE(m_hits.Resolve(handle), nullptr) << "in one more frame's hit tests";
    Frame();
    EXPECT_EQ(m_hits.Resolve(handle), nullptr);
}

// The bullet's hit ended early and its object went to another attacker: the bullet's end leaves the
// newcomer's hit alone.
TEST_F(Bullets, aBulletNeverCutsAHitThatWentToAnotherAttacker) {
    BulletShotParam s = Shot(P(0, 1, 0), {0, 0, 1, 0}, 0.1f);
    m_pool.Shoot(s, &m_caster, nullptr);
    CBullet* b = First();
    const AtkHitHandle own = b->GetHit();
    ASSERT_TRUE(own.IsValid());
    // Removing by index ends the hit behind the bullet's back, so the bullet still holds the old
    // handle. Update ends the hit and Sync frees the slot; both are needed before Create can
    // return the same index.
    m_hits.Remove(own.index);
    m_hits.Update();
    m_hits.Sync();
    AtkHitParam other;
    InitAtkHitParam(&other);
    other.m_life = 50.0f;
    other.m_shape.kind = HIT_SHAPE_SPHERE;
    other.m_shape.d[0] = 1.0f;
    ASSERT_EQ(m_hits.Create(other), own.index);
    // The bullet's last steps are called directly instead of through Frame(), which would also
    // count down the newcomer's life and spoil the exact check against 50.
    b->SetDead();
    b->UpdateMove();
    b->Sync();
    EXPECT_FALSE(b->IsActive());
    EXPECT_FLOAT_EQ(m_hits.GetLifeTime(own.index), 50.0f);
    EXPECT_FLOAT_EQ(m_hits.GetObj(own.index)->m_vPos.z, 0.0f) << "not moved to the bullet";
}

// The characters' blocks through the seam: the shot flies with its record's fields and its impact
// words become the blast; a volley's follow-ups become the first shot's sub-shots.
TEST_F(Bullets, theCharactersShotBlocksFlyThroughTheSeam) {
    ASSERT_EQ(GetBulletSink(), &m_pool);
    BulletParam shot;
    shot.m_pos = P(0, 1, 0);
    shot.m_dir = {0, 0, 1, 0};
    shot.m_speed = 0.4f;
    shot.m_life = 20;
    shot.m_damage = 12.0f;
    shot.m_baseDamage = 6.0f;
    shot.m_bShotA = 1; // ends on the field
    shot.m_bShotB = 1; // ends on a cast
    shot.m_bHasImpact = 1;
    shot.m_reactClass = 13;
    BulletImpactParam impact;
    // The impact words are raw 32-bit values. Float fields must be stored by their bit pattern,
    // while the counts and indices in words 5, 8 and 18 are stored as plain integers.
    const auto word = [](float v) { return std::bit_cast<std::uint32_t>(v); };
    impact.m_word[2] = word(4.0f);   // lifetime
    impact.m_word[3] = word(30.0f);  // damage
    impact.m_word[5] = 2;            // hit count
    impact.m_word[8] = 3;            // reaction
    impact.m_word[18] = 1;           // status index
    impact.m_word[19] = word(65536.0f);
    impact.m_word[4] = word(90.0f);  // stagger: the code gives 6 frames
    impact.m_word[20] = word(1.5f);  // radius
    impact.m_flag[0] = 1;
    GetBulletSink()->Shoot(shot, &m_caster, &impact);
    CBullet* b = First();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->GetSpeed(), 0.4f);
    EXPECT_FLOAT_EQ(b->GetLifeLeft(), 20.0f);
    EXPECT_EQ(b->GetKind(), 0);
    const BulletBlastParam& blast = b->GetBlast();
    EXPECT_FLOAT_EQ(blast.m_life, 4.0f);
    EXPECT_FLOAT_EQ(blast.m_damage, 30.0f);
    EXPECT_EQ(blast.m_hitCount, 2);
    EXPECT_EQ(blast.m_reaction, 3);
    EXPECT_EQ(blast.m_statusIndex, 1);
    EXPECT_FLOAT_EQ(blast.m_hitStop, 6.0f);
    EXPECT_FLOAT_EQ(blast.m_radius, 1.5f);
    EXPECT_EQ(blast.m_bFullArmour, 1);
    const CAtkHitObj* hit = m_hits.Resolve(b->GetHit());
    ASSERT_NE(hit, nullptr);
    EXPECT_FLOAT_EQ(hit->GetParam().m_damage, 12.0f);
    EXPECT_FLOAT_EQ(hit->GetParam().m_baseDamage, 6.0f);
    EXPECT_EQ(hit->GetParam().m_reactClass, 13);
    BulletParam volley[3] = {shot, shot, shot};
    GetBulletSink()->ShootAt(volley, 3, &m_caster, nullptr);
    EXPECT_EQ(m_pool.GetBulletCount(), 2) << "one bullet, its two follow-ups wait as sub-shots";
    EXPECT_EQ(m_pool.CountUsedSubShots(), 2);
}

TEST_F(Bullets, aBounceBulletReflectsOffAWallAndFliesOn) {
    // From x = 17 at 0.5 a frame, the wall at x = 20 is about six frames away, so most of the
    // twenty frames are left for the flight back. A life of 40 keeps the bullet from simply
    // running out first. Clearing m_bEndsOnField is what gives kind 2 here; the shot in the seam
    // test that ends on the field has kind 0.
    BulletShotParam s = Shot(P(17, 1, 0), {1, 0, 0, 0}, 0.5f);
    s.m_bEndsOnField = 0;
    s.m_life = 40.0f;
    m_pool.Shoot(s, &m_caster, nullptr);
    CBullet* b = First();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetKind(), 2);
    for (int f = 0; f < 20; ++f) {
        Frame();
    }
    EXPECT_TRUE(b->IsActive());
    EXPECT_LT(b->GetVelocityVec().x, 0.0f) << "reflected";
    EXPECT_LT(b->m_vPos.x, 20.0f);
}

TEST_F(Bullets, explosionsHappenWhereTheBulletEnds) {
    BulletBlastParam blast;
    blast.m_radius = 2.0f;
    blast.m_damage = 30.0f;
    blast.m_life = 5.0f;
    blast.m_bAlignToSurface = 1;
    // Into the wall at x = 20: the blast turns to the wall's normal.
    BulletShotParam s = Shot(P(17, 1, 0), {1, 0, 0, 0}, 0.5f);
    s.m_bExplodes = 1;
    m_pool.Shoot(s, &m_caster, &blast);
    CBullet* wall = First();
    // Its life ends in the air: the blast is where it is.
    BulletShotParam air = Shot(P(0, 2, 0), {0, 0, 1, 0}, 0.1f);
    air.m_bExplodes = 1;
    air.m_life = 3.0f;
    m_pool.Shoot(air, &m_caster, &blast);
    // The first shot still holds slot 0, so the second one is in slot 1.
    CBullet* mid = m_pool.GetBullet(1);
    // The air shot explodes in the third frame and the wall shot a few frames later. The loop
    // stops as soon as both have, so that the air blast, with its life of 5, can still be resolved
    // below. Twelve frames is only an upper bound.
    for (int f = 0; f < 12 && !(wall->IsExploded() && mid->IsExploded()); ++f) {
        Frame();
    }
    ASSERT_TRUE(wall->IsExploded());
    ASSERT_TRUE(mid->IsExploded());
    // The wall faces along x, a quarter turn from the z axis, and abs accepts either sign of it.
    EXPECT_NEAR(std::abs(wall->m_vRot.y), kPi * 0.5f, 0.01f) << "turned to the wall";
    EXPECT_FLOAT_EQ(mid->m_vRot.y, 0.0f);
    // A life of 3 gives two moves of 0.1; in the third frame the bullet ends before it moves,
    // which leaves z at 0.2.
    EXPECT_NEAR(mid->m_vPos.z, 0.2f, 1e-4f) << "the life ends before the frame's move";
    EXPECT_TRUE(mid->IsMissed());
    CAtkHitObj* hit = m_hits.Resolve(mid->GetHit());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetParam().m_shape.kind, HIT_SHAPE_SPHERE);
    EXPECT_FLOAT_EQ(hit->GetParam().m_shape.d[0], 2.0f);
    EXPECT_FLOAT_EQ(hit->GetParam().m_damage, 30.0f);
}

TEST_F(Bullets, subShotsFireAsTheBulletEndsAndTheirRecordsComeBack) {
    BulletSubShot records[3];
    for (int i = 0; i < 3; ++i) {
        records[i].shot = Shot(P(0, 0, 0), {static_cast<float>(i - 1), 0, 1, 0}, 0.2f);
        records[i].shot.m_life = 2.0f;
    }
    BulletShotParam s = Shot(P(0, 1, 0), {0, 0, 1, 0}, 0.2f);
    s.m_life = 2.0f;
    m_pool.ShootAt(s, &m_caster, nullptr, records, 3);
    EXPECT_EQ(m_pool.CountUsedSubShots(), 3);
    // With a life of 2 the bullet ends in the second frame and fires its three sub-shots there.
    // They are not in that frame's list, so their own life of 2 is still untouched.
    Frame();
    Frame();
    EXPECT_FALSE(m_pool.GetBullet(0)->IsActive());
    EXPECT_EQ(m_pool.CountUsedSubShots(), 0) << "given back as the bullet went inactive";
    // The ended bullet is already inactive but still counted: one plus three sub-shots. The pool
    // counts it out in its next Update, which brings the number to 3.
    EXPECT_EQ(m_pool.GetBulletCount(), 4);
    m_pool.Update();
    EXPECT_EQ(m_pool.GetBulletCount(), 3);
}

TEST_F(Bullets, contactWithAFoeEndsTheBulletButNotWithAFriend) {
    Target foe;
    CActCast friendCast;
    friendCast.m_iObjType = OBJ_TYPE_CHARA2;
    friendCast.SetTeam(0);
    BulletShotParam s = Shot(P(0, 1, 0), {0, 0, 1, 0}, 0.2f);
    m_pool.Shoot(s, &m_caster, nullptr);
    CBullet* b = First();
    // The friend comes first, because once the foe has marked the bullet dead, a contact with the
    // friend could no longer show anything.
    b->Damage(&friendCast);
    EXPECT_FALSE(b->IsDead());
    b->Damage(&foe);
    EXPECT_TRUE(b->IsDead());
}

// Homing picks from the registry's previous frame; of two candidates with one score the later wins,
// and with none in reach the bullet flies straight.
TEST_F(Bullets, homingTakesTheLaterOfEqualScores) {
    CActCastThreadCtrl registry;
    registry.Init();
    Target a;
    Target b;
    // The two targets mirror each other across the bullet's path, so distance and angle are equal
    // and only the order of registration can decide. The full registry round below, with a time
    // step of 0, makes them the previous frame's casts without advancing them.
    a.SetPos(P(-1, 1, 5));
    b.SetPos(P(1, 1, 5));
    registry.RegistCast(&a);
    registry.RegistCast(&b);
    registry.Update(0.0f, nullptr);
    registry.HitAsideMove();
    registry.MainSync();
    registry.ResetRegist();
    BulletShotParam s = Shot(P(0, 1, 0), {0, 0, 1, 0}, 0.5f);
    s.m_homingCone = 1.0f;
    s.m_hitCount = 0;
    m_pool.Shoot(s, &m_caster, nullptr);
    CBullet* bullet = First();
    bullet->Update(0, 1.0f, nullptr);
    EXPECT_EQ(bullet->GetTarget(), &b);
    // Fired the other way, the bullet has both targets behind it and outside its cone.
    BulletShotParam away = Shot(P(0, 1, 0), {0, 0, -1, 0}, 0.5f);
    away.m_homingCone = 1.0f;
    away.m_hitCount = 0;
    m_pool.Shoot(away, &m_caster, nullptr);
    CBullet* straight = m_pool.GetBullet(1);
    straight->Update(0, 1.0f, nullptr);
    EXPECT_EQ(straight->GetTarget(), nullptr);
    EXPECT_FLOAT_EQ(straight->GetVelocityVec().z, -0.5f);
    // The first bullet still points at b, a local of this test. The bullets are ended here, before
    // the targets and the registry go.
    m_pool.KillAll();
    Frame();
    registry.Exit();
}

} // namespace

namespace {

// Counts calls of the item-drop hook. It lives outside the fixture because the hook's lambda
// captures nothing; the Bombs constructor resets it for each test.
int g_dropped = 0;

// A thrower whose held item any test can set (the character refuses kinds below 9 itself).
class Thrower : public CActCharacter {
public:
    // Vitality starts at half of the maximum, so a heal shows as a rise that the limit does not
    // cut off.
    Thrower() {
        m_iObjType = OBJ_TYPE_PLAYER;
        SetTeam(0);
        SetPos(P(0, 0, 0));
        SetMaxVitality(100.0f);
        SetVitality(50.0f);
    }
    void Hold(std::int32_t kind) { m_hitReactId = kind; }
    std::int32_t GetLevel() const override { return level; }
    // Records the request and reports success, so the throw goes on as if a scapegoat had
    // appeared.
    bool TrySummonScapegoat(std::int32_t zako, std::int32_t) override {
        summoned.push_back(zako);
        return true;
    }
    void OwnTherapy() override { ++ownTherapies; }
    // No action table here: the action is only recorded.
    void SetAction(std::int32_t kind, std::int32_t number) override {
        m_actKind = kind;
        m_actNo = number;
    }
    float GetScapegoatWait() const { return m_warpTime; }
    std::int32_t level = 0;
    std::vector<std::int32_t> summoned;
    int ownTherapies = 0;
};

class Bombs : public Bullets {
protected:
    Bombs() {
        // The hooks and sMsnWrk outlive the fixture, so the destructor puts both back to their
        // defaults. A specialFlag left at 1 would send a later test's therapy bomb down the other
        // path.
        ShinobiDamaHooks hooks;
        hooks.dropItems = [](const Vector4&) { ++g_dropped; };
        SetShinobiDamaHooks(hooks);
        g_dropped = 0;
        m_thrower.CreateCast(CastCreate{}, nullptr, 0);
    }
    ~Bombs() override {
        SetShinobiDamaHooks(ShinobiDamaHooks{});
        sMsnWrk = MissionWork{};
    }
    // Returns the active bomb of this kind in the lowest slot. With several of one kind in flight,
    // that may be an earlier throw rather than the latest.
    CShinobiDama* Find(std::int32_t kind) {
        for (std::int32_t i = 0; i < CBulletCtrl::kBombNum; ++i) {
            if (m_pool.GetBomb(i)->IsActive() && m_pool.GetBomb(i)->GetItemKind() == kind) {
                return m_pool.GetBomb(i);
            }
        }
        return nullptr;
    }
    CShinobiDama* Throw(std::int32_t kind) {
        // ThrowShinobiDama is given no item number and takes it from what the thrower holds, so
        // the kind must be set before the call.
        m_thrower.Hold(kind);
        BulletShotParam s;
        InitThrowBulletParam(&s);
        m_pool.ThrowShinobiDama(s, &m_thrower);
        return Find(kind);
    }
    Thrower m_thrower;
};

TEST_F(Bombs, aFireBombThatTouchesAFoeExplodesAtOnceAndIsGoneThatFrame) {
    CShinobiDama* bomb = Throw(9);
    ASSERT_NE(bomb, nullptr);
    Target foe;
    // Contact and sync are called directly, without a Frame(), which shows that the explosion
    // happens in the contact itself and does not wait for an update. The bomb is inactive
    // afterwards, so its hit has to be found by searching the hit pool.
    bomb->Damage(&foe);
    bomb->Sync();
    EXPECT_FALSE(bomb->IsActive());
    const CAtkHitObj* blast = nullptr;
    for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
        if (m_hits.GetObj(i)->IsActive()) {
            blast = m_hits.GetObj(i);
        }
    }
    ASSERT_NE(blast, nullptr) << "the explosion's hit lives on";
    const AtkHitParam& a = blast->GetParam();
    EXPECT_EQ(a.m_shape.kind, HIT_SHAPE_SPHERE);
    EXPECT_FLOAT_EQ(a.m_shape.d[0], 5.0f);
    EXPECT_FLOAT_EQ(a.m_damage, 128.0f);
    EXPECT_FLOAT_EQ(a.m_attr[0], 100.0f);
    EXPECT_FLOAT_EQ(a.m_guardDamage, 99999.0f);
    EXPECT_EQ(a.m_reaction, 2);
    EXPECT_STREQ(a.m_seName, "");
}

TEST_F(Bombs, eachBombKindCarriesItsReactionAndStatus) {
    struct Case {
        std::int32_t kind, reaction, status;
        const char* sound;
    } const cases[] = {{9, 2, 0, "act_sinobidama_fire"},
                       {10, -1, 1, "act_sinobidama_palsy"},
                       {11, 2, 2, "act_sinobidama_ice"},
                       {12, 2, 3, "act_sinobidama_poison"},
                       {13, 2, 4, ""}};
    // The status index runs with the kind, 9 to 13 giving 0 to 4, and kind 10 alone has reaction
    // -1. Each bomb is ended at the bottom of the loop, so one kind does not stay in the pool
    // while the next is tested.
    for (const Case& c : cases) {
        CShinobiDama* bomb = Throw(c.kind);
        ASSERT_NE(bomb, nullptr) << c.kind;
        EXPECT_EQ(bomb->GetBlast().m_reaction, c.reaction) << c.kind;
        EXPECT_EQ(bomb->GetBlast().m_statusIndex, c.status) << c.kind;
        EXPECT_STREQ(bomb->GetBlast().m_seName, c.sound) << c.kind;
        EXPECT_GT(bomb->GetVelocityVec().y, 0.0f) << "thrown in an arc";
        bomb->SetDead();
        bomb->Sync();
    }
}

TEST_F(Bombs, aThrownBombFallsAndExplodesOnTheFloor) {
    m_thrower.SetPos(P(0, 1, 0));
    CShinobiDama* bomb = Throw(9);
    ASSERT_NE(bomb, nullptr);
    int frames = 0;
    // The limit of 200 only keeps a bomb that misses the floor from looping for ever. The loop
    // stops in the frame the bomb goes, while the hit of its explosion is still counted.
    while (bomb->IsActive() && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(bomb->IsActive());
    EXPECT_LT(frames, 200);
    EXPECT_GT(m_hits.GetLiveCount(), 0);
}

TEST_F(Bombs, therapyHealsAtTheThrow) {
    CShinobiDama* bomb = Throw(17);
    ASSERT_NE(bomb, nullptr);
    // The thrower starts at 50 and gains 20 as the bomb leaves the hand, before a single frame has
    // run.
    EXPECT_FLOAT_EQ(m_thrower.GetVitality(), 70.0f);
    EXPECT_EQ(g_dropped, 1);
    EXPECT_LT(bomb->GetVelocityVec().y, 0.0f) << "it drops";
}

TEST_F(Bombs, caltropsScatterFiveBulletsThatHurtByLevel) {
    m_thrower.level = 10;
    m_thrower.SetPos(P(0, 1, 0));
    CShinobiDama* bomb = Throw(21);
    ASSERT_NE(bomb, nullptr);
    // Called directly, so the test does not have to wait for the bomb to land. Each caltrop
    // carries its level-based damage in its blast, 7 at level 10, and has no hit while it travels.
    bomb->ScatterCaltrops();
    EXPECT_EQ(m_pool.GetBulletCount(), 5);
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(m_pool.GetBullet(i)->GetBlast().m_damage, 7.0f) << i;
        EXPECT_FALSE(m_pool.GetBullet(i)->GetHit().IsValid()) << "no travelling hit";
    }
}

TEST_F(Bombs, theThirtyFirstThrowAndAHeldNonNinjaItemDoNothing) {
    for (std::int32_t i = 0; i < CBulletCtrl::kBombNum; ++i) {
        ASSERT_NE(Throw(9), nullptr) << i;
    }
    // Throw() is also satisfied by an earlier bomb of the same kind, so it is this count that
    // shows every throw took a slot of its own.
    EXPECT_EQ(m_pool.GetBombCount(), CBulletCtrl::kBombNum);
    m_thrower.Hold(9);
    BulletShotParam s;
    InitThrowBulletParam(&s);
    m_pool.ThrowShinobiDama(s, &m_thrower);
    EXPECT_EQ(m_pool.GetBombCount(), CBulletCtrl::kBombNum);
    m_pool.Exit();
    m_pool.Init(nullptr);
    // The list includes the neighbours of numbers that other tests do throw: 8 lies just below 9,
    // and 20 and 22 lie on either side of 21.
    for (std::int32_t kind : {-1, 0, 8, 19, 20, 22}) {
        m_thrower.Hold(kind);
        m_pool.ThrowShinobiDama(s, &m_thrower);
        EXPECT_EQ(m_pool.GetBombCount(), 0) << kind;
    }
}

TEST_F(Bombs, theHeldItemIsThrownByItsUseAndLetGoOf) {
    struct Row {
        std::int32_t held;
        std::int32_t action; // kind of (0, n) after the use, -1 none
        bool used;
        bool thrown;
    } const rows[] = {{17, 0, true, true}, {21, 0, true, true}, {9, 4, true, false}, {-1, 0, false, false}};
    for (const Row& row : rows) {
        m_pool.Exit();
        m_pool.Init(nullptr);
        // Puts the thrower back to standing for each row. The row with item 9 leaves it in action
        // 4, where a further use is refused, and the next row would then fail for the wrong
        // reason.
        m_thrower.SetAction(kActStand, 0);
        m_thrower.Hold(row.held);
        EXPECT_EQ(m_thrower.CommandInteract(), row.used) << row.held;
        EXPECT_EQ(m_pool.GetBombCount(), row.thrown ? 1 : 0) << row.held;
        EXPECT_TRUE(m_thrower.IsAction(kActStand, row.action)) << row.held;
        // A bomb of 9..13 leaves the hand later in the throwing action, so it is still held.
        EXPECT_EQ(m_thrower.GetHitReactId(), row.held == 9 ? 9 : -1) << row.held;
    }
    m_thrower.SetAction(kActStand, 4);
    m_thrower.Hold(9);
    EXPECT_FALSE(m_thrower.CommandInteract()) << "already throwing";
    m_thrower.SetAction(kActScript, 0);
    m_thrower.Hold(17);
    EXPECT_FALSE(m_thrower.CommandInteract()) << "not during a cut-in";
}

TEST_F(Bombs, theBombsThatActOnTheirThrowerRunItsOwnActs) {
    ASSERT_NE(Throw(14), nullptr);
    EXPECT_TRUE(m_thrower.IsState(9)) << "the smoke cover";
    ASSERT_NE(Throw(15), nullptr);
    EXPECT_FLOAT_EQ(m_thrower.GetScapegoatWait(), 1.0f);
    ASSERT_NE(Throw(16), nullptr);
    EXPECT_EQ(m_thrower.summoned.size(), 1u) << "a scapegoat summon";
    // With the flag set, the same kind 17 calls OwnTherapy in place of the heal and the item drop.
    // The override only counts the call, so vitality stays at 50, where the plain therapy gives
    // 70.
    sMsnWrk.specialFlag = 1;
    ASSERT_NE(Throw(17), nullptr);
    EXPECT_EQ(m_thrower.ownTherapies, 1);
    EXPECT_EQ(g_dropped, 0) << "the own therapy instead of the items";
    EXPECT_FLOAT_EQ(m_thrower.GetVitality(), 50.0f);
}

// The flight effect is created with the shot, follows the bullet and winds down when the bullet dies.
TEST_F(Bullets, theFlightEffectIsCreatedWithTheShotAndStoppedWhenTheBulletDies) {
    datakit::EffectDataWriter writer;
    datakit::FxMotionDesc motion;
    // Equal limits fix the particle life at 1, which bounds how long the effect can last once it
    // has been stopped.
    motion.lifeMin = motion.lifeMax = 1.0f;
    writer.AddMotion(motion);
    writer.AddLook({});
    writer.AddEmitter({});
    datakit::FxEffectDesc effect;
    effect.id = datakit::EffectIdOf("bullet_flight");
    effect.placements.push_back({});
    writer.AddEffect(std::move(effect));
    const std::vector<std::uint8_t> block = writer.Build();
    m_effects.SetupBuffer(nullptr);
    ASSERT_EQ(m_effects.CreateEffectData(block.data(), block.size(), 1, nullptr, 0, -1, EffectFileParts{}), 0);
    BulletShotParam s = Shot(P(0, 1, 0), P(0, 0, 1), 0.1f);
    s.m_effect = datakit::EffectIdOf("bullet_flight");
    s.m_life = 3.0f;
    m_pool.Shoot(s, &m_caster, nullptr);
    CBullet* bullet = First();
    ASSERT_NE(bullet, nullptr);
    // Kept here because the bullet's own handle turns to -1 when it dies, and the effect must
    // still be followed after that.
    const EffectHandle h = bullet->GetEffectHandle();
    ASSERT_GT(h, 0);
    CEffect* flight = m_effects.GetEffect(h);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->GetOwner(), bullet);
    m_effects.Sync();
    // The shot has a life of 3, so ten frames leave room to spare. Frame() does not advance the
    // effects, so the winding down happens entirely in the loop below.
    for (int i = 0; i < 10 && bullet->GetEffectHandle() >= 0; ++i) {
        Frame();
    }
    EXPECT_EQ(bullet->GetEffectHandle(), -1) << "the dead bullet let its effect go";
    // Its emitter would emit for ever: stopped, it ends once its last particle is gone.
    int syncs = 0;
    for (; syncs < 200 && m_effects.GetEffect(h) != nullptr; ++syncs) {
        m_effects.Update(1.0f);
        m_effects.Sync();
    }
    EXPECT_LT(syncs, 200);
}

} // namespace
