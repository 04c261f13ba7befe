// The enemy controller's formations (common enemies placed from a group record, and kind 85) and the
// routes of the missions that walk them.
#include "Game/Obj/Enemy/EnemyCtrl.h"

#include "platform/os/DebugLog.h"
#include "Source_Dx11/System/Random.h"

#include <cmath>
#include <cstring>

using platform::os::DebugPrint;

namespace {

constexpr float kDegToRad = 3.14159265f / 180.0f;

// The tolerance is absolute. From 16 upwards neighbouring floats lie further apart than 1e-6, so
// large coordinates match only when exactly equal.
bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-6f;
}

// Two placement records stand for the same formation.
bool SameRecord(const PlacementRecord& a, const PlacementRecord& b) {
    for (std::int32_t k = 0; k < 3; ++k) {
        if (!Near(a.head.pos[k], b.head.pos[k]) || !Near(a.head.rot[k], b.head.rot[k]) ||
            !Near(a.head.scale[k], b.head.scale[k])) {
            return false;
        }
    }
    // Only bytes 36 to 43, 48 to 59, 68 and 69 are compared here. Records that differ only in
    // bytes 44 to 47 or 60 to 67 still count as the same formation.
    return std::memcmp(a.bytes + 36, b.bytes + 36, 8) == 0 && std::memcmp(a.bytes + 48, b.bytes + 48, 12) == 0 &&
           a.bytes[68] == b.bytes[68] && a.bytes[69] == b.bytes[69];
}

// Place k of the formation's ring at the caller's own height (point->y on entry).
void PlacePoint(const EnemyFormation& formation, Vector4* point, float* offset) {
    const std::int32_t k = formation.placeCounter - formation.festivalCount;
    // The angle starts at the centre's +z side and turns towards +x: with 4 places, k = 1 gives 90
    // degrees, so the point lies a full radius along +x.
    const float angle = 360.0f / static_cast<float>(formation.places) * static_cast<float>(k) * kDegToRad;
    float radius = static_cast<float>(formation.group.group.AreaSize[0]);
    if (formation.group.group.AreaType != 0) {
        radius *= 0.5f;
    }
    // A draw of 0 gives -0.35, 500 gives 0 and 999 gives about 0.349, so members do not stand on
    // an exact circle. Only this deviation goes back through offset, not the whole radius.
    const float extra = static_cast<float>(Vyxlib::StageRand() % 1000) * 0.001f * 0.7f - 0.35f;
    radius += extra;
    *offset = extra;
    point->x = formation.centre.x + std::sin(angle) * radius;
    point->z = formation.centre.z + std::cos(angle) * radius;
    point->w = 1.0f;
}

// Also runs on a formation that a festival record opened; the centre then moves to the group's
// position.
void TakeGroupPart(EnemyFormation& formation, const PlacementRecord& record) {
    formation.group = record;
    formation.groupTaken = 1;
    formation.centre = Vector4{record.head.pos[0], record.head.pos[1], record.head.pos[2], 1.0f};
    // Zero places would divide the ring by zero.
    const std::uint8_t count = record.group.Member[0].count;
    formation.places = count > 0 ? count : 1;
}

} // namespace

