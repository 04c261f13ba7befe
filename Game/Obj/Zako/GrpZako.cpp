/*
 * Keeps a sphere-shaped attack hit centred on an enemy while its brain is in certain states. The
 * tornado step runs ahead of the inherited update, compares the brain's state with the previous
 * one and creates, follows or ends the hit. The hit lives in a shared pool, so its index, pointer
 * and cast id are held together and the id is compared before the object is touched. Landing a hit
 * can raise a flag shared by the whole class; Sync latches it, and following a tornado under a
 * raised latch ends that tornado's life.
 */
#include "Game/Obj/Zako/GrpZako.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/Brain/ZakoBrain.h"
#include "Game/Obj/Zako/ZakoPoolKind.h"
#include "Source_Dx11/System/StrCrc.h"

#include <atomic>
#include <cstdio>

namespace {

// Set in the pair step, cleared from the update jobs.
std::atomic<bool> g_tornadoBroken{false};
// Written in the sync walk only, read by the update jobs.
bool g_tornadoBrokenLatched = false;

constexpr std::uint32_t kStateA = 13;
constexpr std::uint32_t kStateB = 15;
constexpr std::uint32_t kStateC = 17;
constexpr std::uint32_t kStateD = 19;

// Wider than the four states that carry a hit: going from 13 to 14 still counts as inside, going
// from 19 to 20 counts as leaving.
bool IsTornadoState(std::uint32_t s) {
    return s >= 11 && s <= 19;
}


} // namespace

void RegisterGrpZakoPoolKind() {
    RegisterZakoClassPool<CActGrpZako>(kCastPoolGrpZako);
}

bool CActGrpZako::IsTornadoBroken() {
    return g_tornadoBroken.load(std::memory_order_acquire);
}

bool CActGrpZako::IsTornadoBrokenLatched() {
    return g_tornadoBrokenLatched;
}

void CActGrpZako::LatchTornadoBroken() {
    g_tornadoBrokenLatched = g_tornadoBroken.load(std::memory_order_acquire);
}

CActGrpZako::CActGrpZako() {
    CActGrpZako::ResetData();
}

std::int32_t CActGrpZako::ResetData() {
    // The flag belongs to the class, so resetting or constructing one enemy lowers it for the
    // others too; the latched copy keeps its value until the next latch.
    g_tornadoBroken.store(false, std::memory_order_release);
    m_lastBrainState = 0;
    m_ruleValue = 0;
    m_pAIBrain = nullptr;
    m_tornadoHit = -1;
    m_pTornado = nullptr;
    m_tornadoSerial = 0;
    m_tornadoEffect = -1;
    return CActZako::ResetData();
}

void CActGrpZako::Exit() {
    g_tornadoBroken.store(false, std::memory_order_release);
    EndTornado();
    m_pAIBrain = nullptr;
    m_tornadoEffect = -1;
    CActZako::Exit();
}

void CActGrpZako::SetBrain(CBrainBase* brain) {
    CActZako::SetBrain(brain);
    IZakoBrain* zakoBrain = GetZakoBrain();
    // With other control kinds the pointer stays null, and both the tornado step and the flag
    // raising in AcceptHit are skipped.
    const bool ai = zakoBrain != nullptr && (zakoBrain->GetCtrlKind() == 2 || zakoBrain->GetCtrlKind() == 3);
    m_pAIBrain = ai ? zakoBrain : nullptr;
}

void CActGrpZako::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    // Runs first, so it judges the action kind and transform flag before the inherited update can
    // change them.
    UpdateTornado();
    CActZako::Update(flags, dt, camera);
}

void CActGrpZako::Sync() {
    LatchTornadoBroken();
    CActZako::Sync();
}

bool CActGrpZako::IsPartsAnimSkipped(std::int32_t part) const {
    return !IsTransform() && CActZako::IsPartsAnimSkipped(part);
}

void CActGrpZako::AcceptHit(CAtkHitObj* hit, CActCast* target, bool targetWasAlive) {
    if (m_pAIBrain != nullptr) {
        const std::uint32_t s = m_pAIBrain->GetState();
        if (s == kStateA || s == kStateD) {
            g_tornadoBroken.store(true, std::memory_order_release);
        }
    }
    CActZako::AcceptHit(hit, target, targetWasAlive);
}

void CActGrpZako::Release() {
    EndTornado();
    StopTornadoEffect();
    CActZako::Release();
}

