/*
 * Forwards the event control's questions and orders to the running scene. Field, HUD, camera and
 * gimmick calls go through the pointers that Bind copied into m_to, while the player, the enemy
 * controller and the effect controller are looked up anew in each call that needs them. These
 * pointers are tested before use, so a call made without its neighbour does nothing or returns
 * false, zero or -1. Sounds, character voices and mission data go straight to static calls or the
 * shared mission work instead.
 */
#include "Game/Scene/StageEventLinks.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/CObj/BreakableObject.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"

#include <algorithm>
#include <cstdio>

// On false, out is left unwritten, so the caller must test the result before reading the position.
bool CStageEventLinks::GetPlayerPos(Vector4* out) const {
    const CActPlayable* player = GetLocalPlayer();
    if (player == nullptr) {
        return false;
    }
    player->GetPos(out);
    return true;
}

// Both the action pair (4, 3) and ground state 0 have to match; without a player the answer is
// false, not idle.
bool CStageEventLinks::IsPlayerIdleOnGround() const {
    const CActPlayable* player = GetLocalPlayer();
    return player != nullptr && player->IsAction(4, 3) && player->GetGroundState() == 0;
}

float CStageEventLinks::GetPlayerTransformTimer() const {
    const CActPlayable* player = GetLocalPlayer();
    return player != nullptr ? player->m_transformTime : 0.0f;
}

void CStageEventLinks::FillPlayerHeat() {
    // A full gauge is every stock with the running gauge topped up, as a stock past the limit leaves it.
    if (CActPlayable* player = GetLocalPlayer()) {
        player->SetHeatStock(player->GetHeatStockMax());
        player->SetHeatGauge(1.0f);
    }
}

void CStageEventLinks::AddPlayerGauge() {
    if (CActPlayable* player = GetLocalPlayer()) {
        // Asks for one heat stock and leaves the running gauge to the player, where FillPlayerHeat
        // sets stock and gauge itself.
        player->AddHeatStock(1, false);
    }
}

void CStageEventLinks::PlayPlayerSituationVoice(std::int32_t situation) {
    // The situation lines (31 walls up, 32 walls down) are voice numbers of the character's own.
    if (CActPlayable* player = GetLocalPlayer()) {
        player->PlayVoice(situation);
    }
}

void CStageEventLinks::PlayCharaVoice(std::int32_t voice) {
    CDefSound::PlayVoiceCurrent(voice, true);
}

// Tells whether an enemy controller is there, not whether enemies are alive: it can be true while
// GetAliveEnemyNum returns 0.
bool CStageEventLinks::HasEnemies() const {
    return GetEnemyCtrl() != nullptr;
}

void CStageEventLinks::AppearEnemy(const EnemyAppearRecord& record, const PlacementRecord& placement,
                                   bool separate) {
    CEnemyCtrl* enemies = GetEnemyCtrl();
    if (enemies == nullptr) {
        return;
    }
    // Appear takes no placement argument, so the placement has to reach the controller before the
    // call that uses it.
    enemies->SetAppearPlacement(placement);
    enemies->Appear(record, -1, separate);
}

std::int32_t CStageEventLinks::GetAliveEnemyNum() const {
    const CEnemyCtrl* enemies = GetEnemyCtrl();
    return enemies != nullptr ? enemies->GetAliveEnemyNum() : 0;
}

std::int32_t CStageEventLinks::GetSeparateEnemyNum() const {
    const CEnemyCtrl* enemies = GetEnemyCtrl();
    return enemies != nullptr ? enemies->GetSeparateEnemyNum() : 0;
}

std::int32_t CStageEventLinks::CountInGroup(std::int32_t group) const {
    const CEnemyCtrl* enemies = GetEnemyCtrl();
    return enemies != nullptr ? enemies->CountInGroup(group) : 0;
}

std::int32_t CStageEventLinks::ListPlayableVitality(float* out, std::int32_t max) const {
    const CEnemyCtrl* enemies = GetEnemyCtrl();
    if (enemies == nullptr) {
        return 0;
    }
    CActPlayable* list[kEnemyPlayableNum] = {};
    // The count is capped at the size of list, so the loop cannot read past the array whatever
    // number comes back.
    const std::int32_t n = std::min(enemies->ListPlayableEnemies(list, true), kEnemyPlayableNum);
    std::int32_t count = 0;
    // Null entries take no place in out: entries A, null, B with max 2 give two values, A's and
    // B's. An index in out is therefore not an index in list.
    for (std::int32_t i = 0; i < n && count < max; ++i) {
        if (list[i] != nullptr) {
            out[count++] = list[i]->GetVitalityPercent();
        }
    }
    return count;
}