// Finds or opens the formation for a record and returns its index, or -1 with the outputs
// untouched when no slot is left. The caller's point->y is kept as the height. One lock covers
// both passes, so two threads cannot claim the same slot or place.
std::int32_t CEnemyCtrl::FormationJoin(const PlacementRecord& record, Vector4* point, std::int32_t* place,
                                       float* offset) {
    const bool group = record.head.kind == kPlacementGroupKind;
    Vyxlib::CMutexGuard guard(m_mutex);
    auto joinGroup = [&](std::int32_t f) {
        EnemyFormation& formation = m_Formations[f];
        *place = formation.placeCounter;
        // PlacePoint reads placeCounter, so the counter may rise only afterwards. Joining is not
        // capped at places: with 4 places, k = 5 comes to 450 degrees and shares the angle of k =
        // 1.
        PlacePoint(formation, point, offset);
        ++formation.placeCounter;
        formation.inUse = 1;
        return f;
    };
    auto joinFestival = [&](std::int32_t f) {
        *place = 0;
        *offset = 0.0f;
        *point = Vector4{record.head.pos[0], point->y, record.head.pos[2], 1.0f};
        m_Formations[f].inUse = 1;
        return f;
    };
    // Formations in use are searched first; opening a free slot at once could split members whose
    // formation sits at a higher index.
    for (std::int32_t f = 0; f < kEnemyFormations; ++f) {
        EnemyFormation& formation = m_Formations[f];
        if (formation.inUse == 0) {
            continue;
        }
        if (group) {
            // The first formation in use without a group part takes the record, even if a later
            // one already holds the same record.
            if (formation.groupTaken == 0) {
                TakeGroupPart(formation, record);
                return joinGroup(f);
            }
            if (SameRecord(formation.group, record)) {
                return joinGroup(f);
            }
        } else {
            if (formation.festivalCount == 0) {
                formation.festival = record;
                formation.festivalCount = 1;
                return joinFestival(f);
            }
            if (SameRecord(formation.festival, record)) {
                ++formation.festivalCount;
                return joinFestival(f);
            }
        }
    }
    for (std::int32_t f = 0; f < kEnemyFormations; ++f) {
        EnemyFormation& formation = m_Formations[f];
        if (formation.inUse != 0) {
            continue;
        }
        // FormationSet writes without checking inUse, so a free slot may hold old values; the
        // reset keeps them from the new formation.
        formation = EnemyFormation{};
        if (group) {
            TakeGroupPart(formation, record);
            return joinGroup(f);
        }
        formation.festival = record;
        formation.festivalCount = 1;
        formation.places = 1;
        // A spot of its own dances round where its dancer was placed.
        formation.centre = Vector4{record.head.pos[0], record.head.pos[1], record.head.pos[2], 1.0f};
        return joinFestival(f);
    }
    return -1;
}

