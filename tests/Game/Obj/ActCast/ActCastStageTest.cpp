// Action casts on the sample stage through the real frame loop: a stage stand-in on the update worker
// registers twelve casts and an attack-hit object with the cast registry, which updates them on its
// workers, runs the pair step with its hits one pair at a time and moves them in batches of forty; the
// sync walk syncs every cast through the registry.
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/HitStopCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/FrameWorker.h"
#include "tests/support/StageFrames.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Vyxlib::CTask;

Vector4 P(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

// Walks along x (or z) until it has gone far enough or has left the ground.
class WalkerCast : public CActCast {
public:
    WalkerCast() { ResetData(); }
    ~WalkerCast() override { Exit(); }
    void UpdateLogic() override {
        if (std::this_thread::get_id() == mainThread) {
            ++mainThreadUpdates;
        }
        if (GetGroundState() != kGroundStand) {
            walking = false;
        }
        Vector4 p;
        GetPos(&p);
        if (walking && (walk.x * (p.x - stopAt.x) >= 0.0f && walk.z * (p.z - stopAt.z) >= 0.0f)) {
            walking = false;
        }
        SetVelocity(0, walking ? walk : Vector4{});
    }
    void Sync() override {
        CActCast::Sync();
        Vector4 p;
        GetPos(&p);
        lowest = std::min(lowest, p.y);
        ++syncs;
    }

    Vector4 walk;
    Vector4 stopAt; // walking ends once the position passes it along the walk
    bool walking = true;
    float lowest = 0.0f;
    int syncs = 0;
    std::thread::id mainThread;
    std::atomic<int> mainThreadUpdates{0};
};

constexpr int kCasts = 12;

class CastStage : public CTask {
public:
    // Made on the main thread, which runs the sync walk; Init and Update run on the update worker.
    CastStage() : m_mainThread(std::this_thread::get_id()) { m_sync = 1; }
    ~CastStage() override {
        m_stage.Exit();
    }

    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        struct Placement {
            Vector4 at, walk, stopAt;
            std::int32_t type, team;
        };
        const Placement placements[kCasts] = {
            {P(0, 0, 0), {}, {}, OBJ_TYPE_PLAYER, 0},
            {P(0, 0, 1.5f), {}, {}, OBJ_TYPE_CHARA2, 1},
            {P(1, 0, 1.5f), {}, {}, OBJ_TYPE_CHARA2, 1},
            {P(-1, 0, 1.5f), {}, {}, OBJ_TYPE_CHARA2, 1},
            {P(17, 0, -10), {0.1f, 0, 0, 0}, P(30, 0, 0), OBJ_TYPE_CHARA2, 1},    // into the wall
            {P(8, 0, 0), {0.1f, 0, 0, 0}, P(14, 0, 0), OBJ_TYPE_CHARA2, 1},       // up the ramp
            {P(13.05f, 0, 15), {0.1f, 0, 0, 0}, P(30, 0, 0), OBJ_TYPE_CHARA3, 1}, // into the pit
            {P(-12, 0, -10), {0.05f, 0, 0, 0}, P(-9, 0, 0), OBJ_TYPE_CHARA3, 2},  // two pairs meeting
            {P(-8, 0, -10), {-0.05f, 0, 0, 0}, P(-11, 0, 0), OBJ_TYPE_CHARA3, 2},
            {P(-12, 0, 10), {0.05f, 0, 0, 0}, P(-9, 0, 0), OBJ_TYPE_CHARA3, 2},
            {P(-8, 0, 10), {-0.05f, 0, 0, 0}, P(-11, 0, 0), OBJ_TYPE_CHARA3, 2},
            {P(-15, 0, 0), {}, {}, OBJ_TYPE_ITEM, 3},
        };
        for (int i = 0; i < kCasts; ++i) {
            const Placement& place = placements[i];
            WalkerCast& c = m_casts[static_cast<std::size_t>(i)];
            c.CreateCast(CastCreate{}, nullptr, 0); // no parts: only a serial
            c.mainThread = m_mainThread;
            c.m_iObjType = place.type;
            c.SetTeam(place.team);
            c.SetHeightValue(1.6f);
            c.SetTouchData(&m_stage.field.GetData(0), &m_stage.field.GetData(1), nullptr);
            c.SetPos(place.at);
            c.walk = place.walk;
            c.walking = place.walk.x != 0.0f;
            c.stopAt = place.stopAt;
            c.SetActive(1);
            c.Activate();
        }
        m_stage.cameraCtrl.m_pTarget = &m_casts[0];
        AtkHitParam attack;
        attack.m_pOwner = &m_casts[0];
        attack.m_team = 0;
        attack.m_pos = P(0, 0.8f, 1.2f);
        attack.m_life = 5.0f;
        attack.m_damage = 10.0f;
        attack.m_hitStop = 4.0f;
        attack.m_knockBack = {0, 0, 0.05f, 0};
        attack.m_decay = 0.8f;
        attack.m_shape.kind = HIT_SHAPE_SPHERE;
        attack.m_shape.d[0] = 1.2f;
        m_attack.Start(attack);
        for (WalkerCast& c : m_casts) {
            m_all.push_back(&c);
        }
        m_all.push_back(&m_attack);
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        m_stage.hitStop.Update(Vyxlib::GetGameTime().frameFactorCopy);
        const float step = Vyxlib::GetGameTime().frameFactorCopy * m_stage.hitStop.GetTimeScale();
        m_scaleSeen = std::min(m_scaleSeen, m_stage.hitStop.GetTimeScale());
        for (CActCast* c : m_all) {
            if (c->IsActive()) {
                m_stage.registry->RegistCast(c);
            }
        }
        m_stage.registry->Update(step, &m_stage.camera);
        m_stage.registry->HitAsideMove();
        if (m_attack.IsActive() && m_attack.GetLife() <= 0.0f) {
            m_attack.SetActive(0);
        }
        ++m_updates;
        return Vyxlib::kTaskRun;
    }

    // Main thread, while both workers wait.
    void Sync() override {
        m_stage.registry->MainSync();
        m_stage.registry->ResetRegist();
    }

    std::array<WalkerCast, kCasts> m_casts;
    CAtkHitObj m_attack;
    std::atomic<int> m_updates{0};
    float m_scaleSeen = 1.0f;
    bool m_ready = false;

private:
    SampleStageServices m_stage;
    std::thread::id m_mainThread;
    std::vector<CActCast*> m_all;
};

