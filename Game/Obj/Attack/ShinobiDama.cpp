/*
 * Turns the ninja item a character holds into a thrown bullet with a blast of its own. Start reads
 * the held kind from the thrower, places the bomb at the throwing hand and ends with Setup, which
 * either fills m_Blast for an exploding kind or carries out the item's act on the thrower at once.
 * Update then moves the bomb frame by frame, and MoveCollision uses the same kind to decide what a
 * contact does: remove the bomb, scatter caltrops through the pool, or explode. Item drops and
 * summoned rides go out through g_hooks, so those must be set before a throw needs them.
 */
#include "Game/Obj/Attack/ShinobiDama.h"

#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Attack/BulletCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Random.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <cmath>
#include <cstdio>

using namespace actvec;

namespace {

ShinobiDamaHooks g_hooks;

// Flight effects of kinds 9..18, explosions of kinds 9..13.
constexpr EffectId kFlight[10] = {
    CalcStrCrc("com_bomb_fire"),   CalcStrCrc("com_bomb_poison"), CalcStrCrc("com_bomb_thunder"),
    CalcStrCrc("com_bomb_freez"),  CalcStrCrc("com_bomb_seal"),   CalcStrCrc("com_bomb_lurk"),
    CalcStrCrc("com_bomb_change"), CalcStrCrc("com_bomb_fox"),    CalcStrCrc("com_bomb_therapy"),
    CalcStrCrc("com_bomb_robo"),
};
constexpr EffectId kExplosion[5] = {
    CalcStrCrc("com_explosion01"), CalcStrCrc("com_smoke_poison"), CalcStrCrc("com_smoke_thunder"),
    CalcStrCrc("com_smoke_ice"),   CalcStrCrc("com_smoke_makibishi"),
};
// The sound words of kinds 9..12, in kind order as the game has them.
constexpr const char* kSoundWord[4] = {"fire", "palsy", "ice", "poison"};

constexpr float kThrowSpeed = 0.475f;

} // namespace

EffectId GetShinobiEffect(std::int32_t kind) {
    // The kind check keeps the index inside the table: kinds 9..18 become 0..9, so kind 12 reads
    // kFlight[3].
    return IsShinobiItem(kind) ? kFlight[GetShinobiIndex(kind)] : 0;
}

EffectId GetShinobiExplosion(std::int32_t kind) {
    return IsShinobiBombItem(kind) ? kExplosion[GetShinobiIndex(kind)] : 0;
}

void SetShinobiDamaHooks(const ShinobiDamaHooks& hooks) {
    // Replaces the whole set, so an entry left null in the new hooks switches that request off.
    g_hooks = hooks;
}

const ShinobiDamaHooks& GetShinobiDamaHooks() {
    return g_hooks;
}

