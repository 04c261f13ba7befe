/*
 * Keeps a fixed pool of joint sways that fade from a starting angle to their end angle.
 * AddPhysicsAttach only reserves an index and queues the request; UpdatePhysicsAttach later moves
 * the queue into the entries and advances them, and ApplyPhysicsAttach puts the current angles on
 * a model instance. The lock covers the queue and its reservations. Entries hold plain pointers to
 * their owners and instances, so an owner must be released from the pool before it goes away.
 */
#include "Game/Physics/PhysicsAttach.h"

#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Mutex.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct QueuedAttach {
    std::int32_t index = -1;
    PhysicsAttachRequest request;
    const IPhysicsAttachOwner* owner = nullptr;
    CPhyGex2Instance* instance = nullptr;
};

struct AttachPool {
    Vyxlib::CMutex lock;                                      // guards pending, queue, queued
    std::array<std::uint8_t, kPhysicsAttachCount> pending{};  // under lock: index reserved by a queued add
    std::array<QueuedAttach, kPhysicsAttachCount> queue{};    // under lock
    std::int32_t queued = 0;                                  // under lock
    std::array<PhysicsAttach, kPhysicsAttachCount> entries{}; // written with the lock held, no job running
    std::int32_t count = 0;                                   // adds since the last Init; bounds the walk
    std::uint8_t enabled = 0;
};
AttachPool g_attach;

void End(PhysicsAttach& e) {
    e.m_inUse = 0;
    e.m_owner = nullptr;
    e.m_current = e.m_to;
}

// Frees the reserved index and moves the last queued add into the gap, so the queue order changes
// and a caller that loops must walk downwards.
void DropQueued(std::int32_t q) {
    g_attach.pending[g_attach.queue[q].index] = 0;
    g_attach.queue[q] = g_attach.queue[--g_attach.queued];
}

} // namespace

// A hit at (1, 0, 0) with yaw 0, radius 2 and spread 25 gives an angle of +pi/2 and a side of 0.5,
// so y starts at 0.5 x 2.042035 x 0.75, about 0.766. m_to is not set and keeps its default.
PhysicsAttachRequest MakeHitJolt(const Vector4& toHit, float yaw, float radius, std::int32_t joint,
                                 std::uint32_t tilt, std::uint32_t spread) {
    float angle = WrapAngle(std::atan2(toHit.x, toHit.z) - yaw);
    // Both ends of the wrap mean straight behind; folding them into one gives such a hit a fixed,
    // positive side.
    if (angle <= -kPi) {
        angle = kPi;
    }
    // The radius is a divisor below, so one close to zero is replaced by 1.
    if (std::fabs(radius) <= 0.001f) {
        radius = 1.0f;
    }
    const float distance = std::sqrt(toHit.x * toHit.x + toHit.y * toHit.y + toHit.z * toHit.z);
    float side = std::min(distance, radius) / radius;
    if (angle < 0.0f) {
        side = -side;
    }
    PhysicsAttachRequest request;
    request.m_joint = joint;
    request.m_duration = 90.0f;
    // The remainder runs from 0 to 12579, which gives -0.629 to 0.6289.
    request.m_from.x = static_cast<float>(static_cast<std::int32_t>(tilt % 12580u) - 6290) * 0.0001f;
    request.m_from.y = side * 2.042035f * (static_cast<float>(spread % 50u) * 0.01f + 0.5f);
    return request;
}

std::int32_t AddPhysicsAttach(const PhysicsAttachRequest& request, const IPhysicsAttachOwner* owner) {
    CPhyGex2Instance* instance = owner != nullptr ? owner->GetBodyInstance() : nullptr;
    if (instance == nullptr || request.m_joint < 0) {
        return -1;
    }
    Vyxlib::CMutexGuard guard(g_attach.lock);
    // A second hit while the first still waits replaces it.
    for (std::int32_t q = 0; q < g_attach.queued; ++q) {
        if (g_attach.queue[q].owner == owner) {
            g_attach.queue[q].request = request;
            g_attach.queue[q].instance = instance;
            return g_attach.queue[q].index;
        }
    }
    std::int32_t index = -1;
    // An owner that already sways gets its own entry again, so a new hit restarts that sway and
    // does not add a second one.
    for (std::int32_t i = 0; i < kPhysicsAttachCount; ++i) {
        if (g_attach.entries[i].m_inUse != 0 && g_attach.entries[i].m_owner == owner) {
            index = i;
            break;
        }
    }
    for (std::int32_t i = 0; i < kPhysicsAttachCount && index < 0; ++i) {
        if (g_attach.entries[i].m_inUse == 0 && g_attach.pending[i] == 0) {
            index = i;
        }
    }
    if (index < 0) {
        return -1;
    }
    // Queued adds hold distinct indices, because a reserved entry is not handed to another owner.
    // The queue therefore cannot outgrow the pool.
    g_attach.pending[index] = 1;
    g_attach.queue[g_attach.queued++] = {index, request, owner, instance};
    return index;
}