// Hands out one more place of a formation that already exists, and refuses once it is marked for
// release or its ring is full. With 3 places and no festival record, the join takes place 0, two
// calls here give 1 and 2, and the third returns false.
bool CEnemyCtrl::FormationNext(std::int32_t index, Vector4* point, std::int32_t* place, float* offset) {
    if (index < 0 || index >= kEnemyFormations) {
        return false;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyFormation& formation = m_Formations[index];
    if (formation.inUse == 0 || formation.release != 0 ||
        formation.placeCounter - formation.festivalCount >= formation.places) {
        return false;
    }
    *place = formation.placeCounter;
    PlacePoint(formation, point, offset);
    ++formation.placeCounter;
    return true;
}

// Gives back one place. When the counter is at zero the whole slot is reset, which drops the
// records, the release mark and the stored values and frees the index for another formation.
void CEnemyCtrl::FormationLeave(std::int32_t index) {
    if (index < 0 || index >= kEnemyFormations) {
        return;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyFormation& formation = m_Formations[index];
    if (formation.placeCounter > 0) {
        --formation.placeCounter;
    }
    if (formation.placeCounter == 0) {
        formation = EnemyFormation{};
    }
}

// True tells the caller it no longer belongs to the formation, either because the slot is already
// free or because it has just left. A member must stop asking after that, as another call could
// give back someone else's place.
bool CEnemyCtrl::FormationLeaveIfReleased(std::int32_t index) {
    if (index < 0 || index >= kEnemyFormations) {
        return false;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyFormation& formation = m_Formations[index];
    if (formation.inUse == 0) {
        return true;
    }
    if (formation.release == 0) {
        return false;
    }
    // FormationLeave locks m_mutex again while this guard still holds it, so the mutex has to
    // allow repeated locking by one thread.
    FormationLeave(index);
    return true;
}

// The mark stays until the slot is reset, so each member can notice it in its own time through
// FormationLeaveIfReleased.
void CEnemyCtrl::FormationMarkRelease(std::int32_t index) {
    if (index < 0 || index >= kEnemyFormations) {
        return;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    if (m_Formations[index].inUse != 0) {
        m_Formations[index].release = 1;
    }
}

// All three values are read under one lock, so they come from the same FormationSet call. True
// only means the index is in range; a free slot is read as well.
bool CEnemyCtrl::FormationGet(std::int32_t index, float* value, std::uint16_t* a, std::uint16_t* b) const {
    if (index < 0 || index >= kEnemyFormations) {
        return false;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    const EnemyFormation& formation = m_Formations[index];
    *value = formation.storedFloat;
    *a = formation.storedA;
    *b = formation.storedB;
    return true;
}

void CEnemyCtrl::FormationSet(std::int32_t index, float value, std::uint16_t a, std::uint16_t b) {
    if (index < 0 || index >= kEnemyFormations) {
        return;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    EnemyFormation& formation = m_Formations[index];
    formation.storedFloat = value;
    formation.storedA = a;
    formation.storedB = b;
}

// The table is cleared before the mission check, so a mission outside 563 to 602 ends with no
// routes instead of keeping the previous ones.
void CEnemyCtrl::SetupRoutes(std::int32_t missionId) {
    for (EnemyRoute& route : m_Routes) {
        route = EnemyRoute{};
    }
    if (missionId < 563 || missionId > 602 || m_links.routeAreaCount == nullptr || m_links.routeArea == nullptr) {
        return;
    }
    const std::int32_t count = m_links.routeAreaCount();
    for (std::int32_t a = 0; a < count; ++a) {
        Vector4 pos;
        std::int32_t type = 0;
        std::int16_t values[3] = {};
        if (!m_links.routeArea(a, &pos, &type, values) || type != 13) {
            continue;
        }
        // An area's values are route, point and route id: area 17 with 2, 5, 40 sets points[5] of
        // route 2 to 17 and its id to 40.
        const std::int32_t r = values[0];
        const std::int32_t p = values[1];
        // The numbers come from the event data: a route or point outside the table is left out.
        if (r < 0 || r >= kEnemyRoutes || p < 0 || p >= kEnemyRoutePoints) {
            DebugPrint("CEnemyCtrl::SetupRoutes: area %d names route %d point %d, outside 0..31, 0..63\n", a, r, p);
            continue;
        }
        EnemyRoute& route = m_Routes[r];
        route.points[p] = static_cast<std::int16_t>(a);
        route.id = values[2];
        // This counts accepted areas, not the highest point number. The lookups walk 0 to count -
        // 1, so they rely on a route's points being numbered from 0 without gaps or repeats.
        if (route.count < kEnemyRoutePoints) {
            ++route.count;
        }
    }
}

// Returns the area number of the closest point among all routes with this id, or -1 with route and
// point unwritten. The table holds only area numbers, so positions are fetched afresh through the
// link.
std::int32_t CEnemyCtrl::FindNearestRoutePoint(std::int32_t routeId, const Vector4& pos, std::int32_t* route,
                                               std::int32_t* point) const {
    if (m_links.routeArea == nullptr) {
        return -1;
    }
    std::int32_t found = -1;
    float best = 0.0f;
    for (std::int32_t r = 0; r < kEnemyRoutes; ++r) {
        const EnemyRoute& entry = m_Routes[r];
        if (entry.count <= 0 || entry.id != routeId) {
            continue;
        }
        for (std::int32_t p = 0; p < entry.count; ++p) {
            Vector4 at;
            std::int32_t type = 0;
            std::int16_t values[3] = {};
            if (!m_links.routeArea(entry.points[p], &at, &type, values)) {
                continue;
            }
            const float dx = at.x - pos.x;
            const float dy = at.y - pos.y;
            const float dz = at.z - pos.z;
            const float d = dx * dx + dy * dy + dz * dz;
            // Squared distances are enough for comparing. On a tie the later point wins.
            if (found < 0 || d <= best) {
                found = entry.points[p];
                best = d;
                *route = r;
                *point = p;
            }
        }
    }
    return found;
}

// Takes the route and point that FindNearestRoutePoint reported and returns an area number. On a
// route of 3 points, point 1 leads to points[2], while point 2 is the end and gives -1; routes do
// not loop.
std::int32_t CEnemyCtrl::GetNextRoutePoint(std::int32_t route, std::int32_t point) const {
    if (route < 0 || route >= kEnemyRoutes || point < 0 || point + 1 >= m_Routes[route].count) {
        return -1;
    }
    return m_Routes[route].points[point + 1];
}
