// The enemy groups of the area events: a group event counts its group in the area's enemy block and
// places its members one a frame (a trigger all at once) through the enemy controller.
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Placement/DataCast.h"
#include "Game/Placement/PlacementData.h"
#include "Source_Dx11/System/Random.h"
#include "platform/os/DebugLog.h"

#include <cmath>

namespace {

using platform::os::DebugPrint;

// Kinds 70 to 94 count as common: only they take level, sub-kind and OptionA from their own
// record.
constexpr std::int32_t kCommonFirst = 70;
constexpr std::int32_t kCommonLast = 94;

bool IsCommon(std::int32_t kind) {
    return kind >= kCommonFirst && kind <= kCommonLast;
}

// CountGroupEnemies and AppearGroup both test single records with this range, because
// m_GroupSpawned is compared with the counted total.
bool IsCountable(std::int32_t kind) {
    return kind >= 0 && kind <= 101;
}

// A float in [0, span) in steps of a thousandth of the span.
float RandSpan(float span) {
    // The span itself is never reached: 200 gives 0 to 199.8 in steps of 0.2.
    return static_cast<float>(Vyxlib::StageRand() % 1000) * span / 1000.0f;
}

} // namespace

// Makes `area` the one running group, which UpdateGroupAppear then places. A request made while
// another group runs is dropped, not queued.
void CEventCtrl::StartGroupAppear(CEventArea* area) {
    if (m_pGroupArea != nullptr) {
        return;
    }
    if (area->GetType() == 44) {
        if ((m_Flags & kEvBossGroup) != 0) {
            return;
        }
        m_Flags |= kEvBossGroup;
    }
    m_Flags |= kEvAppearCueDue;
    m_pGroupArea = area;
    // AppearGroup ends the round by comparing these two, so both must be set anew for each group.
    m_GroupSpawned = 0;
    m_GroupTotal = CountGroupEnemies(area);
    if (area->GetKey() != -1) {
        m_pStage->StartFieldObjectMotion(area->GetKey(), -1, nullptr);
    }
    area->SetFlag(kAreaTaken);
    if ((m_Flags & kEvBarrierSlot0) != 0) {
        m_Flags |= kEvAppearedSlot0;
    }
    if ((m_Flags & kEvBarrierSlot1) != 0) {
        m_Flags |= kEvAppearedSlot1;
    }
    DebugPrint("CEventCtrl: group %d\n", area->GetGroupID());
}

void CEventCtrl::UpdateGroupAppear() {
    CEventArea* area = m_pGroupArea;
    if (area == nullptr) {
        return;
    }
    // The cue plays once per started group and waits while kEvAppearBlocked is set. AppearGroup
    // tests the same flag, so the cue comes before the group's first enemy.
    if ((m_Flags & kEvAppearCueDue) != 0 && (m_Flags & kEvAppearBlocked) == 0) {
        m_Flags &= ~kEvAppearCueDue;
        m_pStage->PlayCue("act_zako_appear");
    }
    if (!AppearGroup(area, false, true)) {
        return;
    }
    DropGroup();
    // AppearGroup may have taken the area out of play, so the flag is worked out afresh
    // afterwards: it is set only if FindActive no longer finds the area.
    m_Flags &= ~kEvGoalInRange;
    if (FindActive(area) < 0) {
        m_Flags |= kEvGoalInRange;
    }
}

// Sums one round of the area's group over the stage's placement records. Group members of 2 and 3
// plus one single record give 6; without placement data the total is 0.
std::int32_t CEventCtrl::CountGroupEnemies(const CEventArea* area) const {
    const CDataCast* cast = m_pPlacement != nullptr ? m_pPlacement->GetCast(0, m_StageIndex) : nullptr;
    const std::int32_t count = cast != nullptr ? cast->GetRecordNum() : 0;
    std::int32_t total = 0;
    for (std::int32_t r = 0; r < count; ++r) {
        PlacementRecord rec{};
        if (!cast->GetData(&rec, r)) {
            continue;
        }
        if (rec.head.kind == kPlacementGroupKind) {
            if (rec.group.GroupID != area->GetGroupID()) {
                continue;
            }
            for (const stGroupMember& m : rec.group.Member) {
                if (IsCountable(m.kind)) {
                    total += m.count;
                }
            }
        } else if (rec.enemy.GroupID == area->GetGroupID() && IsCountable(static_cast<std::int32_t>(rec.head.kind))) {
            ++total;
        }
    }
    return total;
}

std::int32_t CEventCtrl::CountAllGroupEnemies() const {
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        const CEventArea* a = m_pActive[i];
        if (a != nullptr && a->GetType() == 18) {
            // The event count holds the rounds still to come after the present one: a group of 5
            // with an event count of 2 adds 15.
            total += (a->GetEventCount() + 1) * CountGroupEnemies(a);
        }
    }
    return total;
}

