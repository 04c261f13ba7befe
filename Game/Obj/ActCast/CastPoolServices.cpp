// The cast manager's searches over its player and gimmick pools and its sound broadcasts to every
// character, through the services the character classes bind.
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Global/GameWork.h"

#include <atomic>

namespace {

// The table is held by pointer and not copied, so it must stay alive for as long as it is bound.
std::atomic<const CastPoolCharaServices*> g_services{nullptr};
// Stands in while no table is bound, so callers need no null test on the table itself, only on the
// entry they are about to call.
const CastPoolCharaServices kNoServices{};

const CastPoolCharaServices& Services() {
    const CastPoolCharaServices* services = g_services.load(std::memory_order_acquire);
    return services != nullptr ? *services : kNoServices;
}

// Squared distance over all three axes, height included, which spares the square root. Offsets of
// 3, 0 and 4 give 25, so callers compare it with a squared radius or with another squared
// distance.
float Dist2(const CActCast* a, const CActCast* b) {
    Vector4 pa;
    Vector4 pb;
    a->GetPos(&pa);
    b->GetPos(&pb);
    const float dx = pa.x - pb.x;
    const float dy = pa.y - pb.y;
    const float dz = pa.z - pb.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

// Hands back the table bound before, so a caller can put it back later; null unbinds.
const CastPoolCharaServices* SetCastPoolCharaServices(const CastPoolCharaServices* services) {
    return g_services.exchange(services, std::memory_order_acq_rel);
}

// Finds the player object behind a cast by comparing cast ids, first in the local pool, then in
// the net pool. A pool without a registered kind is passed over.
CActPlayable* CActCastManager::SearchPlayable(const CActCast* cast) const {
    if (cast == nullptr || cast->GetObjType() != OBJ_TYPE_PLAYER) {
        return nullptr;
    }
    for (const CAST_POOL pool : {kCastPoolPlayable, kCastPoolNetPlayable}) {
        const CastPoolKind* kind = m_kinds[pool];
        for (std::int32_t i = 0; kind != nullptr && i < m_capacity[pool]; ++i) {
            void* object = GetPoolObject(pool, i);
            if (kind->castPart(object)->GetCastId() != cast->GetCastId()) {
                continue;
            }
            // Only objects of the local pool are CActPlayable themselves. A net pool object has to
            // go through the service to reach its playable part, so casting it directly would give
            // a wrong pointer.
            if (pool == kCastPoolPlayable) {
                return static_cast<CActPlayable*>(object);
            }
            return Services().netPlayablePart != nullptr ? Services().netPlayablePart(object) : nullptr;
        }
    }
    return nullptr;
}

// Returns the first match in pool order, not the nearest, and looks only at the local pool. A
// distance equal to the radius still counts.
CActPlayable* CActCastManager::SearchPlayableInRange(const CActCast* cast, float radius) const {
    const CastPoolKind* kind = m_kinds[kCastPoolPlayable];
    const auto waiting = Services().isDownAndWaiting;
    if (cast == nullptr || kind == nullptr || waiting == nullptr) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < m_capacity[kCastPoolPlayable]; ++i) {
        void* object = GetPoolObject(kCastPoolPlayable, i);
        CActCast* part = kind->castPart(object);
        // The order matters: the service is asked only about active casts with no vitality left,
        // and the distance is worked out last.
        if (part->IsActive() && part->GetVitality() <= 0.0f && waiting(part) && Dist2(part, cast) <= radius * radius) {
            return static_cast<CActPlayable*>(object);
        }
    }
    return nullptr;
}

// Nearest active, free object on the asking cast's team, at whatever distance; null when none
// qualifies.
CActGimicZako* CActCastManager::SearchNearGimicZako(const CActCast* cast) const {
    const CastPoolKind* kind = m_kinds[kCastPoolGimicZako];
    const auto free = Services().isGimicFree;
    if (cast == nullptr || kind == nullptr || free == nullptr) {
        return nullptr;
    }
    CActGimicZako* best = nullptr;
    float bestDist = 0.0f;
    for (std::int32_t i = 0; i < m_capacity[kCastPoolGimicZako]; ++i) {
        void* object = GetPoolObject(kCastPoolGimicZako, i);
        CActCast* part = kind->castPart(object);
        if (!part->IsActive() || !free(part) || part->GetTeam() != cast->GetTeam()) {
            continue;
        }
        const float d = Dist2(part, cast);
        // The null test admits the first candidate, so the starting bestDist of 0 is never
        // compared. The strict comparison keeps the earlier entry on a tie: squared distances 9,
        // 4, 4 pick the second.
        if (best == nullptr || d < bestDist) {
            best = static_cast<CActGimicZako*>(object);
            bestDist = d;
        }
    }
    return best;
}

// The same index names an entry of a different pool depending on netPlay, so an index should not
// be kept across a change of that mode.
CActPlayable* CActCastManager::GetPlayable(std::int32_t i) const {
    if (GetPlayWork().netPlay == 0) {
        return static_cast<CActPlayable*>(GetPoolObject(kCastPoolPlayable, i));
    }
    void* object = GetPoolObject(kCastPoolNetPlayable, i);
    return object != nullptr && Services().netPlayablePart != nullptr ? Services().netPlayablePart(object) : nullptr;
}

void CActCastManager::PauseCharaSoundAll() const {
    const auto pause = Services().pauseSounds;
    for (std::uint32_t i = 0; pause != nullptr && i < m_charaCount; ++i) {
        if (m_charaCasts[i]->IsActive()) {
            pause(m_charaCasts[i]);
        }
    }
}

void CActCastManager::ResumeCharaSoundAll() const {
    const auto resume = Services().resumeSounds;
    for (std::uint32_t i = 0; resume != nullptr && i < m_charaCount; ++i) {
        if (m_charaCasts[i]->IsActive()) {
            resume(m_charaCasts[i]);
        }
    }
}

// Exempt casts keep both sounds and effects; without an exemption service every active cast is
// stopped.
void CActCastManager::StopCharaSoundAll() const {
    const CastPoolCharaServices& s = Services();
    auto exempt = [&s](CActCast* cast) { return s.isSoundExempt != nullptr && s.isSoundExempt(cast); };
    for (std::uint32_t i = 0; i < m_charaCount; ++i) {
        CActCast* cast = m_charaCasts[i];
        if (!cast->IsActive() || exempt(cast)) {
            continue;
        }
        if (s.stopSounds != nullptr) {
            s.stopSounds(cast);
        }
        // The exemption is asked again because stopSounds runs in between and may change the
        // answer; a cast that has become exempt by then keeps its effects.
        if (!exempt(cast) && s.stopEffects != nullptr) {
            s.stopEffects(cast);
        }
    }
}

// Unlike StopCharaSoundAll, this pauses the sounds of exempt casts instead of leaving them
// playing; their effects are not touched. The exemption is asked once for each cast, before
// anything is stopped.
void CActCastManager::StopOrPauseCharaSoundAll() const {
    const CastPoolCharaServices& s = Services();
    for (std::uint32_t i = 0; i < m_charaCount; ++i) {
        CActCast* cast = m_charaCasts[i];
        if (!cast->IsActive()) {
            continue;
        }
        if (s.isSoundExempt != nullptr && s.isSoundExempt(cast)) {
            if (s.pauseSounds != nullptr) {
                s.pauseSounds(cast);
            }
            continue;
        }
        if (s.stopSounds != nullptr) {
            s.stopSounds(cast);
        }
        if (s.stopEffects != nullptr) {
            s.stopEffects(cast);
        }
    }
}
