/*
 * Runs a small state machine in which SetMode stores a step function and Think calls it each
 * frame. The exit, down and busy steps watch the bound player's action and call Vanish once their
 * condition is met; the down and busy steps then return to the hidden mode. The steps reach the
 * player through a dynamic_cast, so those three do nothing when no playable character is bound.
 * ChooseTarget stands apart from the modes and only reads the scene.
 */
#include "Game/Obj/Brain/FriendAI.h"

#include "Game/Obj/Brain/BrainSmoke.h"
#include "Game/Obj/Playable/ActPlayable.h"

#include <cfloat>
#include <cmath>

namespace {

bool IsCharaType(std::int32_t type) {
    return (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
}

bool IsFinitePos(const Vector4& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

bool IsPlayerBusyAction(const CActCharacter& chara) {
    const std::int32_t kind = chara.GetActKind();
    const std::int32_t number = chara.GetActNo();
    return (kind == kActScript && number >= 8 && number <= 10) || kind == kActKind5 ||
           (kind == kActAttack && number >= 6 && number <= 8);
}

CFriendAI::CFriendAI() { m_kind = kBrainKindFriend; }

void CFriendAI::Init() {
    m_mode = m_modeAux = 0;
    m_modeStep = nullptr;
    m_bNoFollow = 0;
    m_spare = 0;
    m_modeTime = 0.0f;
    // The kind and mode are set after the base Init, so they hold whatever that call leaves
    // behind.
    CBrainAI::Init();
    m_kind = kBrainKindFriend;
    SetMode(kFriendHidden);
}

CActPlayable* CFriendAI::BoundPlayer() const { return dynamic_cast<CActPlayable*>(m_pPlayable); }

void CFriendAI::Think(CActCharacter&, float frameTime) {
    // A frame of practically no length runs no step, so nothing vanishes during it.
    if (frameTime > 0.000001f && m_modeStep != nullptr) {
        (this->*m_modeStep)(frameTime);
    }
}

void CFriendAI::SetMode(std::int32_t mode) {
    // Indexed by mode, so the order must match FriendMode. A mode outside 0 to 3 is stored but
    // gets no step, and Think then idles.
    static constexpr ModeStep kSteps[] = {&CFriendAI::StepHidden, &CFriendAI::StepExit, &CFriendAI::StepDown,
                                          &CFriendAI::StepBusy};
    m_mode = mode;
    m_modeAux = 0;
    m_modeTime = 0.0f;
    if (m_pChara != nullptr) {
        m_pChara->SetFlags(2);
    }
    m_modeStep = mode >= 0 && mode < 4 ? kSteps[mode] : nullptr;
}

void CFriendAI::StepHidden(float) {
    if (m_pChara != nullptr) {
        m_pChara->SetUpdateEnable(false);
        m_pChara->SetFlags(2);
    }
}

void CFriendAI::StepExit(float) {
    CActPlayable* player = BoundPlayer();
    if (player != nullptr && !player->IsAction(kActRecover, -1)) {
        Vanish(player->IsMoveState(0));
    }
}

void CFriendAI::StepDown(float frameTime) {
    CActPlayable* player = BoundPlayer();
    if (player == nullptr || !player->IsAction(kActScript, -1)) {
        return;
    }
    // Time counts only while the down action is playing. The limit must be exceeded: in steps of
    // 1.0 the body leaves on the 211th.
    m_modeTime += frameTime;
    if (m_modeTime > kFriendDownTime) {
        Vanish(true);
        SetMode(kFriendHidden);
    }
}

void CFriendAI::StepBusy(float) {
    CActPlayable* player = BoundPlayer();
    if (player != nullptr && !IsPlayerBusyAction(*player)) {
        Vanish(player->IsMoveState(0));
        SetMode(kFriendHidden);
    }
}

void CFriendAI::Vanish(bool withSmoke) {
    if (m_pChara == nullptr) {
        return;
    }
    if (withSmoke) {
        Vector4 at;
        m_pChara->GetPos(&at);
        // Lifts the puff above the body's own position.
        at.y += 0.7f;
        RequestDoronSmoke(at, 1.1f);
    }
    m_pChara->SetUpdateEnable(false);
    m_pChara->StopEffects();
}

CActCast* CFriendAI::ChooseTarget(std::uint8_t* flag) const {
    *flag = 1;
    CActPlayable* local = GetLocalPlayer();
    CActCast* nearest = nullptr;
    if (m_pScene != nullptr && m_pChara != nullptr) {
        Vector4 self;
        m_pChara->GetPos(&self);
        const std::int32_t team = m_pChara->GetTeam();
        float best = FLT_MAX;
        for (std::int32_t i = 0; i < m_pScene->GetCount(); ++i) {
            const BrainCastView& v = m_pScene->Get(i);
            // Leaves out the local player's team as well as the body's own, so the local player
            // can only come back as the fallback.
            if (v.cast == nullptr || v.team == team || !IsCharaType(v.objType) || v.active == 0 ||
                v.vitality <= 0.0f || !IsFinitePos(v.pos) || (local != nullptr && v.team == local->GetTeam())) {
                continue;
            }
            const float dx = v.pos.x - self.x;
            const float dy = v.pos.y - self.y;
            const float dz = v.pos.z - self.z;
            const float d = dx * dx + dy * dy + dz * dz;
            // Squared distances give the same order without a root; the first of two equally near
            // casts is kept.
            if (d < best) {
                best = d;
                nearest = v.cast;
            }
        }
    }
    if (nearest != nullptr) {
        return nearest;
    }
    return m_bNoFollow != 0 ? nullptr : local;
}