class CastStageFrames : public StageFrames<> {
protected:
    CastStageFrames() : m_stage(Start(new CastStage)) {}
    CastStage* m_stage;
};

TEST_F(CastStageFrames, castsStandWalkFallAndTakeOneHitOnTheSampleStage) {
    for (int i = 0; i < 400; ++i) {
        Frame();
    }
    StopFrameWorkers(); // the update worker is done with the casts before they are read here
    CastStage& s = *m_stage;
    ASSERT_GT(s.m_updates, 300);
    auto pos = [&](int i) {
        Vector4 p;
        s.m_casts[static_cast<std::size_t>(i)].GetPos(&p);
        return p;
    };
    for (int i = 0; i < kCasts; ++i) {
        const WalkerCast& c = s.m_casts[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.mainThreadUpdates, 0) << "cast " << i << " updated on the main thread";
        EXPECT_GT(c.syncs, 300) << "cast " << i;
        EXPECT_EQ(c.GetGroundState(), kGroundStand) << "cast " << i;
    }
    // The attack took 10 from each of the three enemies it touched, once; the player's ring holds it once.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FLOAT_EQ(s.m_casts[static_cast<std::size_t>(i)].GetVitality(), 40.0f) << "enemy " << i;
    }
    EXPECT_FLOAT_EQ(s.m_casts[0].GetVitality(), 50.0f);
    EXPECT_EQ(s.m_casts[0].GetAtkRing().count, 1);
    // The first touch stopped the stage at the attack's scale (the player is the followed cast).
    EXPECT_FLOAT_EQ(s.m_scaleSeen, 0.1f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GT(s.m_casts[static_cast<std::size_t>(i)].GetVelocity(3).z, -1.0f); // knocked, not flung
    }
    EXPECT_NEAR(pos(0).y, 0.0f, 1e-4f);
    // Stopped its radius in front of the wall.
    EXPECT_NEAR(pos(4).x, 20.0f - s.m_casts[4].GetHitRadius(0), 1e-3f);
    // On the ramp's slope.
    EXPECT_GE(pos(5).x, 14.0f);
    EXPECT_NEAR(pos(5).y, (pos(5).x - 10.0f) * 0.2f, 1e-2f);
    // Fell through the pit, came back above its last footing and stands again.
    EXPECT_LT(s.m_casts[6].lowest, CActCast::kFallFloor);
    EXPECT_NEAR(pos(6).y, 0.0f, 1e-4f);
    EXPECT_LT(pos(6).x, 14.1f);
    // The pairs met and stand apart.
    for (int i : {7, 9}) {
        const float apart = std::fabs(pos(i + 1).x - pos(i).x);
        EXPECT_GT(apart, 0.6f) << "pair " << i;
        EXPECT_LT(apart, 1.1f) << "pair " << i;
    }
}

} // namespace