void CShinobiDama::Start(const BulletShotParam& shot, CActCast* caster, const BulletBlastParam*) {
    if (caster == nullptr) {
        return;
    }
    // A caster that is no character gives kind -1, and the check below then refuses the throw
    // before any of the bomb's state is touched.
    const auto* thrower = dynamic_cast<const CActCharacter*>(caster);
    const std::int32_t kind = thrower != nullptr ? thrower->GetHitReactId() : -1;
    if (!IsShinobiItem(kind) && kind != kShinobiCaltrops) {
        platform::os::DebugPrint("CShinobiDama: held item %d is no ninja item, nothing thrown\n", kind);
        return;
    }
    ResetData();
    CreateCast(CastCreate{}, nullptr, 0);
    TakeFlight(shot);
    m_pCaster = caster;
    m_iItemKind = kind;
    m_iCasterTeam = caster->GetTeam();
    m_fLinger = 25.0f;
    Vector4 pos;
    caster->GetCenterPos(&pos);
    // The bomb leaves from the hand_R joint, whose matrix holds the position in row 3. A model
    // without that joint throws from its centre.
    const std::int32_t joint = caster->GetJointIndexByName(0, "hand_R");
    if (joint >= 0) {
        Matrix44 m;
        caster->GetJointMatrix(&m, 0, joint, false);
        pos = {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    }
    SetRot(caster->m_vRot);
    SetPos(pos);
    // Both positions start equal, so the first frame sees no jump from where this slot last flew.
    m_vPrevPos = m_vPos;
    SetHitSphere(shot.m_radius);
    SetHeightValue(0.0f);
    SetTeam(m_iCasterTeam);
    m_iObjType = OBJ_TYPE_BULLET;
    SetFlags(kFlags);
    if (m_bEndsOnField != 0) {
        BindField();
    }
    // Has to come last: Setup reads the caster and the kind, and a drop of items uses m_vPos.
    Setup();
}

bool CShinobiDama::Setup() {
    // The blast handed to Start is ignored. It is rebuilt from defaults at each throw, so nothing
    // of an earlier kind stays in a reused slot.
    m_Blast = BulletBlastParam{};
    m_Blast.m_radius = 0.5f;
    const std::int32_t kind = m_iItemKind;
    auto* thrower = dynamic_cast<CActCharacter*>(m_pCaster);
    // Straight down is the default direction. Kinds 14 to 18 keep it, and so do caltrops, which
    // match no branch below; only kinds 9..13 fly in an arc.
    Vector4 dir{0.0f, -5.0f, 0.0f, 0.0f};
    if (IsShinobiBombItem(kind)) {
        if (kind != 10) {
            m_Blast.m_reaction = 2;
        }
        StartEffect(GetShinobiEffect(kind), true);
        m_Blast.m_life = 5.0f;
        m_Blast.m_damage = 128.0f;
        m_Blast.m_knockBack = {0.0f, 0.2f, 0.6f, 0.0f};
        m_Blast.m_radius = 5.0f;
        m_Blast.m_bFullArmour = m_Blast.m_bFullGuard = 1;
        m_Blast.m_hitStop = 12.0f;
        m_Blast.m_shake = 12.0f;
        m_Blast.m_decay = 0.9f;
        m_Blast.m_attribute = 15;
        m_Blast.m_statusIndex = GetShinobiIndex(kind);
        m_Blast.m_effect = GetShinobiExplosion(kind);
        SetScale({2.0f, 2.0f, 2.0f, 0.0f});
        // kSoundWord has four entries, so kind 13 must not index it and keeps the default sound
        // name. Kind 11 gives "act_sinobidama_ice".
        if (kind <= 12) {
            std::snprintf(m_Blast.m_seName, sizeof(m_Blast.m_seName), "act_sinobidama_%s",
                          kSoundWord[GetShinobiIndex(kind)]);
        }
        // The direction has length 1.25 (1 forward, 0.75 up), so at speed 0.475 the bomb starts
        // with 0.38 forward and 0.285 up.
        const float yaw = m_pCaster->m_vRot.y;
        dir = {std::sin(yaw), 0.75f, std::cos(yaw), 0.0f};
    } else if (kind == 14) {
        m_pCaster->Vanish();
        if (thrower != nullptr) {
            thrower->SetBadStatus(9);
        }
    } else if (kind == 15) {
        if (thrower != nullptr) {
            thrower->CommandVanishEscape();
        }
    } else if (kind == 16) {
        if (thrower != nullptr) {
            thrower->CommandSummon();
        }
    } else if (kind == 17) {
        // The thrower heals at the throw, not at the landing.
        const bool own = thrower != nullptr && sMsnWrk.specialFlag != 0;
        if (own) {
            thrower->OwnTherapy();
        } else {
            // A fifth of the maximum comes back, 100 for a maximum of 500. Items drop only on this
            // path, not after OwnTherapy.
            m_pCaster->AddVitality(m_pCaster->GetMaxVitality() * 0.2f);
            DropItems();
        }
    } else if (kind == 18) {
        if (g_hooks.summonRide != nullptr) {
            Vector4 centre;
            m_pCaster->GetCenterPos(&centre);
            g_hooks.summonRide(centre, m_pCaster->m_vRot, Vyxlib::StageRand() & 5);
        }
    }
    m_vVelocity = Scale3(Unit3(dir), kThrowSpeed);
    return true;
}

void CShinobiDama::Update(std::uint32_t, float dt, const Vyxlib::CCamera*) {
    StepFrameTime(dt);
    // Next position equals current position on each early return, so the bomb stays where it is
    // for that frame.
    if (m_bLive == 0 || dt <= 0.0f) {
        m_vNextPos = m_vPos;
        return;
    }
    if (m_state == 1 && UpdateLinger()) {
        m_vNextPos = m_vPos;
        return;
    }
    ApplyCameraEffect();
    if (CheckFallOut()) {
        m_vNextPos = m_vPos;
        return;
    }
    // Life runs down only in the lingering state; a bomb still in flight is not timed out here.
    if (m_state == 1) {
        m_fLife -= m_fFrameTime;
        if (m_fLife <= 0.0f && m_fLinger <= 0.0f) {
            SetDead();
        }
    }
    UpdateGround();
    m_vNextPos = AddScaled(m_vPos, m_vVelocity, m_fFrameTime);
    UpdateCell(m_vNextPos);
}

std::uint32_t CShinobiDama::MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact,
                                          std::uint8_t unused, std::uint32_t mask, std::int32_t* floorAttribute) {
    // A dead or lingering bomb takes no further contacts, so it cannot go off a second time.
    if (m_bLive == 0 || m_state == 1) {
        return kMoveNone;
    }
    const std::uint32_t bits = CActCast::MoveCollision(target, vertical, contact, unused, mask, floorAttribute);
    if ((bits & kMoveNone) != 0) {
        SetPos(target);
        return bits;
    }
    if ((bits & (kMoveWall | kMoveStand | kMoveCeiling)) == 0) {
        return bits;
    }
    const std::int32_t kind = m_iItemKind;
    // These kinds acted in Setup, so landing only removes the bomb. Kind 17 is not among them and
    // explodes in the last branch with the small default blast of radius 0.5.
    if (kind == 14 || kind == 15 || kind == 16 || kind == 18) {
        SetDead();
    } else if (kind == kShinobiCaltrops) {
        ScatterCaltrops();
    } else {
        m_bExplodes = 1;
        Explode(nullptr);
    }
    return bits;
}

