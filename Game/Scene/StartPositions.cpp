/*
 * Finds start positions for the party and turns wind areas into physics forces. GetStartBase tries
 * the event control's areas before the start-point table, while OffsetStartPosition separately
 * shifts a member off a given base. The searches write pos and rot only on a hit, so callers
 * should fill both beforehand. For winds, CollectStageWinds joins source and target records with a
 * table row, and SetupStageForces passes the results through WindForce to the physics layer.
 */
#include "Game/Scene/StartPositions.h"

#include "Game/Global/GameWork.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using platform::os::DebugPrint;

constexpr float kPartyOffsetAngle = 0.5235988f;
constexpr float kPartyBehind = 1.5f;

// Columns 0 and 1 stay zero. Rows 0 to 11 cross four strength and swing pairs with three periods:
// row 6 takes strength[2] = 2, swing[2] = 0.5 and period[1] = 90. Rows 12 to 21 vary only the
// strength, so row 17 gets strength[1] = 10.
constexpr std::array<WindRow, kWindRows> BuildWind() {
    std::array<WindRow, kWindRows> t{};
    constexpr float strength[4] = {5.0f, 10.0f, 2.0f, 25.0f};
    constexpr float swing[4] = {2.0f, 7.0f, 0.5f, 15.0f};
    constexpr float period[3] = {30.0f, 90.0f, 8.0f};
    for (std::int32_t r = 0; r < kWindRows; ++r) {
        WindRow& row = t[static_cast<std::size_t>(r)];
        row[3] = 1.0f;
        row[4] = 1.0f;
        if (r < 12) {
            row[2] = strength[r % 4];
            row[5] = swing[r % 4];
            row[6] = period[r / 4];
        } else if (r < 22) {
            row[2] = strength[(r - 12) % 4];
            row[5] = 2.0f;
            row[6] = 30.0f;
        } else {
            row[2] = 5.0f;
            row[5] = 2.0f;
            row[6] = 30.0f;
        }
    }
    return t;
}

constexpr std::array<WindRow, kWindRows> kWind = BuildWind();

// Both lists of the event control: the active list and every record of the area.
template <class Visit> bool FirstActive(const CEventCtrl& events, Visit visit) {
    // The visitor both tests and takes: true ends the scan, false moves on to the next slot.
    for (std::int32_t i = 0; i < events.GetAreaCapacity(); ++i) {
        const CEventArea* a = events.GetActive(i);
        if (a != nullptr && visit(*a)) {
            return true;
        }
    }
    return false;
}

// Unlike in the active list, a record must also have a non-negative index to be visited.
template <class Visit> bool FirstRecord(const CEventCtrl& events, Visit visit) {
    for (std::int32_t i = 0; i < events.GetAreaCapacity(); ++i) {
        const CEventArea* a = events.GetArea(i);
        if (a != nullptr && a->GetIndex() >= 0 && visit(*a)) {
            return true;
        }
    }
    return false;
}

bool StartArea(const CEventCtrl& events, Vector4* pos, Vector4* rot) {
    return FirstActive(events, [&](const CEventArea& a) {
        if (a.GetType() != 0 || a.GetGroupID() != 0) {
            return false;
        }
        *pos = a.GetPos();
        *rot = a.GetRot();
        return true;
    });
}

} // namespace

const std::array<WindRow, kWindRows>& WindTable() {
    return kWind;
}

Vector4 OffsetStartPosition(const Vector4& base, const Vector4& rot, std::int32_t member) {
    if (member != 1 && member != 2) {
        return base;
    }
    // With base yaw 0, member 1 gets sin = 0.5 and cos = 0.866, so it stands at -0.75 in x and
    // about -1.3 in z; member 2 mirrors this to +0.75 in x.
    const float yaw = rot.y + (member == 1 ? kPartyOffsetAngle : -kPartyOffsetAngle);
    return Vector4{base.x - kPartyBehind * std::sin(yaw), base.y, base.z - kPartyBehind * std::cos(yaw), base.w};
}

bool FindNearestStartPoint(const StaticTableRef& points, std::int32_t stageNumber, const Vector4& ref,
                           Vector4* pos, Vector4* rot) {
    if (points.records == nullptr || stageNumber < 0 || static_cast<std::uint32_t>(stageNumber) >= points.count) {
        return false;
    }
    // A stage's entry is 8 bytes: the point count, then the byte offset of its points from
    // points.data.
    const std::uint8_t* entry = points.records + 8 * static_cast<std::size_t>(stageNumber);
    std::uint32_t count = 0;
    std::uint32_t offset = 0;
    std::memcpy(&count, entry, 4);
    std::memcpy(&offset, entry + 4, 4);
    if (count == 0) {
        return false;
    }
    // The offset is tested first so that the unsigned subtraction cannot wrap, and dividing avoids
    // an overflow of count * 16. With size 100 and offset 40, 60 / 16 admits at most 3 points.
    if (offset > points.size || count > (points.size - offset) / 16) {
        DebugPrint("CGameActionScene: start points of stage %d (%u at %u) pass the end of 14205\n", stageNumber,
                   count, offset);
        return false;
    }
    float best = 0.0f;
    bool found = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        float p[4];
        std::memcpy(p, points.data + offset + 16 * static_cast<std::size_t>(i), sizeof(p));
        const float dx = p[0] - ref.x;
        const float dy = p[1] - ref.y;
        const float dz = p[2] - ref.z;
        // The squared distance is enough for comparing. On a tie the earlier point stays, and p[3]
        // supplies the yaw.
        const float d = dx * dx + dy * dy + dz * dz;
        if (!found || d < best) {
            found = true;
            best = d;
            *pos = Vector4{p[0], p[1], p[2], 1.0f};
            *rot = Vector4{0.0f, p[3], 0.0f, 1.0f};
        }
    }
    return found;
}

