/*
 * Starts the stage's ambient sounds from a list of points and slides the chained ones along their
 * path as the camera moves. Setup copies the points, starts voices while entries are free and
 * keeps their handles; Update goes through those entries, lets ChainSource find the spot on the
 * chain and moves the 3D source there. Both rely on FindNearestPoint, which reads the copied
 * points. A negative handle marks a free entry. Entries are given back only by Reset, even if a
 * sound ends by itself, so Reset belongs before a second Setup.
 */
#include "Game/Sound/EnvSoundCtrl.h"

#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/MissionCtrl.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using CriLib::CSound;
using CriLib::SoundVector;
using platform::os::DebugPrint;

constexpr std::int32_t kEnvPlayer = 1;
constexpr std::size_t kAmbienceOffset = 48;

float DistanceSq(const Vector4& a, const Vector4& b) {
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

// The camera's eye; the origin without a game camera.
Vector4 Listener() {
    Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    CCameraCtrl* ctrl = CCameraCtrl::GetActive();
    Vyxlib::CCamera* camera = ctrl != nullptr ? ctrl->GetCamera() : nullptr;
    if (camera != nullptr) {
        camera->GetEye(&eye, false);
    }
    return eye;
}

// The unit vector from the source towards the listener.
SoundVector Towards(const Vector4& from, const Vector4& to) {
    // The callers pass the result to the kit as the source's velocity, with length 1 whatever the
    // distance. A listener right on the source gets the upward vector, which avoids a division by
    // zero.
    const float x = to.x - from.x;
    const float y = to.y - from.y;
    const float z = to.z - from.z;
    const float length = std::sqrt(x * x + y * y + z * z);
    return length > 0.0f ? SoundVector{x / length, y / length, z / length} : SoundVector{0.0f, 1.0f, 0.0f};
}

// The current mission phase's ambience field; 0 without an info record.
std::uint16_t AmbienceField() {
    // The 0 returned here makes Setup add the default ambience.
    if (sMsnWrk.info == nullptr || sMsnWrk.currentInfo < 0 || sMsnWrk.currentInfo >= sMsnWrk.infoCount) {
        return 0;
    }
    std::uint16_t value = 0;
    // The field is read by its byte offset, and memcpy does that without relying on alignment or
    // on the record's type.
    std::memcpy(&value,
                reinterpret_cast<const std::uint8_t*>(&sMsnWrk.info[sMsnWrk.currentInfo]) + kAmbienceOffset,
                sizeof(value));
    return value;
}

} // namespace

std::int32_t CEnvSoundCtrl::GetFreeEntry() const {
    for (std::int32_t i = 0; i < kEntryCount; ++i) {
        if (m_entries[i].handle < 0) {
            return i;
        }
    }
    return -1;
}

// Lets Setup start a chain once, although each of its points is in the list.
bool CEnvSoundCtrl::IsPlayingKey(std::uint32_t key) const {
    return std::any_of(std::begin(m_entries), std::end(m_entries),
                       [key](const Entry& e) { return e.handle >= 0 && e.key == key; });
}

std::int32_t CEnvSoundCtrl::FindNearestPoint(const Vector4& at, std::uint32_t sound,
                                             std::int32_t* neighbour) const {
    // Holds indices into m_points in array order, so points of other sounds in between do not
    // break a chain. Setup caps m_pointCount at kPointCap, so the list cannot overflow.
    std::int32_t chain[kPointCap];
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < m_pointCount; ++i) {
        if (m_points[i].sound == sound) {
            chain[n++] = i;
        }
    }
    *neighbour = -1;
    // A place in the chain list, not an index into m_points; the neighbours are therefore best - 1
    // and best + 1.
    std::int32_t best = -1;
    for (std::int32_t k = 0; k < n; ++k) {
        if (best < 0 ||
            DistanceSq(at, m_points[chain[k]].position) < DistanceSq(at, m_points[chain[best]].position)) {
            best = k;
        }
    }
    if (best < 0) {
        return -1;
    }
    // Of two neighbours, the one whose segment passes nearer the listener.
    float nearest = 0.0f;
    for (const std::int32_t side : {best - 1, best + 1}) {
        if (side < 0 || side >= n) {
            continue;
        }
        const Vector4& a = m_points[chain[best]].position;
        const Vector4& b = m_points[chain[side]].position;
        const Vector4 d{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
        const float length = d.x * d.x + d.y * d.y + d.z * d.z;
        // The foot of the perpendicular from the listener, as a fraction of the segment; length is
        // already squared. With a at the origin, b at (10, 0, 0) and the listener at (4, 3, 0), t
        // is 40 / 100 = 0.4, the foot is (4, 0, 0) and the squared distance 9. The clamp keeps the
        // foot between the two points.
        float t =
            length > 0.0f ? ((at.x - a.x) * d.x + (at.y - a.y) * d.y + (at.z - a.z) * d.z) / length : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const Vector4 p{a.x + d.x * t, a.y + d.y * t, a.z + d.z * t, 1.0f};
        const float distance = DistanceSq(at, p);
        if (*neighbour < 0 || distance < nearest) {
            *neighbour = chain[side];
            nearest = distance;
        }
    }
    return chain[best];
}

