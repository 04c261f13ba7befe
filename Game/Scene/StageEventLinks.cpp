#include "Game/Scene/StageEventLinks.h"

#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"

bool CStageEventLinks::GetPlayerPos(Vector4* out) const {
    const CActPlayable* player = GetLocalPlayer();
    if (player == nullptr) {
        return false;
    }
    player->GetPos(out);
    return true;
}

void CStageEventLinks::PlayCharaVoice(std::int32_t voice) {
    CDefSound::PlayVoiceCurrent(voice, true);
}

bool CStageEventLinks::HasEnemies() const {
    return GetEnemyCtrl() != nullptr;
}

void CStageEventLinks::AppearEnemy(const EnemyAppearRecord& record, const PlacementRecord& placement,
                                   bool separate) {
    CEnemyCtrl* enemies = GetEnemyCtrl();
    if (enemies == nullptr) {
        return;
    }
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
    const std::int32_t n = std::min(enemies->ListPlayableEnemies(list, true), kEnemyPlayableNum);
    std::int32_t count = 0;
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

void CStageEventLinks::SetFieldSwitch(std::int32_t id, bool on) {
    if (m_field != nullptr) {
        m_field->SetSwitch(id, on);
    }
}

void CStageEventLinks::PlaySound(std::int32_t soundId) {
    CriLib::CSound::Play(soundId, 0.0f, 1.0f, 1.0f, 1, 0, -1);
}

bool CStageEventLinks::PlayCue(const char* name) {
    const SoundId id = CriLib::CSound::GetSoundId(name);
    if (id < 0) {
        return false;
    }
    CriLib::CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, 0, -1);
    return true;
}

bool CStageEventLinks::ShowTip(std::int32_t tip) {
    return m_hud != nullptr && m_hud->RequestBattleTutorial(tip);
}