void CEventCtrl::RandomGroupPoint(Vector4* out, const PlacementRecord& group) const {
    const stGroupData& g = group.group;
    float dx = 0.0f;
    float dz = 0.0f;
    if (g.AreaType != 0) {
        const float w = static_cast<float>(g.AreaSize[0]);
        const float d = static_cast<float>(g.AreaSize[1]);
        // Taking off half the size centres the range on the record: a width of 200 gives offsets
        // from -100 to 99.8.
        dx = RandSpan(w) - w / 2.0f;
        dz = RandSpan(d) - d / 2.0f;
    } else {
        const float angle = static_cast<float>(Vyxlib::StageRand() % 360) * 3.14159265f / 180.0f;
        // The distance is drawn evenly along the radius, not over the surface, so points crowd
        // towards the centre.
        const float dist = RandSpan(static_cast<float>(g.AreaSize[0]));
        dx = std::sin(angle) * dist;
        dz = std::cos(angle) * dist;
    }
    *out = Vector4{g.head.pos[0] + dx, g.head.pos[1], g.head.pos[2] + dz, 1.0f};
}

// Starts from the mission's level and target, then applies the record's own values. `member`
// chooses between rec.group and rec.enemy, so it must match the record's kind.
void CEventCtrl::FillAppear(EnemyAppearRecord* out, const PlacementRecord& rec, std::int32_t index,
                            std::int32_t kind, bool member, const CEventArea* area) const {
    EnemyAppearRecord a;
    a.CharaId = kind;
    a.Pos = Vector4{rec.head.pos[0], rec.head.pos[1], rec.head.pos[2], 1.0f};
    a.Dir = Vector4{rec.head.rot[0], rec.head.rot[1], rec.head.rot[2], 1.0f};
    a.Level = m_pStage->GetMissionLevel();
    a.SubKind = m_pStage->GetMissionTarget();
    // For a single common enemy, SubKind 0 keeps the mission's level and target, 1 keeps the level
    // but sets target 0, and 2 takes the record's level with target 1.
    const bool ownCommon = !member && IsCommon(kind);
    if (ownCommon && rec.enemy.SubKind >= 2) {
        a.Level = rec.enemy.Level;
    }
    if (ownCommon && rec.enemy.SubKind != 0) {
        a.SubKind = rec.enemy.SubKind - 1;
    }
    a.AppearMode = member ? rec.group.AppearPat : rec.enemy.AppearPat;
    a.DropItem = member ? rec.group.DropItem : rec.enemy.DropItem;
    a.DropValue = -1;
    a.pPlacement = m_pPlacement;
    a.PlacementIndex = index;
    a.PlacementAux = member ? rec.group.GroupID : -1;
    a.StartParam = -1;
    a.RideIndex = 0;
    a.OptionA = member ? rec.group.OptionA : (ownCommon ? rec.enemy.OptionA : -1);
    a.OptionB = member ? area->GetKey() : -1;
    *out = a;
}

void CEventCtrl::PlaceEnemy(const EnemyAppearRecord& rec, const PlacementRecord& placement, const CEventArea* area) {
    const bool separate = area->GetType() == 44;
    if (separate) {
        m_Flags |= kEvBossPlaced;
    }
    m_pStage->AppearEnemy(rec, placement, separate);
}