std::int32_t CStageEventLinks::GetMissionLevel() const {
    return CMissionCtrl::GetInfoValueByDifficulty();
}

std::int32_t CStageEventLinks::GetMissionTarget() const {
    return CMissionCtrl::GetFirstTargetID();
}

std::int32_t CStageEventLinks::CountFieldObjects(std::int32_t id) const {
    if (m_to.gimmicks == nullptr) {
        return 0;
    }
    const CFieldObjCtrl& objects = m_to.gimmicks->Objects();
    // A negative id is the wildcard: -1 counts the active objects of all ids, 0 and above just
    // those of that id.
    return id < 0 ? objects.GetActiveCount() : objects.CountActive(id);
}

bool CStageEventLinks::StartFieldObjectMotion(std::int32_t id, std::int32_t variant, Vector4* pos) {
    if (m_to.gimmicks == nullptr) {
        return false;
    }
    // A null object means no motion started; pos is then left unwritten and the caller gets false.
    const CBreakableObject* object = m_to.gimmicks->Objects().StartMotion(id, variant);
    if (object == nullptr) {
        return false;
    }
    object->GetPos(pos);
    return true;
}

void CStageEventLinks::RemoveScapegoat() {
    if (m_to.gimmicks != nullptr) {
        m_to.gimmicks->RemoveScapegoat();
    }
}

bool CStageEventLinks::StartCameraTurn(const Vector4& target, float time) {
    if (m_to.cameras == nullptr) {
        return false;
    }
    // The true below says the turn was requested, not that the camera has arrived.
    m_to.cameras->m_BackCamera.StartAutoTurnTo(true, true, target, time);
    return true;
}

void CStageEventLinks::SetFieldSwitch(std::int32_t id, bool on) {
    if (m_to.field != nullptr) {
        m_to.field->SetSwitch(id, on);
    }
}

// out is set on each call and may receive null; the count is then 0. A negative stored count also
// becomes 0, so a loop up to the returned count is bounded in both cases.
std::int32_t CStageEventLinks::GetFieldSwitchPairs(const std::int16_t** out) const {
    *out = sMsnWrk.fieldSwitches;
    return sMsnWrk.fieldSwitches != nullptr ? std::max(sMsnWrk.fieldSwitchCount, 0) : 0;
}

void CStageEventLinks::PlaySound(std::int32_t soundId) {
    CriLib::CSound::Play(soundId, 0.0f, 1.0f, 1.0f, 1, 0, -1);
}

bool CStageEventLinks::PlayCue(const char* name) {
    const SoundId id = CriLib::CSound::GetSoundId(name);
    // A negative id means the name has no sound, which is how the caller learns that nothing was
    // played.
    if (id < 0) {
        return false;
    }
    CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
    return true;
}

bool CStageEventLinks::IsMissionCallActive() const {
    return m_to.hud != nullptr && m_to.hud->GetMissionCallCount() > 0;
}

bool CStageEventLinks::ShowTip(std::int32_t tip) {
    return m_to.hud != nullptr && m_to.hud->RequestBattleTutorial(tip);
}

std::int32_t CStageEventLinks::StartEffect(const char* name, const Vector4& pos) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    // A full controller answers -1 just as an absent one does, before any request is built.
    if (effects == nullptr || effects->GetLiveCount() >= CEffectCtrl::kMaxEffects) {
        return -1;
    }
    EffectRequest request;
    // A name too long for the field is cut to fit and still ends in a null character.
    std::snprintf(request.name, sizeof request.name, "%s", name);
    InitEffectParam(&request, 0);
    // Filled in after InitEffectParam, so nothing that call sets can replace the position.
    request.position[0] = pos.x;
    request.position[1] = pos.y;
    request.position[2] = pos.z;
    return effects->CreateEffect(request);
}

void CStageEventLinks::StopEffect(std::int32_t handle) {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        effects->StopEffect(handle, true);
    }
}

void CStageEventLinks::EndEffect(std::int32_t handle) {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        // Differs from StopEffect just in the second argument, false here and true there.
        effects->StopEffect(handle, false);
    }
}
