/*
 * Carries one pick-up from appearance to release. Setup turns a free item into a moving or placed
 * one and chooses its first state step; Update then ages it, works out its next position and runs
 * that step. Collisions come back through MoveCollision into Bounce, and a player's touch through
 * Damage, which switches the state to flight or taking. The steps belong to CItemCtrl and end an
 * item by raising m_release, which Update reads last.
 */
#include "Game/Obj/Item/Item.h"

#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Obj/Item/StageTouch.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/System/Random.h"

#include <algorithm>
#include <cmath>

using namespace actvec;

CItem::CItem() {
    CItem::ResetData();
}

CItem::~CItem() {
    CActCast::Exit();
}

std::int32_t CItem::ResetData() {
    const std::int32_t result = CActCast::ResetData();
    ResetItem();
    return result;
}

void CItem::Exit() {
    m_TouchChk.Release();
    CCast::Exit();
    ResetItem();
}

// The phase returns to kItemFree, which Setup demands, and SetActive(0) comes last, so Appear's
// search finds the slot only once its fields are cleared.
void CItem::ResetItem() {
    m_velocity = {};
    m_attractVec = {};
    m_drift = {};
    m_picker = nullptr;
    m_kind = 0;
    m_phase = kItemFree;
    m_mode = 0;
    m_age = 0.0f;
    m_lifetime = kLifetime;
    m_pickupDelay = kPickupDelay;
    m_attractSpeed = 0.0f;
    m_maxFall = 100.0f;
    m_effectHandle = -1;
    m_active = 0;
    m_attract = 0;
    m_netId = -1;
    m_netTaken = 0;
    m_release = 0;
    m_value = 0;
    m_state = nullptr;
    SetActive(0);
}

void CItem::Setup(const ItemAppearRecord& record, std::int32_t netId) {
    if (m_phase != kItemFree) {
        return;
    }
    SetGroundState(kGroundAir);
    SetVisible(true);
    m_kind = record.kind;
    m_mode = record.mode;
    m_value = record.value;
    m_maxFall = record.maxFall;
    m_effectHandle = record.effectHandle;
    m_attract = record.attract;
    m_netId = netId;
    m_netTaken = 0;
    m_picker = nullptr;
    m_phase = kItemActive;
    m_state = &CItemCtrl::StateFall;
    m_attractVec = {};
    m_drift = {0.0f, 0.0f, kDriftLength, 0.0f};
    m_active = 1;
    m_age = 0.0f;
    m_lifetime = kLifetime;
    m_pickupDelay = kPickupDelay;
    m_gravity = kGravity;
    m_attractSpeed = 0.0f;
    SetObjType(OBJ_TYPE_ITEM);
    // Kinds 9 to 18 have no model: they stay invisible, and the effect that Appear attached shows
    // where they are.
    const bool ninja = m_kind >= kItemNinjaFirst && m_kind <= kItemNinjaLast;
    SetHitSphere(ninja ? 0.2f : (m_attract != 0 ? 1.5f : 0.75f));
    if (ninja) {
        SetVisible(false);
    }
    Vector4 v = record.velocity;
    if (std::isnan(v.x) || std::isnan(v.z)) {
        v = {};
    }
    m_velocity = {};
    switch (m_mode) {
    // A negative lifetime switches off the age test in StateWait, so a placed item waits until
    // something takes or vanishes it.
    case 0:
        SetGroundState(kGroundStand);
        m_phase = kItemPlaced;
        m_state = &CItemCtrl::StateWait;
        m_lifetime = -1.0f;
        break;
    case 1:
        // The record's y is ignored here. A direction of (0, 0, 1) gives 0.0204 forward and 0.0408
        // upward.
        m_velocity = {v.x * 0.4f * 0.051f, 0.0408f, v.z * 0.4f * 0.051f, 0.0f};
        if (m_kind == kItemValue) {
            m_lifetime = -1.0f;
        }
        break;
    case 2:
        m_velocity = {v.x * 0.041f, 0.041f, v.z * 0.041f, 0.0f};
        break;
    case 3:
        m_velocity = v;
        m_state = &CItemCtrl::StateFloat;
        break;
    case 4:
        // With no drift to turn, StateFloat sets x and z to zero, so only the vertical motion
        // lasts.
        m_velocity = v;
        m_drift = {};
        m_state = &CItemCtrl::StateFloat;
        break;
    default:
        break;
    }
    if (m_kind == kItemPiece) {
        m_lifetime = -1.0f;
    }
    SetFlags(18);
    SetStageTouch(*this);
    Vector4 p = record.position;
    p.w = 1.0f;
    SetPos(p);
    const float yaw = static_cast<float>(Vyxlib::StageRand() % 1000) * 0.001f * 6.2831831f - 3.1415927f;
    SetRot(Vector4{0.0f, yaw, 0.0f, 0.0f});
    // Comes after all other fields are set, because CItemCtrl::Update registers whatever is
    // active.
    SetActive(1);
}

