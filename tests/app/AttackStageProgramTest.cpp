// Attacks through scene 12 on the program's real frame loop (update worker, sync walk, render worker):
// scripted attackers, registered with the stage's cast registry each frame from the update worker,
// strike, fire volleys with sub-shots and throw the ninja bombs they hold from the registry's jobs; the stage's
// attack-hit and bullet pools run in the scene's order, their casts sync in the sync walk, and the
// targets take each kind of attack. The stage then clears and leaves as it does without them.
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Attack/AtkHitCtrl.h"
#include "Game/Obj/Attack/BulletCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/ActionStageSeams.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "tests/app/CastStepsCharacter.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SceneZeroProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/app/StageHookRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string_view>

namespace {

enum Role { kMelee, kShooter, kThrower, kRoleCount };

Vector4 P(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

// Counts the hits that reached it by the attacker that owns them, in the registry's hit step.
class Target : public CActCast {
public:
    const CActCast* owners[kRoleCount] = {};
    std::atomic<int> taken[kRoleCount] = {};

    void Damage(CActCast* other) override {
        if (other != nullptr && other->m_iObjType == OBJ_TYPE_ATKHIT) {
            const CActCast* owner = static_cast<CAtkHitObj*>(other)->GetOwner();
            for (int r = 0; r < kRoleCount; ++r) {
                if (owner != nullptr && owner == owners[r]) {
                    ++taken[r];
                }
            }
        }
        CActCast::Damage(other);
    }
};

// Strikes, shoots or throws on its own job at a steady beat: a character for its held bomb and its
// throw, with the cast's own steps.
class Attacker : public actiontest::CastStepsCharacter {
public:
    Role role = kMelee;
    std::atomic<int> made{0};

    void Update(std::uint32_t, float dt, const Vyxlib::CCamera*) override {
        if (dt <= 0.0f) {
            return;
        }
        const int f = m_frames++;
        if (role == kMelee && f % 10 == 0) {
            AtkHitParam a;
            InitAtkHitParam(&a);
            a.m_pOwner = this;
            a.m_team = static_cast<std::uint32_t>(GetTeam());
            a.m_pos = m_targetPos;
            a.m_life = 2.0f;
            a.m_shape.kind = HIT_SHAPE_SPHERE;
            a.m_shape.d[0] = 1.0f;
            IAtkHitSink* hits = GetAtkHitSink();
            if (hits != nullptr && hits->Create(a) >= 0) {
                ++made;
            }
        } else if (role == kShooter && f % 15 == 0) {
            BulletShotParam shot;
            InitBulletParam(&shot);
            shot.m_pos = m_vPos;
            shot.m_dir = {0.0f, 0.0f, 1.0f, 0.0f};
            shot.m_speed = 0.5f;
            shot.m_life = 12.0f;
            shot.m_radius = 0.5f;
            BulletSubShot spread[3];
            for (int i = 0; i < 3; ++i) {
                InitBulletParam(&spread[i].shot);
                spread[i].shot.m_dir = {static_cast<float>(i - 1) * 0.3f, 0.0f, 1.0f, 0.0f};
                spread[i].shot.m_speed = 0.3f;
                spread[i].shot.m_life = 5.0f;
            }
            if (CBulletCtrl* bullets = CBulletCtrl::GetActive()) {
                bullets->ShootAt(shot, this, nullptr, spread, 3);
                ++made;
            }
        } else if (role == kThrower && f % 20 == 0) {
            // A fire bomb picked up, then thrown as the throwing action lets it go.
            SetHitReactId(9, true);
            ThrowShinobiDama(GetHitReactId());
            if (CBulletCtrl::GetActive() != nullptr && GetHitReactId() == -1) {
                ++made;
            }
        }
    }
    // Set on the update worker before the round; the target stands still.
    Vector4 m_targetPos;

};

// The stage's per-frame hook on the update worker, standing in for the controllers that will register
// fighters: three attackers facing three targets across z, each pair on its own lane.
class ScriptedAttackers : public IMissionEventPlayer {
public:
    void Init() override {
        for (int r = 0; r < kRoleCount; ++r) {
            const float x = -6.0f + 6.0f * static_cast<float>(r);
            Attacker& a = attackers[r];
            Target& t = targets[r];
            for (CActCast* c : {static_cast<CActCast*>(&a), static_cast<CActCast*>(&t)}) {
                c->ResetData();
                c->CreateCast(CastCreate{}, nullptr, 0);
                c->SetHitSphere(1.0f);
                // Neither pushes: the pairs keep their places.
                c->SetFlags(kActFlagGhost);
            }
            a.role = static_cast<Role>(r);
            a.m_iObjType = OBJ_TYPE_PLAYER;
            a.SetTeam(0);
            a.SetPos(P(x, 1.0f, 0.0f));
            t.m_iObjType = OBJ_TYPE_CHARA2;
            t.SetTeam(1);
            t.SetPos(P(x, 1.0f, r == kThrower ? 0.6f : 3.0f));
            t.SetMaxVitality(1.0e6f);
            t.SetVitality(1.0e6f);
            a.m_targetPos = t.m_vPos;
            for (int k = 0; k < kRoleCount; ++k) {
                t.owners[k] = &attackers[k];
            }
        }
    }
    void Exit() override {}
    void PreloadFiles() override {}
    void SetData() override {}
    bool CheckTrigger(std::int32_t*) override { return false; }
    void Update(float) override {
        CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
        if (registry == nullptr) {
            return;
        }
        for (int r = 0; r < kRoleCount; ++r) {
            registry->RegistCast(&attackers[r]);
            registry->RegistCast(&targets[r]);
        }
        if (CBulletCtrl* bullets = CBulletCtrl::GetActive()) {
            maxBullets = std::max(maxBullets, bullets->GetBulletCount());
            maxBombs = std::max(maxBombs, bullets->GetBombCount());
            maxRecords = std::max(maxRecords, bullets->CountUsedSubShots());
        }
        if (CAtkHitCtrl* hits = CAtkHitCtrl::GetActive()) {
            maxHits = std::max(maxHits, hits->GetLiveCount());
        }
        ++updates;
    }
    bool IsActive() const override { return false; }
    void Sync() override {}
    void Draw() override {}

    Attacker attackers[kRoleCount];
    Target targets[kRoleCount];
    int updates = 0;
    std::int32_t maxBullets = 0;
    std::int32_t maxBombs = 0;
    std::int32_t maxRecords = 0;
    std::int32_t maxHits = 0;
};

// On the smallest screen: the picture is not looked at.
class AttackProgram : public SceneZeroProgram<actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>> {
protected:
    AttackProgram() { actiontest::WriteSmallScreenConfig(this->m_home.Path()); }
};

TEST_F(AttackProgram, attackersOnTheRegistrysJobsHitShootAndThrowThroughTheStagesPools) {
    ASSERT_EQ(AppInit(), 0);
    ScriptedAttackers attackers;
    EXPECT_TRUE(valkor::test::RunStageWithHook(attackers, [](std::string_view) {}));
    EXPECT_GT(attackers.updates, 30);
    for (int r = 0; r < kRoleCount; ++r) {
        EXPECT_GT(attackers.attackers[r].made.load(), 1) << r;
        EXPECT_GT(attackers.targets[r].taken[r].load(), 0) << "role " << r << " reached its target";
    }
    EXPECT_GT(attackers.maxBullets, 1) << "volleys and their sub-shots flew";
    EXPECT_GT(attackers.maxBombs, 0);
    EXPECT_GT(attackers.maxRecords, 0);
    EXPECT_GT(attackers.maxHits, 0);
    // The stage took its pools down with it.
    EXPECT_EQ(CAtkHitCtrl::GetActive(), nullptr);
    EXPECT_EQ(CBulletCtrl::GetActive(), nullptr);
    EXPECT_EQ(GetAtkHitSink(), nullptr);
    EXPECT_EQ(GetBulletSink(), nullptr);
    AppExit();
}

} // namespace
