/*
 * Runs a stage's zone mode and the marker effects of its boss groups. Each update finds the zones
 * around the player and the live zone enemies, moves two bits of the scene's flag word, and then
 * starts or stops markers from the new bits, so the flag step must come before the marker loop.
 * Marker records are gathered from placement data into a fixed table that carries over between
 * updates. The step reaches the scene through IZoneStage, which CStageZoneLinks answers from its
 * bound targets; a target left null makes its call report nothing or do nothing.
 */
#include "Game/Scene/ZoneMarkers.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/CameraTargetServices.h"
#include "Game/Cutin/CutinField.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Placement/DataCast.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Scene/GameActionScene.h"
#include "GameRender/GamePostEffect.h"

#include <cstdio>

namespace {

// Size of the stack array in Update; the enemy listing stops there, so further enemies go
// uncounted.
constexpr std::int32_t kZoneEnemyCap = 200;

bool InAnyZone(const CEventCtrl& events, const Vector4& p) {
    for (std::int32_t i = 0; i < events.GetStageAreaCount(); ++i) {
        const CEventArea* a = events.GetStageAreaAt(i);
        if (a->GetType() == 45 && a->IsInside(p)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Two bits give three states: both clear is off, both set is the look showing, and armed alone
// means the player stepped out while zone enemies still live.
void CZoneMarkers::Update(const CEventCtrl* events, const CPlacementData* placement, std::int32_t stageIndex,
                          IZoneStage& stage, std::uint32_t* flags) {
    Vector4 player;
    // Leaving here freezes everything: the flags, the look and the running markers stay as they
    // are until the cut-in ends and a local player exists.
    if (!stage.IsCutinIdle() || !stage.GetPlayerLockOnPos(&player)) {
        return;
    }
    // The zones the player stands in.
    std::int32_t zones[kZoneMax];
    std::int32_t zoneNum = 0;
    // A null event controller leaves zoneNum at 0, which the steps below treat as the player
    // standing outside the zones.
    for (std::int32_t i = 0; events != nullptr && i < events->GetStageAreaCount() && zoneNum < kZoneMax; ++i) {
        const CEventArea* a = events->GetStageAreaAt(i);
        if (a->GetType() == 45 && a->IsInside(player)) {
            zones[zoneNum++] = a->GetGeneric(2);
        }
    }
    ZoneEnemy enemies[kZoneEnemyCap];
    const std::int32_t enemyNum = stage.ListZoneEnemies(enemies, kZoneEnemyCap);
    bool inZoneEnemy = false;
    for (std::int32_t e = 0; e < enemyNum && !inZoneEnemy; ++e) {
        for (std::int32_t z = 0; z < zoneNum; ++z) {
            inZoneEnemy = inZoneEnemy || enemies[e].zone == zones[z];
        }
    }
    // Counts enemies of whatever zone, while inZoneEnemy needs one of the player's own. The look
    // therefore starts on a local enemy but ends only when no counted enemy is left or the player
    // leaves.
    const bool alive = enemyNum > 0;
    std::uint32_t& f = *flags;
    const bool look = (f & kSceneZoneLook) != 0;
    const bool armed = (f & kSceneZoneArmed) != 0;
    if (!look && !armed && zoneNum > 0 && inZoneEnemy) {
        // First entry sets both bits and blends slowly, over 60 frames.
        f |= kSceneZoneLook | kSceneZoneArmed;
        stage.BlendZoneLook(true, 60.0f);
    } else if (armed && !look && zoneNum > 0 && inZoneEnemy) {
        // Coming back while still armed uses the short 10-frame blend.
        f |= kSceneZoneLook;
        stage.BlendZoneLook(true, 10.0f);
    } else if (look && armed && !alive) {
        f &= ~(kSceneZoneLook | kSceneZoneArmed);
        stage.BlendZoneLook(false, 60.0f);
    } else if (look && armed && zoneNum == 0) {
        // Armed stays set, so stepping back in takes the 10-frame branch above.
        f &= ~kSceneZoneLook;
        stage.BlendZoneLook(false, 10.0f);
    } else if (armed && !look && !alive) {
        // The look is already gone here, so the bit falls without another blend.
        f &= ~kSceneZoneArmed;
    }
    if (events != nullptr && placement != nullptr && stageIndex >= 0 && stageIndex < CPlacementData::kBlockCount) {
        // Runs in zone mode too: a record cleared below is gathered again on the next update and
        // waits without an effect until zone mode ends.
        CollectMarkers(*events, *placement, stageIndex);
    }
    const bool zoneMode = (f & (kSceneZoneLook | kSceneZoneArmed)) != 0;
    for (ZoneMarker& m : m_Markers) {
        if (zoneMode) {
            if (m.effect >= 0) {
                stage.StopEffect(m.effect);
                m = ZoneMarker{};
            }
        } else if (m.group >= 0 && m.effect < 0) {
            // A failed start returns -1, which leaves the record waiting, so the next update tries
            // again.
            m.effect = stage.StartMarker(m.pos, m.rot);
        } else if (m.group < 0 && m.effect >= 0) {
            stage.StopEffect(m.effect);
            m = ZoneMarker{};
        }
    }
}

// Adds one marker for each boss group, placed at the first record that passes the tests. Groups
// already in the table are not tested again; they leave it through zone mode or Clear.
void CZoneMarkers::CollectMarkers(const CEventCtrl& events, const CPlacementData& placement,
                                  std::int32_t stageIndex) {
    const CDataCast* cast = placement.GetCast(0, stageIndex);
    const std::int32_t count = cast != nullptr ? cast->GetRecordNum() : 0;
    for (std::int32_t r = 0; r < count; ++r) {
        PlacementRecord rec{};
        if (!cast->GetData(&rec, r) || rec.head.kind < 70 || rec.head.kind > 94 || rec.enemy.SubKind < 2) {
            continue;
        }
        const std::int32_t group = rec.enemy.GroupID;
        bool bossGroup = false;
        // The group counts only while an active area of type 44 carries its id; unused area slots
        // come back null.
        for (std::int32_t i = 0; i < events.GetAreaCapacity() && !bossGroup; ++i) {
            const CEventArea* a = events.GetActive(i);
            bossGroup = a != nullptr && a->GetType() == 44 && a->GetGroupID() == group;
        }
        const Vector4 at{rec.head.pos[0], rec.head.pos[1], rec.head.pos[2], 1.0f};
        if (!bossGroup || !InAnyZone(events, at)) {
            continue;
        }
        bool known = false;
        for (const ZoneMarker& m : m_Markers) {
            known = known || m.group == group;
        }
        if (known) {
            continue;
        }
        for (ZoneMarker& m : m_Markers) {
            // Takes the first record with neither group nor effect. With all 30 in use the group
            // is dropped for this update and looked at again on the next.
            if (m.group == -1 && m.effect == -1) {
                m.group = group;
                // Raised by half a unit above the placement point.
                m.pos = Vector4{at.x, at.y + 0.5f, at.z, 1.0f};
                m.rot = Vector4{rec.head.rot[0], rec.head.rot[1], rec.head.rot[2], 1.0f};
                break;
            }
        }
    }
}

// The handles live only in these records, so each effect is stopped before its record is
// overwritten.
void CZoneMarkers::Clear(IZoneStage& stage) {
    for (ZoneMarker& m : m_Markers) {
        if (m.effect >= 0) {
            stage.StopEffect(m.effect);
        }
        m = ZoneMarker{};
    }
}

bool CStageZoneLinks::IsCutinIdle() const {
    // A missing cut-in field counts as not idle, which holds back the whole update.
    return m_to.cutins != nullptr && !m_to.cutins->IsCutin();
}

std::int32_t CStageZoneLinks::ListZoneEnemies(ZoneEnemy* out, std::int32_t max) const {
    const CActPlayable* player = GetLocalPlayer();
    if (m_to.enemies == nullptr || player == nullptr) {
        // Without a local player there is no team to compare with, so nothing is listed.
        return 0;
    }
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < kEnemySlotNum && count < max; ++i) {
        const EnemySlot& slot = m_to.enemies->GetSlot(i);
        const CActCharacter* chara = slot.pChara;
        if (chara == nullptr || !chara->IsActive() || chara->GetTeam() == player->GetTeam()) {
            continue;
        }
        const std::int32_t type = chara->GetObjType();
        // Accepts the contiguous type range from OBJ_TYPE_PLAYER to OBJ_TYPE_CHARA4, plus
        // OBJ_TYPE_COUNTED, which is tested apart.
        const bool fighter = (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
        const std::int32_t id = chara->GetCharaId();
        // The slot's own brain is the one its character thinks with.
        if (!fighter || chara->GetBrain() != &slot.Brain || slot.Brain.GetZoneMode() != 2 ||
            m_to.enemies->GetState(i).Record.SubKind <= 0 || id < kZakoKindFirst || id > kZakoKindLast) {
            continue;
        }
        out[count++].zone = slot.Brain.GetZoneValue();
    }
    return count;
}

void CStageZoneLinks::BlendZoneLook(bool on, float frames) {
    CGamePostEffect* post = m_to.post;
    if (post == nullptr) {
        return;
    }
    post->StartBlend(static_cast<std::int32_t>(frames));
    if (on) {
        // Fixed mode holds the zone's set; the preset step would take the stage's back the next frame.
        if (GetZoneLookSet() >= 0) {
            // Reached only when a look set exists; m_heldLook records that fixed mode was switched
            // on here.
            post->m_FixedMode = 1;
            post->ApplyParamSet(GetZoneLookSet());
            m_heldLook = true;
        }
        post->m_ZoneFlag = 1;
        return;
    }
    if (m_heldLook) {
        // Fixed mode is dropped only if this class set it, so one set elsewhere stays untouched.
        post->m_FixedMode = 0;
        m_heldLook = false;
    }
    if (m_to.scene != nullptr) {
        // Comes after fixed mode is released, so the stage's own set can take over again.
        m_to.scene->SetupFieldEffectTable(true);
    }
    post->m_ZoneFlag = 0;
}

bool CStageZoneLinks::GetPlayerLockOnPos(Vector4* out) const {
    const CActPlayable* player = GetLocalPlayer();
    if (player == nullptr) {
        return false;
    }
    *out = CameraLockOnPos(*player);
    return true;
}

std::int32_t CStageZoneLinks::StartMarker(const Vector4& pos, const Vector4& rot) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr || effects->GetLiveCount() >= CEffectCtrl::kMaxEffects) {
        return -1;
    }
    EffectRequest request;
    std::snprintf(request.name, sizeof request.name, "com_hzk_marker00");
    InitEffectParam(&request, 0);
    // Reads x, y and z as three consecutive floats, so Vector4 must keep them adjacent and in that
    // order; w is not passed on.
    const float* p = &pos.x;
    const float* r = &rot.x;
    for (int i = 0; i < 3; ++i) {
        request.position[i] = p[i];
        request.rotation[i] = r[i];
    }
    return effects->CreateEffect(request);
}

void CStageZoneLinks::StopEffect(std::int32_t handle) {
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        effects->StopEffect(handle, true);
    }
}
