/*
 * Keeps one pool of 64 force entries and works out how they act on a sampled point. An added force
 * waits in a queue until the next update fills its reserved entry, then steps strength, pulse and
 * life; sampling sums the resulting directions, scaled by falloff. Adding, updating, removing and
 * clearing take the lock, but sampling and sheltering do not, so they rely on no update, removal
 * or clearing running beside them. Sampling marks one mask bit per touching entry, and sheltering
 * reads that mask back.
 */
#include "Game/Physics/PhysicsForce.h"

#include "Source_Dx11/System/Geometry.h"
#include "Source_Dx11/System/Mutex.h"
#include "Source_Dx11/System/Random.h"

#include <array>
#include <cmath>

namespace {

struct QueuedAdd {
    std::int32_t index = -1;
    PhysicsForceParam param;
};

// An index is free, pending or in use; it passes from pending to in use when the update fills its
// entry. count follows the entries in use, which lets the walks stop early.
struct ForcePool {
    Vyxlib::CMutex lock;                                    // guards everything below but the pool
    std::array<std::uint8_t, kPhysicsForceCount> pending{}; // under lock: reserved by a queued add
    std::array<QueuedAdd, kPhysicsForceCount> queue{};      // under lock
    std::int32_t queued = 0;                                // under lock
    std::array<PhysicsForce, kPhysicsForceCount> entries{}; // written by the stage side only
    std::int32_t count = 0;                                 // written by the stage side only
};
ForcePool g_forces;

float Dot3(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector4 Sub(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

void AddTo(Vector4& target, const Vector4& v, float f) {
    target.x += v.x * f;
    target.y += v.y * f;
    target.z += v.z * f;
}

// Leaves m_current alone: the update that fills an entry also advances it in the same call, which
// sets m_current before a sample reads it.
void Fill(PhysicsForce& e, const PhysicsForceParam& p) {
    e.m_inUse = 1;
    e.m_kind = p.m_kind;
    e.m_lifeMode = p.m_lifeMode;
    e.m_start = p.m_start;
    e.m_end = p.m_end;
    const Vector4 d = Sub(p.m_end, p.m_start);
    e.m_lengthSq = Dot3(d, d);
    const float length = std::sqrt(e.m_lengthSq);
    e.m_dir = length > 0.0f ? Vector4{d.x / length, d.y / length, d.z / length, 0.0f} : Vector4{};
    e.m_radius = p.m_radius;
    e.m_strength = p.m_strength;
    e.m_nearScale = p.m_nearScale;
    e.m_farScale = p.m_farScale;
    e.m_swing = p.m_swing;
    e.m_swingHalf = p.m_swingPeriod * 0.5f;
    e.m_pulsePeriod = p.m_pulsePeriod;
    e.m_life = p.m_life;
    e.m_owner = p.m_owner;
    e.m_toChannelA = p.m_toChannelA;
    e.m_toChannelB = p.m_toChannelB;
    e.m_hasShelter = p.m_hasShelter;
    if (p.m_hasShelter != 0) {
        e.m_shelterHeight = p.m_shelterHeight;
    }
    e.m_rising = 1;
    e.m_enabled = 1;
    e.m_swingTimer = 0.0f;
    e.m_pulseTimer = 0.0f;
}

// Expects the lock to be held and the entry to be in use; freeing one twice would make count too
// low and end the walks too soon.
void FreeEntry(PhysicsForce& e) {
    e.m_inUse = 0;
    --g_forces.count;
}

// Here m_swing is the gust's progress from 0 to 1: the strength climbs from a quarter to full,
// holds, then fades to 0. With strength 8, ramp 0.25 and hold 0.5, progress 0 gives 2, 0.125 gives
// 5, 0.5 gives 8 and 0.875 gives 4.
void UpdateGust(PhysicsForce& e, float dt) {
    const float ramp = e.m_nearScale;
    const float hold = e.m_farScale;
    const float progress = e.m_swing;
    if (ramp > progress && ramp > 1e-6f) {
        const float s = progress / ramp;
        e.m_current = (1.0f - s) * (e.m_strength * 0.25f) + s * e.m_strength;
    } else if (ramp + hold > progress) {
        e.m_current = e.m_strength;
    } else {
        const float s = (progress - (ramp + hold)) / (1.0f - (ramp + hold));
        e.m_current = (1.0f - s) * e.m_strength;
    }
    // The new progress takes effect in the next update: with a period of 60 and 45 frames left it
    // is 0.25. A gust ends with its life whatever m_lifeMode says.
    e.m_life -= dt;
    float next = (e.m_pulsePeriod - e.m_life) / e.m_pulsePeriod;
    next = next < 0.0f ? 0.0f : (next > 1.0f ? 1.0f : next);
    e.m_swing = next;
    if (e.m_life <= 0.0f) {
        FreeEntry(e);
    }
}

void UpdateEntry(PhysicsForce& e, float dt) {
    // (rand mod 60 - 30) / 100: a flutter in [-0.30, 0.29].
    e.m_flutter = static_cast<float>(Vyxlib::Rand() % 60 - 30) * 0.01f;
    if (e.m_swingHalf > 1e-6f) {
        if (e.m_swingTimer >= e.m_swingHalf) {
            e.m_swingTimer = 0.0f;
            e.m_rising ^= 1;
        } else {
            e.m_swingTimer += dt;
            float p = e.m_swingTimer / e.m_swingHalf;
            if (e.m_rising == 0) {
                p = 1.0f - p;
            }
            // Outside gusts m_swing is the swing's reach to either side: strength 10 and swing 2
            // run between 8 and 12, and a timer at 15 of 30 gives 8 + 4 * 0.5 = 10.
            e.m_current = (e.m_strength - e.m_swing) + 2.0f * e.m_swing * p;
        }
    } else {
        e.m_current = e.m_strength;
    }
    if (e.m_pulsePeriod > 1e-6f) {
        // Switching takes an update of its own. With a period of 3 and dt 1, the timer reaches 3
        // on the third update, the fourth switches the force off and the eighth switches it on
        // again.
        if (e.m_pulseTimer >= e.m_pulsePeriod) {
            e.m_pulseTimer = 0.0f;
            e.m_enabled ^= 1;
        } else {
            e.m_pulseTimer += dt;
        }
    }
    if (e.m_lifeMode == 1) {
        e.m_life -= dt;
        if (e.m_life <= 0.0f) {
            FreeEntry(e);
        }
    }
}

float Falloff(const PhysicsForce& e, float t) {
    return ((e.m_nearScale - e.m_farScale) * t + e.m_farScale + e.m_flutter) * e.m_current;
}

} // namespace

std::int32_t AddPhysicsForce(const PhysicsForceParam& param) {
    Vyxlib::CMutexGuard guard(g_forces.lock);
    for (std::int32_t i = 0; i < kPhysicsForceCount; ++i) {
        if (g_forces.entries[i].m_inUse == 0 && g_forces.pending[i] == 0) {
            g_forces.pending[i] = 1;
            // The queue cannot overflow, since each queued add holds a different pending index and
            // there is a place for every index. param is copied, so the caller need not keep it.
            g_forces.queue[g_forces.queued++] = {i, param};
            return i;
        }
    }
    return -1;
}

void UpdatePhysicsForce(float dt) {
    Vyxlib::CMutexGuard guard(g_forces.lock);
    for (std::int32_t q = 0; q < g_forces.queued; ++q) {
        const QueuedAdd& add = g_forces.queue[q];
        Fill(g_forces.entries[add.index], add.param);
        g_forces.pending[add.index] = 0;
        ++g_forces.count;
    }
    g_forces.queued = 0;
    for (PhysicsForce& e : g_forces.entries) {
        // Freeing an entry lowers count, so the walk ends once no entry in use is left.
        if (g_forces.count < 1) {
            break;
        }
        if (e.m_inUse == 0) {
            continue;
        }
        if (e.m_kind == kForceGust) {
            UpdateGust(e, dt);
        } else {
            UpdateEntry(e, dt);
        }
    }
}

void RemovePhysicsForce(std::int32_t index) {
    if (index < 0 || index >= kPhysicsForceCount) {
        return;
    }
    Vyxlib::CMutexGuard guard(g_forces.lock);
    if (g_forces.pending[index] != 0) {
        for (std::int32_t q = 0; q < g_forces.queued; ++q) {
            if (g_forces.queue[q].index == index) {
                // The last add moves into the gap; queue order does not matter because each add
                // carries its own index.
                g_forces.queue[q] = g_forces.queue[--g_forces.queued];
                break;
            }
        }
        g_forces.pending[index] = 0;
        return;
    }
    if (g_forces.entries[index].m_inUse != 0) {
        FreeEntry(g_forces.entries[index]);
    }
}

void ClearPhysicsForce() {
    Vyxlib::CMutexGuard guard(g_forces.lock);
    g_forces.count = 0;
    g_forces.queued = 0;
    g_forces.pending.fill(0);
    for (PhysicsForce& e : g_forces.entries) {
        e.m_inUse = 0;
        e.m_kind = 0;
        e.m_lifeMode = 0;
        e.m_start = {};
        e.m_dir = {};
        e.m_strength = 0.0f;
        e.m_swing = 0.0f;
        e.m_life = -1.0f;
    }
}

void ResetPhysicsForceCount() {
    Vyxlib::CMutexGuard guard(g_forces.lock);
    g_forces.count = 0;
}

bool SamplePhysicsForce(const Vector4& point, const Vector4& centre, float size, Vector4* sum,
                        Vector4& channelA, Vector4& channelB, std::uint64_t owner, std::uint64_t* touchedMask,
                        std::int32_t* gustFlag) {
    channelA = {};
    channelB = {};
    Vector4 total{};
    std::int32_t gust = -1;
    bool touched = false;
    const std::int32_t count = g_forces.count;
    std::int32_t seen = 0;
    const HitSphere probe{centre, size * 0.5f};
    for (std::int32_t i = 0; i < kPhysicsForceCount && seen < count; ++i) {
        const PhysicsForce& e = g_forces.entries[i];
        if (e.m_inUse == 0) {
            continue;
        }
        // Counted before the skips below, because count includes disabled entries and the caller's
        // own.
        ++seen;
        if (e.m_enabled == 0 || e.m_owner == owner) {
            continue;
        }
        // Each entry has a bit of its own: 31 and 63 no longer spill into the high half.
        const std::uint64_t bit = 1ull << i;
        Vector4 contribution{};
        float factor = 0.0f;
        if (e.m_kind == kForcePush || e.m_kind == kForcePull) {
            // A push or pull touches whatever the distance, and adds only within its radius.
            if (touchedMask != nullptr) {
                *touchedMask |= bit;
            }
            touched = true;
            const Vector4 toStart = Sub(e.m_start, point);
            const float d = std::sqrt(Dot3(toStart, toStart));
            // On the start point there is no direction to normalise. Beyond it the falloff is
            // linear: 2.5 away with a radius of 10 gives t = 0.75.
            if (d <= 1e-6f || d > e.m_radius) {
                continue;
            }
            const Vector4 u{toStart.x / d, toStart.y / d, toStart.z / d, 0.0f};
            factor = Falloff(e, 1.0f - d / e.m_radius);
            contribution = e.m_kind == kForcePush ? Vector4{-u.x, -u.y, -u.z, 0.0f} : u;
        } else {
            // The probe sphere decides the hit, but the ranges below are measured from point. A
            // probe that overlaps can still be turned away there, and the entry then leaves the
            // mask and the result alone.
            if (!IsHitSphereCapsule(probe, HitCapsule{e.m_start, e.m_end, e.m_radius})) {
                continue;
            }
            const Vector4 fromStart = Sub(point, e.m_start);
            if (e.m_kind == kForceLine) {
                const Vector4 ab = Sub(e.m_end, e.m_start);
                const float t =
                    fromStart.x * ab.x + fromStart.y * ab.y + fromStart.z * ab.z + (point.w * e.m_end.w);
                Vector4 nearest = e.m_start;
                if (t >= 0.0f) {
                    const float length = std::sqrt(Dot3(ab, ab));
                    const float s = t / length;
                    nearest = s < length ? Vector4{e.m_start.x + ab.x * (s / length),
                                                   e.m_start.y + ab.y * (s / length),
                                                   e.m_start.z + ab.z * (s / length), e.m_start.w}
                                         : e.m_end;
                }
                const Vector4 off = Sub(nearest, point);
                const float v = 1.0f - std::sqrt(Dot3(off, off)) / e.m_radius;
                if (v < 0.0f || v > 1.0f) {
                    continue;
                }
                factor = Falloff(e, v);
                contribution = e.m_dir;
            } else {
                const float q = Dot3(fromStart, fromStart);
                if (e.m_kind == kForceGust) {
                    if (q > 1e-6f) {
                        // Works on squared distance from the start, so half the length away gives
                        // 0.75, not 0.5. For a gust this is only a range test; its strength is
                        // m_current, without falloff or flutter.
                        const float v = 1.0f - q / e.m_lengthSq;
                        if (v < 0.0f || v > 1.0f) {
                            continue;
                        }
                    }
                    factor = e.m_current;
                    contribution = e.m_dir;
                    gust = 1;
                } else if (q <= 1e-6f) {
                    // On the start point: the base strength, straight into the main sum.
                    AddTo(total, e.m_dir, e.m_strength);
                    if (touchedMask != nullptr) {
                        *touchedMask |= bit;
                    }
                    touched = true;
                    continue;
                } else {
                    const float v = 1.0f - q / e.m_lengthSq;
                    if (v < 0.0f || v > 1.0f) {
                        continue;
                    }
                    factor = Falloff(e, v);
                    contribution = e.m_dir;
                }
            }
        }
        Vector4& target = e.m_toChannelB != 0 ? channelB : (e.m_toChannelA != 0 ? channelA : total);
        AddTo(target, contribution, factor);
        if (touchedMask != nullptr) {
            *touchedMask |= bit;
        }
        touched = true;
    }
    if (sum != nullptr) {
        *sum = total;
    }
    if (gustFlag != nullptr) {
        *gustFlag = gust;
    }
    return touched;
}

// The mask has to come from samples taken since the last update: its bits name entries, and an
// entry may be freed or refilled in an update. A gust of current 5 along x takes 4.5 off v's x.
bool ShelterPhysicsForce(Vector4* v, const float* point, const std::uint64_t* touchedMask) {
    if (point == nullptr || touchedMask == nullptr || v == nullptr) {
        return false;
    }
    bool any = false;
    for (std::int32_t i = 0; i < kPhysicsForceCount; ++i) {
        const PhysicsForce& e = g_forces.entries[i];
        if (e.m_inUse == 0 || e.m_hasShelter == 0 || e.m_kind != kForceGust ||
            (*touchedMask & (1ull << i)) == 0 || !(e.m_shelterHeight > point[1])) {
            continue;
        }
        AddTo(*v, e.m_dir, -e.m_current * 0.9f);
        any = true;
    }
    return any;
}

// The index wraps, so 64 gives entry 0 and -1 gives entry 63. The reference is to the live entry,
// and later updates show through it.
const PhysicsForce& GetPhysicsForce(std::int32_t index) {
    return g_forces.entries[static_cast<std::size_t>(index) % kPhysicsForceCount];
}

// A queued add is not counted until an update has filled its entry.
std::int32_t GetPhysicsForceCount() {
    return g_forces.count;
}
