// The states that act through a bound player character: its selected attack, secret arts, the
// transformation, the ranked entry, joining a flying special and mounting a ride. Without a player
// character they end at once. Everything here runs on the brain's character's job.
#include "Game/Obj/Brain/BrainAI.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Obj/Playable/ActPlayable.h"

#include <cstring>

namespace {

constexpr float kTransformHold = 180.0f;

} // namespace

CActPlayable* CBrainAI::BoundPlayer() const {
    return dynamic_cast<CActPlayable*>(m_pPlayable);
}

bool CBrainAI::StartPlayerRule(std::int32_t kind) {
    CActCharacter& self = *m_pSelf;
    CActPlayable* player = BoundPlayer();
    switch (kind) {
    case 12:
        if (player != nullptr) {
            player->StartSelectedAttack(true);
        }
        m_State = AI_STATE_SELECTED_ATTACK;
        return true;
    case 16:
        if (!IsStyleA() && player != nullptr) {
            player->RequestTenshin();
        }
        m_State = AI_STATE_TRANSFORM;
        m_StateCount = 0;
        m_StateTime = 0.0f;
        return true;
    case 17: m_State = AI_STATE_VANISH; return true;
    case 28:
    case 29:
    case 30:
    case 31:
        if (!self.IsAction(15, -1) && !self.IsAction(5, -1) && player != nullptr) {
            player->StartHisyo(kind == 31 ? 0 : kind - 28);
            m_State = AI_STATE_SECRET_ART;
        }
        return true;
    case 39:
        m_State = AI_STATE_HISHOU_JOIN;
        if (player != nullptr) {
            if (player->IsHishouJoinable()) {
                player->JoinHishou();
            } else if (player->CommandHishou()) {
                player->CommandHishouReady();
            }
        }
        return true;
    default: return false;
    }
}

bool CBrainAI::UpdatePlayerState(bool* over) {
    CActCharacter& self = *m_pSelf;
    CActPlayable* player = BoundPlayer();
    switch (m_State) {
    case AI_STATE_SELECTED_ATTACK: *over = player == nullptr || !self.IsAction(9, -1); return true;
    case AI_STATE_TRANSFORM:
        if (IsStyleA() && !self.IsAction(15, -1)) {
            // The follow camera goes back to the local player (its ride when it rides one) once the
            // update worker applies the request after the round.
            if (CActCharacter* local = GetLocalPlayerChara(); local != nullptr) {
                CharaOutboxEntry entry;
                entry.kind = CharaOutboxEntry::kCameraTarget;
                entry.target = local->m_pRide != nullptr ? local->m_pRide : local;
                self.PostRequest(entry);
            }
            *over = true;
        } else {
            *over = !self.IsAction(15, -1) && m_StateTime >= kTransformHold;
        }
        return true;
    case AI_STATE_VANISH:
        if (player != nullptr) {
            if (CEffectCtrl* effects = CEffectCtrl::GetActive(); effects != nullptr) {
                EffectRequest request;
                InitEffectParam(&request, 0);
                std::strncpy(request.name, "com_doron00", sizeof(request.name) - 1);
                request.position[0] = player->m_vPos.x;
                request.position[1] = player->m_vPos.y;
                request.position[2] = player->m_vPos.z;
                (void)effects->RequestEffect(request);
            }
            player->EnterRankedMode();
        }
        *over = true;
        return true;
    case AI_STATE_HISHOU_JOIN: *over = player == nullptr || !self.IsAction(15, -1); return true;
    case AI_STATE_RIDE_ON:
        if (player != nullptr && player->m_pRide == nullptr) {
            player->TryRideOn();
        }
        *over = true;
        return true;
    default: return false;
    }
}
