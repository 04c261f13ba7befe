/*
 * Turns a joint's matrix into root travel per update, and speeds up joint lookup in a motion.
 * Update measures each pose against the position and heading kept from the previous call, so it
 * belongs after the motion's own update. The index has its own order: get the size, build into a
 * caller's buffer, then call FindJoint; until it is built, lookup falls back to the base class.
 */
#include "Engine/Motion/EVRuvMovable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void CEVRuvMovable::Reset() {
    CRuvMovable::Reset();
    m_FirstUpdate = 1;
}

void CEVRuvMovable::TakeStateOf(const Vyxlib::CRuvMovable& other) {
    other.GetPosition(&m_Position);
    other.GetHeading(&m_Heading);
    other.GetPositionDelta(&m_PositionDelta);
    other.GetHeadingDelta(&m_HeadingDelta);
}

void CEVRuvMovable::Bind(const Vyxlib::CRuvInstance& instance) {
    m_FirstUpdate = 1;
    CRuvMovable::Bind(instance);
}

void CEVRuvMovable::Update(const Vyxlib::CRuvInstance& instance) {
    const Matrix44* matrices = instance.GetMatrices();
    if (m_Joint < 0 || matrices == nullptr) {
        return;
    }
    const Matrix44& j = matrices[m_Joint];
    const Vector4 t{j.m[3][0], j.m[3][1], j.m[3][2], 1.0f};
    // With row vectors, a turn by a about y has m[0][2] = -sin a and m[2][2] = cos a, so this
    // yields a: -1 and 0 give pi/2.
    const Vector4 r{0.0f, std::atan2(-j.m[0][2], j.m[2][2]), 0.0f, 1.0f};
    if (instance.IsEndPassed()) {
        // The wrap: no change this update, and the next one measures from the origin again.
        m_Position = m_Heading = m_PositionDelta = m_HeadingDelta = {0.0f, 0.0f, 0.0f, 1.0f};
        m_FirstUpdate = 0;
        return;
    }
    // When the loop starts past 0, the first pose after Reset or Bind is only stored, since its
    // offset from the old position is not travel. At z = 3, then 3.5, the z deltas are 0 and 0.5.
    if (m_FirstUpdate != 0 && instance.GetLoopStart() > 0.0f) {
        m_PositionDelta = m_HeadingDelta = {0.0f, 0.0f, 0.0f, 1.0f};
    } else {
        m_PositionDelta = {t.x - m_Position.x, t.y - m_Position.y, t.z - m_Position.z, 0.0f};
        m_HeadingDelta = {0.0f, r.y - m_Heading.y, 0.0f, 0.0f};
    }
    m_Position = t;
    m_Heading = r;
    m_FirstUpdate = 0;
}

void CopyRuvMovableState(RuvMovableState* record, const Vyxlib::CRuvMovable& movable) {
    if (record == nullptr) {
        return;
    }
    movable.GetPositionDelta(&record->m_PositionDelta);
    movable.GetHeadingDelta(&record->m_HeadingDelta);
    movable.GetPosition(&record->m_Position);
    movable.GetHeading(&record->m_Heading);
}

std::int32_t COpenRuv::Release() {
    // The index memory belongs to BuildChannelIndex's caller, so only the pointer is dropped. A
    // size of 0 makes the next motion compute its own.
    m_Index = nullptr;
    m_IndexSize = 0;
    return CRuv::Release();
}

std::uint32_t COpenRuv::GetChannelIndexSize() {
    if (GetKeyFormat() == Vyxlib::kRuvKey16 || GetJointCount() <= 0) {
        return 0;
    }
    if (m_IndexSize == 0) {
        // Five joints take 40 bytes, rounded up to 48.
        m_IndexSize = (static_cast<std::uint32_t>(GetJointCount()) * 8 + 15) / 16 * 16;
    }
    return m_IndexSize;
}

void COpenRuv::BuildChannelIndex(void* buffer) {
    const std::uint32_t bytes = GetChannelIndexSize();
    if (buffer == nullptr || bytes == 0) {
        return;
    }
    std::memset(buffer, 0, bytes);
    auto* entries = static_cast<Entry*>(buffer);
    const std::int32_t count = GetJointCount();
    for (std::int32_t c = 0; c < count; ++c) {
        entries[c] = {GetJointIds()[c], static_cast<std::uint32_t>(c)};
    }
    std::sort(entries, entries + count, [](const Entry& a, const Entry& b) { return a.m_Id < b.m_Id; });
    m_Index = entries;
}

std::int32_t COpenRuv::FindJoint(std::uint32_t id) const {
    if (m_Index == nullptr) {
        return CRuv::FindJoint(id);
    }
    // Relies on the sort by id: ids 7, 3, 9 are stored as (3,1), (7,0), (9,2), and looking up 9
    // returns channel 2.
    std::int32_t lo = 0;
    std::int32_t hi = GetJointCount() - 1;
    while (lo <= hi) {
        const std::int32_t mid = (lo + hi) / 2;
        if (m_Index[mid].m_Id == id) {
            return static_cast<std::int32_t>(m_Index[mid].m_Channel);
        }
        if (m_Index[mid].m_Id < id) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return -1;
}