void UpdatePhysicsAttach(float frames) {
    Vyxlib::CMutexGuard guard(g_attach.lock);
    for (std::int32_t q = 0; q < g_attach.queued; ++q) {
        const QueuedAttach& add = g_attach.queue[q];
        PhysicsAttach& e = g_attach.entries[add.index];
        e.m_duration = add.request.m_duration;
        e.m_time = 0.0f;
        e.m_joint = add.request.m_joint;
        e.m_owner = add.owner;
        e.m_phase = 1;
        e.m_instance = add.instance;
        e.m_inUse = 1;
        e.m_current = add.request.m_from;
        e.m_target = add.request.m_to;
        e.m_from = add.request.m_from;
        e.m_to = add.request.m_to;
        g_attach.pending[add.index] = 0;
        ++g_attach.count;
    }
    g_attach.queued = 0;
    std::int32_t walked = 0;
    for (PhysicsAttach& e : g_attach.entries) {
        // The count is not lowered when entries end, so it is at least the number in use, and
        // stopping here cannot miss a live one.
        if (walked >= g_attach.count) {
            break;
        }
        if (e.m_inUse == 0) {
            continue;
        }
        ++walked;
        e.m_time += frames;
        // An entry added above is already advanced by this call. Testing the time first also ends
        // a zero duration before the division below.
        if (e.m_time >= e.m_duration || !e.m_owner->IsAction(kHitActionCategory, -1) ||
            e.m_owner->GetActionNumber() >= kHitSwayNumberEnd) {
            End(e);
            continue;
        }
        // After 45 of 90 frames t is 0.5 and the angles are halfway to m_to.
        const float t = e.m_time / e.m_duration;
        e.m_current.x = e.m_from.x + (e.m_to.x - e.m_from.x) * t;
        e.m_current.y = e.m_from.y + (e.m_to.y - e.m_from.y) * t;
        e.m_current.z = e.m_from.z + (e.m_to.z - e.m_from.z) * t;
    }
}

// Reads the entries without the lock; adds made meanwhile touch only the queue and the
// reservations.
void ApplyPhysicsAttach(CPhyGex2Instance* instance) {
    if (instance == nullptr) {
        return;
    }
    for (const PhysicsAttach& e : g_attach.entries) {
        if (e.m_inUse != 0 && e.m_instance == instance) {
            instance->SetJointAdjustAngle(e.m_current.x, e.m_current.y, e.m_current.z, e.m_joint);
        }
    }
}

void InitPhysicsAttach() {
    Vyxlib::CMutexGuard guard(g_attach.lock);
    g_attach.entries.fill(PhysicsAttach{});
    g_attach.pending.fill(0);
    g_attach.queued = 0;
    g_attach.count = 0;
    g_attach.enabled = 1;
}

// Only the flag changes; entries and queued adds stay until the next InitPhysicsAttach.
void ExitPhysicsAttach() {
    g_attach.enabled = 0;
}

bool IsPhysicsAttachEnabled() {
    return g_attach.enabled != 0;
}

void RemovePhysicsAttach(std::int32_t index) {
    if (index < 0 || index >= kPhysicsAttachCount) {
        return;
    }
    Vyxlib::CMutexGuard guard(g_attach.lock);
    g_attach.entries[index].m_inUse = 0;
    g_attach.entries[index].m_owner = nullptr;
}

void ReleasePhysicsAttach(const IPhysicsAttachOwner* owner) {
    if (owner == nullptr) {
        return;
    }
    Vyxlib::CMutexGuard guard(g_attach.lock);
    // Walking down means that the add DropQueued moves into the gap has already been looked at.
    for (std::int32_t q = g_attach.queued - 1; q >= 0; --q) {
        if (g_attach.queue[q].owner == owner) {
            DropQueued(q);
        }
    }
    for (PhysicsAttach& e : g_attach.entries) {
        if (e.m_inUse != 0 && e.m_owner == owner) {
            e.m_inUse = 0;
            e.m_owner = nullptr;
            e.m_instance = nullptr;
        }
    }
}

const PhysicsAttach& GetPhysicsAttach(std::int32_t index) {
    // An index out of range wraps around: 64 reads entry 0 and -1 reads entry 63. The entry may be
    // idle, so m_inUse has to be checked.
    return g_attach.entries[static_cast<std::size_t>(index) % kPhysicsAttachCount];
}

// Counts the adds taken since the last init, not the entries in use; a restarted sway counts
// again.
std::int32_t GetPhysicsAttachCount() {
    return g_attach.count;
}
