/*
 * Runs a call of the summoned character as a two-state machine around whichever body was attached.
 * Start places that body beside the caller, loads the timer, takes the cost and sets m_state to 1;
 * Think then runs StepAttack until the pattern ends, and Leave goes back to state 0, where
 * StepIdle keeps the body hidden. The body comes from GetCommanded throughout, so Init and an
 * attach call must come before Start. The timer runs down separately from the state, and IsReady
 * needs both to be finished.
 */
#include "Game/Obj/Brain/BrainAssault.h"

#include "Engine/Touch/ChkPolyTch.h"
#include "Game/Obj/Brain/BrainPad.h"
#include "Game/Obj/Brain/BrainSmoke.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Sound/CriSound.h"

#include <cmath>

namespace {

// Seconds a call lasts, by pattern.
constexpr float kPatternSeconds[2] = {1.0f, 1.0f};
// Attack kinds of commands 1..8.
constexpr std::int32_t kCommandAttack[8] = {8, 9, 10, 11, 19, 20, 21, 22};
constexpr SoundId kAssaultSound = 0x1000F;

} // namespace

void CBrainAssault::Init() {
    m_kind = kBrainKindAssault;
    m_bodyKind = m_state = m_subStep = m_pattern = m_command = 0;
    m_pCommanded = nullptr;
    m_pPlayable = nullptr;
    m_pZako = nullptr;
    m_pTouch = nullptr;
    m_fullTime = m_remainTime = 0.0f;
}

void CBrainAssault::AttachZako(CActCharacter* zako) {
    m_pCommanded = zako;
    m_pZako = zako;
    m_pPlayable = nullptr;
    m_bodyKind = 1;
}

// Leaves m_bodyKind alone: GetCommanded returns this player only while that field is not 1, as
// Init leaves it.
void CBrainAssault::AttachPlayable(CActPlayable* player) {
    m_pCommanded = player;
    m_pPlayable = player;
}

void CBrainAssault::AttachCharacter(CActCharacter* chara) {
    m_pCommanded = chara;
    m_pPlayable = nullptr;
}

CActCharacter* CBrainAssault::GetCommanded() const {
    return m_bodyKind == 1 ? m_pZako : static_cast<CActCharacter*>(m_pPlayable);
}

bool CBrainAssault::IsReady() const { return GetCommanded() != nullptr && !IsActive() && m_state == 0; }

// Cut down to whole tenths, not rounded: 37 frame units left are 0.616 seconds and give 0.6.
float CBrainAssault::GetRemainSeconds() const { return std::trunc(m_remainTime / 60.0f * 10.0f) * 0.1f; }

float CBrainAssault::GetProgress() const {
    return m_fullTime > 0.01f ? (m_fullTime - m_remainTime) / m_fullTime : 1.0f;
}

void CBrainAssault::Think(CActCharacter&, float frameStep) {
    if (GetCommanded() == nullptr) {
        return;
    }
    if (m_state == 0) {
        StepIdle();
    } else if (m_state == 1) {
        StepAttack(frameStep);
    }
    // Counts down in both states, so a call that ends early still keeps IsReady false until its
    // time is used up.
    if (m_remainTime > 0.00001f) {
        m_remainTime = std::max(0.0f, m_remainTime - frameStep);
    }
}

void CBrainAssault::StepIdle() {
    CActCharacter* c = GetCommanded();
    c->SetUpdateEnable(false);
    c->SetVisible(false);
    c->SetFlags(2);
}

Vector4 CBrainAssault::CalcAppearPos(const Vector4& pos, float yaw, const Vector4& centre, const float o[3]) const {
    // An offset no longer than 0.2 is added without turning it and without the line test.
    if (o[0] * o[0] + o[1] * o[1] + o[2] * o[2] <= 0.04f) {
        return Vector4{pos.x + o[0], pos.y + o[1], pos.z + o[2], pos.w};
    }
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    // Turns the offset by the caller's yaw: at 90 degrees (0, 0, 1) becomes (1, 0, 0).
    const Vector4 turned{o[0] * c + o[2] * s, o[1], o[2] * c - o[0] * s, 0.0f};
    if (m_pTouch != nullptr) {
        TouchHit hit;
        const Vector4 end{centre.x + turned.x, centre.y + turned.y, centre.z + turned.z, centre.w};
        // A hit between the caller's centre and the new spot means the spot lies behind something,
        // so the caller's own position is used.
        if (m_pTouch->CheckLine(centre, end, &hit, 0xFFFFFFFFu, false, nullptr)) {
            return pos;
        }
    }
    return Vector4{pos.x + turned.x, pos.y + turned.y, pos.z + turned.z, pos.w};
}