// Walks the records from the start on each call. `force` leaves group records out and never takes
// the area out of play. True means the round is over; false means that enemies remain or that
// appearing is blocked.
bool CEventCtrl::AppearGroup(CEventArea* area, bool force, bool oneAtATime) {
    if ((m_Flags & kEvAppearBlocked) != 0) {
        return false;
    }
    const CDataCast* cast = m_pPlacement != nullptr ? m_pPlacement->GetCast(0, m_StageIndex) : nullptr;
    const std::int32_t count = cast != nullptr ? cast->GetRecordNum() : 0;
    // This counter stands in for a stored place in the list: with 3 spawned, the walk passes over
    // the first 3 enemies. It relies on the records keeping their order between calls.
    std::int32_t skip = m_GroupSpawned;
    bool stopped = false;
    for (std::int32_t r = 0; r < count && !stopped; ++r) {
        PlacementRecord rec{};
        if (!cast->GetData(&rec, r)) {
            continue;
        }
        if (rec.head.kind != kPlacementGroupKind) {
            if (rec.enemy.GroupID != area->GetGroupID()) {
                continue;
            }
            const std::int32_t kind = static_cast<std::int32_t>(rec.head.kind);
            // Kinds the count leaves out are not placed either.
            if (!IsCountable(kind)) {
                continue;
            }
            // Every record placed by an earlier call is skipped, whatever its kind: a boss before the
            // commons would otherwise come again on each call.
            if (skip > 0) {
                --skip;
                continue;
            }
            EnemyAppearRecord a;
            FillAppear(&a, rec, r, kind, false, area);
            if (IsCommon(kind) && IsAppearBlocked(kind)) {
                stopped = true;
                break;
            }
            PlaceEnemy(a, rec, area);
            if (oneAtATime) {
                stopped = true;
            }
            continue;
        }
        if (force || rec.group.GroupID != area->GetGroupID()) {
            continue;
        }
        const stGroupMember* members = rec.group.Member;
        std::int32_t first = -1;
        for (std::int32_t m = 0; m < 8; ++m) {
            if (IsCommon(members[m].kind)) {
                first = m;
                break;
            }
        }
        if (first < 0) {
            continue;
        }
        for (std::int32_t m = first; m < 8 && !stopped;) {
            std::int32_t running = 0;
            std::int32_t chosen = -1;
            // The running sum finds the member whose share holds the next enemy. With counts 2 and
            // 3 and a skip of 3, the sum reaches 2, then 5, so the second member is chosen.
            for (std::int32_t k = m; k < 8; ++k) {
                if (members[k].kind >= 0) {
                    running += members[k].count;
                }
                if (members[k].kind >= 0 && skip < running) {
                    chosen = k;
                    break;
                }
            }
            if (chosen < 0) {
                // This record is used up, so its enemies come off the skip count before the next
                // record is tried.
                skip -= running;
                break;
            }
            const std::int32_t kind = members[chosen].kind;
            EnemyAppearRecord a;
            FillAppear(&a, rec, r, kind, true, area);
            if (IsAppearBlocked(kind)) {
                stopped = true;
                break;
            }
            // The members before this one were placed by earlier calls.
            skip = 0;
            for (std::int32_t n = 0; n < members[chosen].count; ++n) {
                // FillAppear set the record's centre; each enemy gets its own random point while
                // the rest of the appear record is shared.
                RandomGroupPoint(&a.Pos, rec);
                PlaceEnemy(a, rec, area);
                if (oneAtATime) {
                    stopped = true;
                    break;
                }
            }
            m = chosen + 1;
        }
    }
    if (stopped) {
        ++m_GroupSpawned;
        if (m_GroupSpawned < m_GroupTotal) {
            return false;
        }
        if (area->GetEventCount() == 0 && !force) {
            LeavePlay(area);
        } else {
            area->SetEventCount(static_cast<std::int16_t>(area->GetEventCount() - 1));
        }
        return true;
    }
    // Reached when the walk ends without stopping, as with an empty group or an all-at-once
    // trigger.
    if (area->GetEventCount() != 0 || force) {
        area->SetEventCount(static_cast<std::int16_t>(area->GetEventCount() - 1));
    } else {
        LeavePlay(area);
    }
    return true;
}

// Arms every active area whatever its type, then triggers the type 22 areas with this key. The
// result says that a match was found, not that an enemy appeared.
bool CEventCtrl::ArmGroupTrigger(std::int32_t key, bool setPending) {
    bool any = false;
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        CEventArea* a = m_pActive[i];
        if (a == nullptr) {
            continue;
        }
        a->SetFlag(kAreaArmed);
        if (a->GetType() == 22 && a->GetGeneric(1) == key) {
            any = true;
            AppearGroup(a, true, false);
            if (setPending) {
                m_pType22Area = a;
                m_Flags |= kEvType22Wait;
            }
        }
    }
    return any;
}

// Marks the first matching area as awaited without placing anything. A wait already in progress is
// kept.
bool CEventCtrl::SetType22Pending(std::int32_t key) {
    if ((m_Flags & kEvType22Wait) != 0) {
        return false;
    }
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        CEventArea* a = m_pActive[i];
        if (a != nullptr && a->GetType() == 22 && a->GetGeneric(1) == key) {
            m_pType22Area = a;
            m_Flags |= kEvType22Wait;
            return true;
        }
    }
    return false;
}

// Takes the awaited area out of play. A barrier area whose release is 5 puts this off with pointer
// and flag unchanged, so the call can be repeated.
void CEventCtrl::ReleaseType22() {
    for (const CEventArea* held : m_pBarrierArea) {
        if (held != nullptr && held->GetRelease() == 5) {
            return;
        }
    }
    LeavePlay(m_pType22Area);
    m_pType22Area = nullptr;
    m_Flags &= ~kEvType22Wait;
}

std::int32_t CEventCtrl::GetGroupKey(std::int32_t group) const {
    return m_pGroupArea != nullptr && m_pGroupArea->GetGroupID() == group ? m_pGroupArea->GetKey() : -1;
}
