// The festival dancers' spots: the formations seen as dance spots. The dancers write from their jobs
// (under the controller's lock) and read the copy the sync walk latched, so a follower never sees a
// leader's record half written and every dancer of a spot sees one interruption in the same frame.
#include "Game/Obj/Enemy/EnemyCtrl.h"

namespace {

constexpr std::uint32_t kDancerKind = 85;
constexpr std::int32_t kSoloDancerType = 1;

bool IsSpotIndex(std::int32_t index) {
    return index >= 0 && index < kEnemyFormations;
}

} // namespace

std::int32_t CEnemyDanceSpots::GetTemplateKind() const {
    const PlacementRecord& record = m_ctrl.GetDanceTemplate();
    return record.head.kind == kDancerKind && record.enemy.Enemy == kSoloDancerType ? kDanceTemplateSolo : 0;
}

Vector4 CEnemyDanceSpots::GetTemplatePosition() const {
    const PlacementRecord& record = m_ctrl.GetDanceTemplate();
    return Vector4{record.head.pos[0], record.head.pos[1], record.head.pos[2], 1.0f};
}

ZakoDanceGrant CEnemyDanceSpots::Reserve(const Vector4& at) {
    return m_ctrl.ReserveDanceSpot(at);
}

bool CEnemyDanceSpots::Read(std::int32_t index, ZakoDanceSpot* out) const {
    return m_ctrl.ReadDanceSpot(index, out);
}

void CEnemyDanceSpots::WriteLeader(std::int32_t index, float frame, std::int32_t kind, std::int32_t number) {
    m_ctrl.FormationSet(index, frame, static_cast<std::uint16_t>(kind), static_cast<std::uint16_t>(number));
}

void CEnemyDanceSpots::Interrupt(std::int32_t index) {
    m_ctrl.FormationMarkRelease(index);
}

void CEnemyDanceSpots::Release(std::int32_t index) {
    (void)m_ctrl.ReleaseDanceSpot(index);
}

ZakoDanceGrant CEnemyCtrl::ReserveDanceSpot(const Vector4& at) {
    ZakoDanceGrant grant;
    const PlacementRecord& record = m_DanceTemplate;
    // A dancer that came from no dancer's or group's record (a summoned one) has no spot to go to.
    if (record.head.kind != kDancerKind && record.head.kind != kPlacementGroupKind) {
        return grant;
    }
    Vector4 point = at;
    std::int32_t place = -1;
    float offset = 0.0f;
    const std::int32_t f = FormationJoin(record, &point, &place, &offset);
    if (f < 0) {
        return grant;
    }
    Vyxlib::CMutexGuard guard(m_mutex);
    grant.index = f;
    grant.centre = m_Formations[f].centre;
    grant.position = point;
    grant.slot = place;
    grant.radius = offset;
    grant.kind = record.head.kind & 0xFFu;
    return grant;
}

bool CEnemyCtrl::ReleaseDanceSpot(std::int32_t index) {
    if (!IsSpotIndex(index)) {
        return false;
    }
    {
        Vyxlib::CMutexGuard guard(m_mutex);
        if (m_Formations[index].inUse == 0) {
            return false;
        }
    }
    FormationLeave(index);
    return true;
}

bool CEnemyCtrl::ReadDanceSpot(std::int32_t index, ZakoDanceSpot* out) const {
    if (!IsSpotIndex(index)) {
        return false;
    }
    *out = m_DanceLatched[index];
    return true;
}

void CEnemyCtrl::LatchDanceSpots() {
    Vyxlib::CMutexGuard guard(m_mutex);
    for (std::int32_t f = 0; f < kEnemyFormations; ++f) {
        const EnemyFormation& formation = m_Formations[f];
        ZakoDanceSpot& spot = m_DanceLatched[f];
        spot.active = formation.inUse;
        spot.interrupted = formation.release;
        spot.leaderFrame = formation.storedFloat;
        spot.leaderKind = formation.storedA;
        spot.leaderNumber = formation.storedB;
        spot.ringRadius = static_cast<float>(formation.group.group.AreaSize[0]);
        spot.halved = formation.group.group.AreaType != 0 ? 1 : 0;
    }
}