// A chain of one point has no neighbour and gives that point itself.
bool CEnvSoundCtrl::ChainSource(const Vector4& at, std::uint32_t sound, Vector4* out) const {
    std::int32_t neighbour = -1;
    const std::int32_t nearest = FindNearestPoint(at, sound, &neighbour);
    if (nearest < 0) {
        return false;
    }
    const Vector4& a = m_points[nearest].position;
    if (neighbour < 0) {
        *out = a;
        return true;
    }
    const Vector4& b = m_points[neighbour].position;
    const Vector4 d{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f};
    const float length = d.x * d.x + d.y * d.y + d.z * d.z;
    if (length <= 0.0f) {
        return false;
    }
    const float t =
        std::clamp(((at.x - a.x) * d.x + (at.y - a.y) * d.y + (at.z - a.z) * d.z) / length, 0.0f, 1.0f);
    *out = {a.x + d.x * t, a.y + d.y * t, a.z + d.z * t, 1.0f};
    return true;
}

void CEnvSoundCtrl::Setup(const EnvSoundPoint* points, std::int32_t count) {
    if (points == nullptr || count < 0) {
        count = 0;
    }
    // Clamped before the copy, because m_points has room for kPointCap points and no more.
    if (count > kPointCap) {
        DebugPrint("CEnvSoundCtrl::Setup: %d sound points, the first %d kept\n", count, kPointCap);
        count = kPointCap;
    }
    m_pointCount = count;
    std::copy(points, points + count, m_points);
    const Vector4 listener = Listener();
    for (std::int32_t i = 0; i < m_pointCount; ++i) {
        const std::int32_t slot = GetFreeEntry();
        if (slot < 0) {
            break;
        }
        const EnvSoundPoint& point = m_points[i];
        if (point.chain != 0 && IsPlayingKey(point.sound)) {
            continue;
        }
        Vector4 at = point.position;
        if (point.chain != 0) {
            std::int32_t neighbour = -1;
            // The point at i matches its own sound number, so the search cannot return -1 here.
            // The voice starts at a chain point, and the next Update slides it along the segment.
            at = m_points[FindNearestPoint(listener, point.sound, &neighbour)].position;
        }
        const SoundId id = SoundIdOf(point.sound);
        SoundHandle handle = -1;
        if (point.positional != 0) {
            const SoundVector position{at.x, at.y, at.z};
            const SoundVector velocity = Towards(at, listener);
            handle = CSound::Play3D(id, &position, &velocity, 0, 1.0f, 1, 0, 0, kEnvPlayer);
        } else {
            handle = CSound::Play(id, 0.0f, 1.0f, 1.0f, 1, kEnvPlayer, -1);
        }
        // The slot stays free for the next point, and a chain whose start failed is tried again at
        // its next point.
        if (handle < 0) {
            continue;
        }
        m_entries[slot] = {handle, point.sound, point.positional, point.chain};
    }
    if (AmbienceField() == 0) {
        const std::int32_t slot = GetFreeEntry();
        const SoundHandle handle =
            slot >= 0 ? CSound::Play(kDefaultAmbience, 0.0f, 1.0f, 1.0f, 1, kEnvPlayer, -1) : -1;
        if (handle >= 0) {
            // Key 1 is the matching sound number: SoundIdOf(1) gives 0x20000 | 103 = 0x20067, the
            // default ambience. It is not positional, so Update passes over it.
            m_entries[slot] = {handle, 1, 0, 0};
        }
    }
    const std::int32_t used = static_cast<std::int32_t>(std::count_if(
        std::begin(m_entries), std::end(m_entries), [](const Entry& e) { return e.handle >= 0; }));
    DebugPrint("CEnvSoundCtrl::Setup: %d sounds from %d points\n", used, m_pointCount);
}

void CEnvSoundCtrl::Update() {
    const Vector4 listener = Listener();
    for (const Entry& entry : m_entries) {
        if (entry.handle < 0 || entry.positional == 0 || entry.chain == 0) {
            continue;
        }
        Vector4 at{};
        // Without a result the source keeps its last position.
        if (!ChainSource(listener, entry.key, &at)) {
            continue;
        }
        const SoundVector position{at.x, at.y, at.z};
        const SoundVector velocity = Towards(at, listener);
        CSound::Set3DSource(entry.handle, &position, &velocity);
    }
}

// The handles stay in their entries during the pause, which is how Resume finds them again.
void CEnvSoundCtrl::Pause() {
    for (const Entry& entry : m_entries) {
        if (entry.handle >= 0 && CSound::IsHandlePlaying(entry.handle)) {
            CSound::PauseHandle(entry.handle);
        }
    }
}

void CEnvSoundCtrl::Resume() {
    for (const Entry& entry : m_entries) {
        if (entry.handle >= 0 && !CSound::IsHandlePlaying(entry.handle)) {
            CSound::ResumeHandle(entry.handle);
        }
    }
}

void CEnvSoundCtrl::Reset() {
    // Stops by bank, so it also reaches sounds of bank 2 that no entry holds. The points remain,
    // but without handles Update has nothing to move.
    CSound::StopByAcb(kBank);
    for (Entry& entry : m_entries) {
        entry = Entry{};
    }
}