bool FindGroupStartPoint(const CEventCtrl& events, std::int32_t group, Vector4* pos, Vector4* rot) {
    auto take = [&](const CEventArea& a) {
        *pos = a.GetPos();
        *rot = a.GetRot();
        return true;
    };
    // Two passes let a matching group win even when another type 3 area comes earlier in the list.
    if (FirstActive(events, [&](const CEventArea& a) {
            return a.GetType() == 3 && (group == -1 || a.GetGeneric(0) == group) && take(a);
        })) {
        return true;
    }
    return FirstActive(events, [&](const CEventArea& a) { return a.GetType() == 3 && take(a); });
}

void GetStartBase(const CEventCtrl& events, const StaticTableRef& points, const StartQuery& query, Vector4* pos,
                  Vector4* rot) {
    const std::int32_t n = query.stageNumber;
    if (!query.retry) {
        // These stages start at the origin without any lookup, and rot is not written.
        if ((n >= 27 && n <= 50) || n == 72 || n == 73) {
            *pos = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
            return;
        }
    } else if (FirstRecord(events, [&](const CEventArea& a) {
                   // A retry searches all records, not just the active ones; without a type 2
                   // record it falls through to the ordinary start area.
                   if (a.GetType() != 2) {
                       return false;
                   }
                   *pos = a.GetPos();
                   *rot = a.GetRot();
                   return true;
               })) {
        return;
    }
    if (StartArea(events, pos, rot)) {
        return;
    }
    // The result is ignored: if this fails too, pos and rot keep the caller's values.
    FindNearestStartPoint(points, n, Vector4{0.0f, 0.0f, 0.0f, 1.0f}, pos, rot);
}

PhysicsForceParam WindForce(const StageWind& wind) {
    // The columns in the force's order: the two unused, strength, near and far scale, swing, its period.
    PhysicsForceParam p;
    p.m_kind = kForceStream;
    p.m_start = wind.source;
    p.m_end = wind.target;
    p.m_radius = wind.radius;
    p.m_strength = wind.row[2];
    p.m_nearScale = wind.row[3];
    p.m_farScale = wind.row[4];
    p.m_swing = wind.row[5];
    p.m_swingPeriod = wind.row[6];
    p.m_life = wind.last;
    return p;
}

std::int32_t CollectStageWinds(const CEventCtrl& events, StageWind* out, std::int32_t max) {
    std::int32_t n = 0;
    FirstRecord(events, [&](const CEventArea& source) {
        // Every path of this visitor returns false, so the scan goes on past the first source;
        // once max winds are stored, further sources are passed over.
        if (source.GetType() != 11 || n >= max) {
            return false;
        }
        const std::int32_t row = source.GetGeneric(0);
        if (row < 0 || row >= kWindRows) {
            DebugPrint("CGameActionScene::SetupStageForces: wind row %d is outside 0..%d; the source is skipped\n",
                       row, kWindRows - 1);
            return false;
        }
        StageWind& w = out[n++];
        w.row = kWind[static_cast<std::size_t>(row)];
        w.source = source.GetPos();
        // The origin stays the target when no type 12 record matches.
        w.target = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        // The cast yields -1: a source with that group takes the first target of any group,
        // otherwise the groups must be equal.
        const bool any = source.GetGroupID() == static_cast<std::int16_t>(0xFFFF);
        FirstRecord(events, [&](const CEventArea& target) {
            if (target.GetType() != 12 || (!any && target.GetGroupID() != source.GetGroupID())) {
                return false;
            }
            w.target = target.GetPos();
            return true;
        });
        const Vector4* s = source.GetScale();
        // The largest axis counts: a scale of (2, 5, 3) gives radius 5.
        w.radius = std::max(s->x, std::max(s->y, s->z));
        return false;
    });
    return n;
}

std::int32_t SetupStageForces(const CEventCtrl& events) {
    StageWind winds[kPhysicsForceCount];
    const std::int32_t n = CollectStageWinds(events, winds, kPhysicsForceCount);
    std::int32_t added = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        // A negative result means the force was not added, so the count returned can be lower than
        // n.
        added += AddPhysicsForce(WindForce(winds[i])) >= 0 ? 1 : 0;
    }
    return added;
}