void CActGrpZako::UpdateTornado() {
    if (m_pAIBrain == nullptr) {
        return;
    }
    // The old state has to be read before it is overwritten; p and s then differ for one update
    // after a change.
    const std::uint32_t p = m_lastBrainState;
    const std::uint32_t s = m_pAIBrain->GetState();
    m_lastBrainState = s;
    m_ruleValue = m_pAIBrain->GetCurRuleValue();
    const bool running = m_actKind == kActAction2;
    const Vector4 up45{0.0f, 45.0f, 0.0f, 0.0f};
    // Starting needs kActAction2 as well as a free slot, but a hit already held is followed even
    // after the action has changed.
    auto create = [&](float v, const Vector4& w) {
        if (m_tornadoHit < 0 && running) {
            CreateTornado(v, w);
        } else if (m_tornadoHit >= 0) {
            FollowTornado();
        }
    };
    if (!IsTransform()) {
        switch (s) {
        case kStateA:
            create(80.0f, up45);
            break;
        case kStateB:
            create(50.0f, up45);
            break;
        case kStateC:
            create(100.0f, up45);
            break;
        case kStateD:
            create(150.0f, {0.0f, 45.0f, 50.0f, 0.0f});
            break;
        default:
            EndTornado(); // the effect stays
            break;
        }
        return;
    }
    // Leaving the 11 to 19 range with unequal hit counts first tries an attack command; if the
    // counts still differ afterwards, the enemy goes back to standing.
    if (IsTornadoState(p) && !IsTornadoState(s) && m_pAttack != nullptr && m_atkHitCount != m_atkHitCount2) {
        CommandAttack(static_cast<std::int32_t>(m_ruleValue));
        if (m_atkHitCount != m_atkHitCount2) {
            SetAction(kActStand, 0);
        }
    }
    // In the transformed form, a change to 15 or 17 just returns, and the hit comes one update
    // later when p equals s. A change to 19 starts effect and hit at once. Other new states, 13
    // among them, end both.
    if (p != s) {
        g_tornadoBroken.store(false, std::memory_order_release);
        if (s == kStateB || s == kStateC) {
            return;
        }
        if (s == kStateD) {
            if (m_tornadoEffect < 0) {
                EffectRequest request;
                std::snprintf(request.name, sizeof request.name, "zako_tornado");
                InitEffectParam(&request, 1);
                request.owner = this;
                request.part = GetBodyPart();
                request.scale[0] = request.scale[1] = request.scale[2] = 1.55f;
                m_tornadoEffect = CreateEffect(request);
            }
            if (m_tornadoHit < 0) {
                CreateTornado(150.0f, {0.0f, 30.0f, 0.0f, 0.0f});
            }
            return;
        }
        EndTornado();
        StopTornadoEffect();
        return;
    }
    if (s == kStateB) {
        create(80.0f, up45);
    } else if (s == kStateC) {
        create(100.0f, up45);
    } else if (s == kStateD) {
        FollowTornado();
    }
}

void CActGrpZako::CreateTornado(float value, const Vector4& vector) {
    IAtkHitSink* sink = GetAtkHitSink();
    if (sink == nullptr) {
        return;
    }
    AtkHitParam a;
    a.m_pOwner = this;
    a.m_team = static_cast<std::uint32_t>(GetTeam());
    GetCenterPos(&a.m_pos);
    a.m_life = 1.0e6f; // lasts until the tornado step ends it
    // With attack power 10 and value 80 the damage is 800, while guard and stun damage stay at 80.
    // A vector y of 45 becomes a knock-back of 0.45.
    a.m_damage = a.m_baseDamage = static_cast<float>(GetAttackPower()) * value;
    a.m_guardDamage = a.m_stunDamage = value;
    a.m_knockBack = {vector.x * 0.01f, vector.y * 0.01f, vector.z * 0.01f, 0.0f};
    a.m_decay = 0.95f;
    a.m_hitStop = 20.0f;
    a.m_timeA = 24.0f;
    a.m_effectId = CalcStrCrc("com_hit_blow_large");
    a.m_shape.kind = HIT_SHAPE_SPHERE;
    a.m_shape.d[0] = 1.25f * GetHitRadius(-1);
    const std::int32_t index = sink->Create(a);
    CAtkHitObj* hit = index >= 0 ? sink->Get(index) : nullptr;
    // On failure the index stays negative, so the create step in UpdateTornado tries again while
    // the state and action last.
    if (hit == nullptr) {
        return;
    }
    m_tornadoHit = index;
    m_pTornado = hit;
    m_tornadoSerial = hit->GetCastId();
}

void CActGrpZako::FollowTornado() {
    if (m_pTornado == nullptr || m_pTornado->GetCastId() != m_tornadoSerial) {
        m_tornadoHit = -1; // the pool gave the object to another attack
        m_pTornado = nullptr;
        return;
    }
    Vector4 centre;
    GetCenterPos(&centre);
    m_pTornado->SetPos(centre);
    // The index is kept after the life ends, so no replacement is created while the pooled object
    // still bears this cast id.
    if (g_tornadoBrokenLatched && m_pTornado->GetLife() > 0.0f) {
        m_pTornado->EndLife();
    }
}

void CActGrpZako::EndTornado() {
    // Without the id comparison this could end a hit the pool has since given to another attack.
    if (m_pTornado != nullptr && m_pTornado->GetCastId() == m_tornadoSerial && m_pTornado->GetLife() > 0.0f) {
        m_pTornado->EndLife();
    }
    m_tornadoHit = -1;
    m_pTornado = nullptr;
}

void CActGrpZako::StopTornadoEffect() {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive(); effects != nullptr && m_tornadoEffect >= 0) {
        effects->StopEffect(m_tornadoEffect, false);
    }
    // Cleared even when no controller is active, so state 19 can request the effect again.
    m_tornadoEffect = -1;
}
