// What the mission rules ask of the stage: the placement's enemy entries, the event controller's enemy
// groups, the controllers' defeats and the player controller's first body.
#include "Game/Scene/GameActionScene.h"

#include "Engine/Motion/BlendRuvInstance.h"
#include "Game/Obj/Chara/ActCharacter.h"

#include <algorithm>

namespace {

// The record of entry `entry` of enemy block `group`; false outside the block.
bool EnemyEntry(const CPlacementData& placement, std::int32_t group, std::int32_t entry,
                PlacementRecord* out) {
    const CDataCast* block = placement.GetCast(0, group);
    return block != nullptr && block->GetData(out, entry);
}

} // namespace

std::int32_t CGameActionScene::GetGroupCount() const {
    return std::clamp(m_Work.placement.GetBlockNum(0), 0, CPlacementData::kBlockCount);
}

std::int32_t CGameActionScene::GetEntryCount(std::int32_t group) const {
    return group < 0 || group >= GetGroupCount() ? 0 : m_Work.placement.GetRecordNum(0, group);
}

std::uint8_t CGameActionScene::GetEntryKind(std::int32_t group, std::int32_t entry) const {
    PlacementRecord record;
    if (!EnemyEntry(m_Work.placement, group, entry, &record)) {
        return 0xFF;
    }
    return static_cast<std::uint8_t>(record.head.kind);
}

std::uint8_t CGameActionScene::GetEntryChara(std::int32_t group, std::int32_t entry,
                                             std::int32_t slot) const {
    PlacementRecord record;
    if (slot < 0 || slot >= 8 || !EnemyEntry(m_Work.placement, group, entry, &record) ||
        record.head.kind != kPlacementGroupKind) {
        return 0xFF;
    }
    const std::int8_t kind = record.group.Member[slot].kind;
    return kind < 0 ? std::uint8_t{0xFF} : static_cast<std::uint8_t>(kind);
}

bool CGameActionScene::IsRecordDone(std::int32_t group, std::int32_t entry) const {
    return group >= 0 && group < GetGroupCount() && m_Work.placement.IsRecordDone(group, entry) != 0;
}

bool CGameActionScene::HasEventGroup(std::int32_t group) const {
    return m_Work.eventCtrl.HasGroup(group);
}

// The enemies down so far; of one kind, both sides' fallen of that kind.
std::int32_t CGameActionScene::GetControllerCount() const {
    return m_Work.enemyCtrl.GetDefeatTally().GetCount();
}

std::int32_t CGameActionScene::GetDefeatCount(std::int32_t kind) const {
    return m_Work.enemyCtrl.GetDefeatTally().GetCount(kind) +
           m_Work.playerCtrl.GetDefeatTally().GetCount(kind);
}

bool CGameActionScene::HasPlayer() const {
    const CActCharacter* player = m_Work.playerCtrl.GetActor(0);
    return player != nullptr && player->IsActive();
}

float CGameActionScene::GetPlayerVitality() const {
    const CActCharacter* player = m_Work.playerCtrl.GetActor(0);
    return player != nullptr ? player->GetVitality() : 0.0f;
}

bool CGameActionScene::CanContinue() const {
    return HasPlayer();
}

bool CGameActionScene::CanTakeOver() const {
    const CActCharacter* partner = m_Work.playerCtrl.GetActor(1);
    if (partner != nullptr && partner->IsActive() && partner->GetVitality() > 0.0f) {
        return true;
    }
    const CActCharacter* player = m_Work.playerCtrl.GetActor(0);
    if (player == nullptr) {
        return false;
    }
    // A body without a motion, or still in a looping one (no down motion came), has no end to wait for:
    // waiting would hold the stage for ever.
    const CastParts* body = player->GetPartsRecord(player->GetBodyPart());
    return body == nullptr || body->motion == nullptr || body->motion->IsLoop() ||
           player->IsAnimEnd(player->GetBodyPart());
}