void CShinobiDama::Explode(const TouchHit* contact) {
    // Lets go of the effect handle first, so the base explosion finds none on this bomb.
    m_hEffect = -1;
    CBullet::Explode(contact);
    // The explosion's hit and effect live on by themselves; the bomb is gone this frame.
    m_Hit = {};
    SetDead();
}

void CShinobiDama::ScatterCaltrops() {
    BulletShotParam shot;
    InitBulletParam(&shot);
    shot.m_pos = m_vPos;
    shot.m_radius = 0.25f;
    shot.m_life = 240.0f;
    shot.m_speed = 0.3f;
    shot.m_bSlows = 1;
    shot.m_slowFactor = 0.8f;
    shot.m_slowStart = 240.0f;
    shot.m_bEndsOnField = 1;
    shot.m_bEndsOnCast = 0;
    shot.m_bExplodes = 1;
    shot.m_hitCount = 0;
    BulletBlastParam blast;
    blast.m_life = 600.0f;
    std::int32_t level = 0;
    if (const auto* chara = dynamic_cast<const CActCharacter*>(m_pCaster)) {
        level = chara->GetLevel();
    }
    // Damage and stagger grow with the thrower's level: level 0 gives 5, level 25 gives 10. A
    // caster that is no character counts as level 0.
    blast.m_damage = blast.m_stagger = static_cast<float>(level * 2 + 50) / 100.0f * 10.0f;
    blast.m_hitCount = 40;
    blast.m_reaction = 2;
    blast.m_bAlignToSurface = 1;
    blast.m_flag = 1;
    blast.m_radius = 1.0f;
    for (int i = 0; i < 5 && m_pPool != nullptr; ++i) {
        // Stops early when all 270 bullets fly; the caltrops not yet thrown are lost, and the bomb
        // still dies below.
        if (m_pPool->CountLive() >= CBulletCtrl::kBulletNum) {
            break;
        }
        // Pitch falls between -62 and about -58 degrees. The minus sign on its sine turns that
        // upward, so the caltrops rise steeply while yaw spreads them all round.
        const float pitch = (static_cast<float>(Vyxlib::StageRand() % 100 - 50) / 25.0f - 60.0f) * kPi / 180.0f;
        const float yaw = static_cast<float>(Vyxlib::StageRand() % 360) * kPi / 180.0f;
        shot.m_dir = {std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw), 0.0f};
        m_pPool->Shoot(shot, m_pCaster, &blast);
    }
    SetDead();
}

void CShinobiDama::DropItems() {
    if (g_hooks.dropItems != nullptr) {
        g_hooks.dropItems(m_vPos);
    }
}

void CShinobiDama::Exit() {
    CBullet::Exit();
    // An idle slot answers -1 from GetItemKind instead of the last item thrown.
    m_iItemKind = -1;
}