void CItem::Update(std::uint32_t, float dt, const Vyxlib::CCamera*) {
    m_fPrevFrameTime = m_fFrameTime;
    // Whole frames are counted with the remainder carried over: 1.5 on top of 0.5 counts 2 and
    // leaves 0. This uses the full dt, while motion and age use the capped frame time.
    const float t = dt + m_fFrameFrac;
    m_iFrameCount = static_cast<std::int32_t>(t);
    m_fFrameFrac = t - static_cast<float>(m_iFrameCount);
    m_fFrameTime = std::min(dt, kFrameTimeMax);
    m_fPushScale = 2.0f;
    m_age += m_fFrameTime;
    ApplyCameraEffect();
    UpdateFallRecovery();
    StopOnGround();
    m_vNextPos = AddScaled(m_vPos, m_velocity, m_fFrameTime);
    m_vNextPos.w = 1.0f;
    UpdateCell(m_vNextPos);
    UpdateSpecial();
    if (m_state != nullptr) {
        m_state(*this);
    }
    UpdateMatrix();
    // Must stay last: once released, the slot can be lent out again, so nothing may touch the item
    // afterwards.
    if (m_release != 0) {
        CItemCtrl::Release(*this);
    }
}

void CItem::UpdateMove() {
    if (m_active == 0) {
        return;
    }
    CActCast::UpdateMove();
}

std::uint32_t CItem::MoveCollision(Vector4& target, Vector4* vertical, TouchHit* contact, std::uint8_t unused,
                                   std::uint32_t mask, std::int32_t* floorAttribute) {
    // An item flying to its picker goes straight to the target, through walls and floors.
    if (m_phase == kItemFlying) {
        SetPos(target);
        return 0;
    }
    Vector4 down{0.0f, m_velocity.y * m_fFrameTime, 0.0f, 0.0f};
    if (vertical != nullptr) {
        *vertical = down;
    }
    TouchHit touch;
    const std::uint32_t bits =
        CActCast::MoveCollision(target, vertical != nullptr ? vertical : &down,
                                contact != nullptr ? contact : &touch, unused, mask, floorAttribute);
    if (bits != 0 && (bits & kMoveNone) == 0) {
        Bounce(bits, contact != nullptr ? *contact : touch);
    }
    return bits;
}

void CItem::Bounce(std::uint32_t bits, const TouchHit& touch) {
    const Vector4& n = touch.normal;
    if (LengthSq3(n) <= 0.0f) {
        return;
    }
    // Mirrors the velocity about a unit normal, then damps it: (0.02, -0.04, 0) on a level floor
    // becomes (0.02, 0.04, 0), and halving leaves (0.01, 0.02, 0).
    const float d = Dot3(m_velocity, n);
    m_velocity = AddScaled(m_velocity, n, -2.0f * d);
    float factor = 0.5f;
    if (m_mode == 3) {
        factor = 0.86f;
        // Clearing the drift on landing also stops the sideways motion that StateFloat would
        // otherwise renew each update.
        if ((bits & kMoveStand) != 0) {
            m_drift = {};
            m_velocity.y = 0.0f;
        }
    }
    m_velocity = Scale3(m_velocity, factor);
    m_velocity.w = 0.0f;
}

void CItem::UpdateGround() {
    if (m_velocity.y >= -m_maxFall) {
        m_velocity.y -= m_gravity * m_fFrameTime;
    }
}

void CItem::Damage(CActCast* other) {
    if (other == nullptr || other->GetObjType() != OBJ_TYPE_PLAYER || m_age <= m_pickupDelay ||
        m_phase >= kItemTaken || m_active == 0) {
        return;
    }
    auto take = [this, other] {
        m_picker = other;
        m_phase = kItemTaken;
        m_state = &CItemCtrl::StateTake;
    };
    if (m_mode == 3 || m_attract == 0) {
        take();
        return;
    }
    const CActCast* local = GetLocalPlayer();
    if (m_kind >= kItemNinjaFirst && m_kind <= kItemValue) {
        // A player already holding a kind from 9 up is refused. Offline, only the local player may
        // take these kinds.
        const ITEM_KIND held = static_cast<const CActCharacter*>(other)->GetHitReactId();
        if (held < kItemNinjaFirst && (GetPlayWork().onlineMode != 0 || other == local)) {
            take();
        }
        return;
    }
    if (other != local) {
        return;
    }
    m_picker = other;
    // The first touch starts the flight; a later one, against the sphere shrunk to 0.3, completes
    // the pick-up.
    if (m_phase == kItemFlying) {
        take();
        return;
    }
    if (m_phase == kItemActive) {
        m_attractVec.y *= 0.142857f;
    }
    SetHitSphere(0.3f);
    m_attractSpeed = 0.001f;
    m_state = &CItemCtrl::StateAttract;
    ClearVelocityAll();
    m_phase = kItemFlying;
}

void CItem::Sync() {
    if (!IsActive()) {
        SetVisible(false);
        SetColor(Vector4{1.0f, 1.0f, 1.0f, 0.0f});
    }
    CActCast::Sync();
}