// Does not test IsReady itself: a call during a running one restarts the pattern and is paid for
// again.
void CBrainAssault::Start(const AssaultRequest& request, CActCharacter* caller) {
    CActCharacter* c = GetCommanded();
    if (c == nullptr || caller == nullptr) {
        return;
    }
    m_pattern = request.command == 0 ? 0 : 1;
    m_state = 1;
    m_subStep = 0;
    m_command = request.command;
    Vector4 pos;
    Vector4 rot;
    Vector4 centre;
    caller->GetPos(&pos);
    caller->GetRot(&rot);
    caller->GetCenterPos(&centre);
    pos = CalcAppearPos(pos, rot.y, centre, request.offset);
    if (request.appearFlag == 0) {
        pos.y += 0.5f;
        c->SetAction(kActJump, 0);
    } else if (caller->IsMoveState(1)) {
        c->SetAction(kActRecover, 0);
    }
    c->SetHeatStock(5);
    c->SetPos(pos);
    c->SetRotation(rot);
    c->SetUpdateEnable(true);
    RequestDoronSmoke(pos, 1.0f);
    if (request.shareLockOn != 0) {
        c->SetLockOnTarget(caller->GetLockOnTarget());
    }
    m_fullTime = m_remainTime = kPatternSeconds[m_pattern] * 60.0f;
    // Kind 0 takes the amount from the heat gauge. Otherwise it is a percentage: 10 with a maximum
    // vitality of 1000 costs 100, and a caller that is not a CActPlayable pays nothing.
    if (request.costKind == 0) {
        caller->AddHeatGauge(-static_cast<float>(request.costAmount), true);
    } else if (auto* player = dynamic_cast<CActPlayable*>(caller)) {
        player->PayLifeCost(caller->GetMaxVitality() * static_cast<float>(request.costAmount) * 0.01f);
    }
    CriLib::CSound::PlayDefault(kAssaultSound, 1.0f, 0);
}

void CBrainAssault::StepAttack(float) {
    CActCharacter* c = GetCommanded();
    // A call whose character was downed before it reached a basic action, or whose time ran out,
    // would never end its pattern.
    if (m_subStep == 0 && (c->GetVitality() <= 0.0f || !IsActive())) {
        EndPattern();
        return;
    }
    // The plain combo repeats attack 1 on each think while the attack action lasts, and ends on
    // the first think that finds another action.
    if (m_pattern == 0) {
        if (m_subStep == 0) {
            if (c->IsAction(kActStand, -1)) {
                c->CommandAttack(1);
                m_subStep = 1;
            }
        } else if (c->IsAction(kActAttack, -1)) {
            c->CommandAttack(1);
        } else {
            EndPattern();
        }
        return;
    }
    if (m_subStep == 0) {
        if (c->IsAction(kActStand, -1)) {
            ExecuteCommand();
            m_subStep = 1;
        }
    } else if (c->IsAction(kActStand, -1)) {
        EndPattern();
    }
}

void CBrainAssault::ExecuteCommand() {
    CActCharacter* c = GetCommanded();
    // Command 3 reads entry 2 of the table; commands 9 to 11 become 0 to 2 and need a playable
    // body.
    if (m_command >= 1 && m_command <= 8) {
        c->CommandAttack(kCommandAttack[m_command - 1]);
    } else if (m_command >= 9 && m_command <= 11 && m_pPlayable != nullptr) {
        m_pPlayable->StartHisyo(m_command - 9);
    }
}

void CBrainAssault::Leave() {
    // Reset before the null check, so the brain turns idle even without a body.
    m_state = 0;
    m_subStep = 0;
    CActCharacter* c = GetCommanded();
    if (c == nullptr) {
        return;
    }
    Vector4 pos;
    c->GetPos(&pos);
    RequestDoronSmoke(pos, 1.0f);
    c->SetUpdateEnable(false);
    c->SetVisible(false);
}
