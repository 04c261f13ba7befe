/*
 * Turns one event placement record into an oriented rectangle on the ground and tests points
 * against it. SetData does the work once: it copies the record's values, then turns half the width
 * and depth by the yaw into four corners. IsInside reads just those corners and the validity flag,
 * so moving an area means calling SetData again.
 */
#include "Game/Obj/Event/EventArea.h"

#include "platform/os/DebugLog.h"

#include <cmath>
#include <cstring>

namespace {

Vector4 Normalized(float x, float y, float z) {
    const float len = std::sqrt(x * x + y * y + z * z);
    // A point exactly on a corner has no direction; the zero vector gives a dot product of 0,
    // which counts as inside.
    if (len <= 0.0f) {
        return Vector4{};
    }
    return Vector4{x / len, y / len, z / len, 0.0f};
}

bool Finite3(const float v[3]) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

void CEventArea::SetData(const PlacementRecord& record, CEventCtrl* ctrl) {
    const stEventData& e = record.event;
    std::memcpy(m_Image, record.bytes + 48, kImageSize);
    m_EventType = e.EventType;
    m_Release = e.EventRelease;
    m_GroupID = e.GroupID;
    m_LinkIndex = e.LinkEvent;
    for (std::int32_t i = 0; i < 4; ++i) {
        m_BarrierID[i] = e.BarrierID[i];
    }
    for (std::int32_t i = 0; i < 3; ++i) {
        m_Generic[i] = e.Value[i];
    }
    m_EventCount = e.EventCount;
    m_FlagBytes[0] = e.HasHeight;
    m_FlagBytes[1] = e.ReleaseAtOnce;
    m_FlagBytes[2] = e.BarrierSlot;
    m_FlagBytes[3] = e.pad79;
    m_pCtrl = ctrl;
    const stPlacementHead& h = e.head;
    m_Pos = Vector4{h.pos[0], h.pos[1], h.pos[2], 1.0f};
    m_Rot = Vector4{h.rot[0], h.rot[1], h.rot[2], 1.0f};
    m_Scale = Vector4{h.scale[0], h.scale[1], h.scale[2], 1.0f};
    // A negative release means no condition, so the area starts out released.
    m_Flags = m_Release < 0 ? kAreaReleased : 0u;
    m_Width = e.Width;
    m_Depth = e.Depth;
    // NaN fails every edge test, which would make the area hold everyone.
    m_Valid = Finite3(h.pos) && Finite3(h.scale) && std::isfinite(h.rot[1]) && std::isfinite(m_Width) &&
                      std::isfinite(m_Depth)
                  ? 1
                  : 0;
    if (m_Valid == 0) {
        platform::os::DebugPrint("CEventArea::SetData: event type %d has a non-finite position, size or yaw; "
                                 "it never fires\n",
                                 m_EventType);
    }
    const float s = std::sin(m_Rot.y);
    const float c = std::cos(m_Rot.y);
    const float hw = m_Width * 0.5f;
    const float hd = m_Depth * 0.5f;
    // (hw, 0, 0) and (0, 0, hd) turned about y by the yaw.
    const float ax = hw * c;
    const float az = -hw * s;
    const float bx = hd * s;
    const float bz = hd * c;
    // The signs walk round the rim, so neighbouring corners share an edge. Width 4, depth 2, yaw 0
    // at the origin gives (2,1), (2,-1), (-2,-1), (-2,1) in x and z.
    const float sx[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    const float sz[4] = {1.0f, -1.0f, -1.0f, 1.0f};
    for (std::int32_t i = 0; i < 4; ++i) {
        m_Corner[i] = Vector4{m_Pos.x + sx[i] * ax + sz[i] * bx, 0.0f, m_Pos.z + sx[i] * az + sz[i] * bz, 1.0f};
    }
}

// Each corner rejects points behind it along the edge to the next one. The corners all have y 0,
// so height never changes the sign.
bool CEventArea::IsInside(const Vector4& p) const {
    if (m_Valid == 0) {
        return false;
    }
    for (std::int32_t i = 0; i < 4; ++i) {
        const Vector4& a = m_Corner[i];
        const Vector4& b = m_Corner[(i + 1) & 3];
        const Vector4 d = Normalized(p.x - a.x, p.y - a.y, p.z - a.z);
        const Vector4 e = Normalized(b.x - a.x, b.y - a.y, b.z - a.z);
        if (d.x * e.x + d.y * e.y + d.z * e.z < 0.0f) {
            return false;
        }
    }
    return true;
}

std::int16_t CEventArea::GetKey() const {
    std::int16_t key = 0;
    std::memcpy(&key, m_Image + 24, sizeof(key));
    return key;
}
