/*
 * Carves the pools and two cast lists out of one heap block, builds the objects in place, lends
 * them in index order and tears everything down together. Init publishes the manager, Create sizes
 * the block through CalcSize and fills it, Lend moves a per-pool mark forward, and Exit undoes it
 * all. The class behind each pool is reached through entries that must be registered before
 * Create. Those entries and the published instance are shared through file-level atomics, while
 * the pools belong to the manager. Searches and broadcasts walk what was built, lent or not.
 */
#include "Game/Obj/ActCast/ActCastManager.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "platform/os/DebugLog.h"

#include <atomic>

namespace {

// Rounds up to a multiple of 32: 0 stays 0, 1 becomes 32, and 300 becomes 331 with its low five
// bits cleared, which is 320.
constexpr std::uint64_t RoundUp32(std::uint64_t value) {
    return (value + 31u) & ~std::uint64_t{31};
}

// Indexed by CAST_POOL for the message in Lend, so the order must follow the enum.
constexpr const char* kLendNames[kCastPoolCount] = {
    "LendCast",        "LendPlayable", "LendZako",    "LendGimicZako",    "LendZakoSaru",
    "LendFlyZako",     "LendFesZako",  "LendGrpZako", "LendTentacleZako", "LendRide",
    "LendNetPlayable", "LendNetZako",  "LendZudize",
};

// The entries are independent of a manager's life: Exit leaves them registered, and the next
// Create reads them again.
struct PoolState {
    std::atomic<const CastPoolKind*> kinds[kCastPoolCount] = {}; // set by the kinds' units at start
    std::atomic<CActCastManager*> instance{nullptr};             // Init .. Exit
};
PoolState g_pools;

bool InKinds(std::int32_t kind) {
    return kind >= 0 && kind < kCastPoolCount;
}

} // namespace

const CastPoolKind* SetCastPoolKind(CAST_POOL kind, const CastPoolKind* entry) {
    if (!InKinds(kind)) {
        return nullptr;
    }
    // A null entry skips this check and clears the slot. An incomplete one changes nothing, and
    // the caller gets back the entry still in force.
    if (entry != nullptr && (entry->size == 0 || entry->construct == nullptr || entry->destroy == nullptr ||
                             entry->castPart == nullptr)) {
        platform::os::DebugPrint("SetCastPoolKind kind %d entry incomplete\n", static_cast<int>(kind));
        return GetCastPoolKind(kind);
    }
    // The pointer itself is stored, so the entry must outlive its registration and any pool built
    // from it.
    return g_pools.kinds[kind].exchange(entry);
}

const CastPoolKind* GetCastPoolKind(CAST_POOL kind) {
    return InKinds(kind) ? g_pools.kinds[kind].load() : nullptr;
}

// After an explicit Exit this second run finds no pools and no block, so nothing is destroyed or
// freed twice.
CActCastManager::~CActCastManager() {
    Exit();
}

// Only forgets pointers and counts. Objects must be destroyed and the block freed beforehand, as
// Exit does.
void CActCastManager::ClearPools() {
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        m_capacity[k] = 0;
        m_lent[k] = 0;
        m_pool[k] = nullptr;
        m_kinds[k] = nullptr;
    }
    m_block = nullptr;
    m_allCasts = m_charaCasts = nullptr;
    m_allCount = m_charaCount = 0;
}

void CActCastManager::Init() {
    ClearPools();
    {
        Vyxlib::CMutexGuard guard(m_subList.lock);
        m_subList.countA = 0;
        m_subList.countB = 0;
        for (CActCast*& entry : m_subList.listA) {
            entry = nullptr;
        }
        for (CastSubList::Record& record : m_subList.listB) {
            record = CastSubList::Record{};
        }
    }
    // Published last, so a caller that gets this manager from GetInstance finds the pools and the
    // shared lists already reset.
    g_pools.instance.store(this);
}

void CActCastManager::Exit() {
    // Newest first, as the objects were built oldest first.
    for (std::int32_t k = kCastPoolCount - 1; k >= 0; --k) {
        if (m_pool[k] == nullptr || m_kinds[k] == nullptr) {
            continue;
        }
        auto* base = static_cast<std::uint8_t*>(m_pool[k]);
        for (std::int32_t i = m_capacity[k] - 1; i >= 0; --i) {
            m_kinds[k]->destroy(base + static_cast<std::uint64_t>(i) * m_kinds[k]->size);
        }
    }
    if (m_block != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, m_block);
    }
    ClearPools();
    // The exchange needs a variable for the expected value, since it writes to it on failure. The
    // instance is cleared only if it is still this manager; one published later by another Init
    // stays.
    CActCastManager* self = this;
    g_pools.instance.compare_exchange_strong(self, nullptr);
}

// Create walks the block with the same rounding, so a change to the layout must be made in both.
// Three objects of 100 bytes in pool 1 take 320 bytes, and their 24 bytes of 8-byte pointers round
// to 32 in each list, giving 384.
std::uint64_t CActCastManager::CalcSize(const std::int32_t counts[kCastPoolCount]) {
    std::uint64_t size = 0;
    std::uint64_t total = 0;
    std::uint64_t chara = 0;
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        const std::int32_t count = counts[k];
        // The upper limit keeps each count within the 16-bit m_capacity and m_lent.
        if (count < 0 || count > kCastPoolMaxCount) {
            platform::os::DebugPrint("CActCastManager::CalcSize kind %d count %d refused\n",
                                     static_cast<int>(k), static_cast<int>(count));
            return 0;
        }
        // An unused kind needs no registered class, so this comes before the table lookup.
        if (count == 0) {
            continue;
        }
        const CastPoolKind* kind = GetCastPoolKind(static_cast<CAST_POOL>(k));
        if (kind == nullptr) {
            platform::os::DebugPrint("CActCastManager::CalcSize kind %d has no class, count %d refused\n",
                                     static_cast<int>(k), static_cast<int>(count));
            return 0;
        }
        size += RoundUp32(kind->size * static_cast<std::uint64_t>(count));
        total += static_cast<std::uint64_t>(count);
        chara += k >= 1 ? static_cast<std::uint64_t>(count) : 0;
    }
    return size + RoundUp32(sizeof(CActCast*) * total) + RoundUp32(sizeof(CActCast*) * chara);
}

bool CActCastManager::Create(const std::int32_t counts[kCastPoolCount]) {
    if (m_block != nullptr) {
        platform::os::DebugPrint("CActCastManager is already created!\n");
        return false;
    }
    const std::uint64_t size = CalcSize(counts);
    bool any = false;
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        any = any || counts[k] != 0;
    }
    if (size == 0) {
        return !any; // all counts 0: nothing to take; otherwise CalcSize said why
    }
    // Pools start at multiples of 32 from the block's start, so the 16-byte alignment asked for
    // here holds for each of them.
    void* block = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, size);
    if (block == nullptr) {
        platform::os::DebugPrint("CActCastManager::Create the heap cannot give %llu bytes\n",
                                 static_cast<unsigned long long>(size));
        return false;
    }
    m_block = block;
    auto* cursor = static_cast<std::uint8_t*>(block);
    std::uint32_t total = 0;
    std::uint32_t chara = 0;
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        const CastPoolKind* kind = counts[k] > 0 ? GetCastPoolKind(static_cast<CAST_POOL>(k)) : nullptr;
        // The entry is remembered for Exit, so objects are destroyed by the entry that built them
        // even if the table has changed since.
        m_kinds[k] = kind;
        m_pool[k] = kind != nullptr ? cursor : nullptr;
        if (kind != nullptr) {
            cursor += RoundUp32(kind->size * static_cast<std::uint64_t>(counts[k]));
        }
        total += static_cast<std::uint32_t>(counts[k]);
        chara += k >= 1 ? static_cast<std::uint32_t>(counts[k]) : 0;
    }
    m_allCasts = total > 0 ? reinterpret_cast<CActCast**>(cursor) : nullptr;
    cursor += RoundUp32(sizeof(CActCast*) * total);
    m_charaCasts = chara > 0 ? reinterpret_cast<CActCast**>(cursor) : nullptr;

    // Construction starts once all pools are placed, and the lists are filled after all objects
    // exist, because castPart is given a built object.
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        if (m_kinds[k] == nullptr) {
            continue;
        }
        auto* base = static_cast<std::uint8_t*>(m_pool[k]);
        for (std::int32_t i = 0; i < counts[k]; ++i) {
            m_kinds[k]->construct(base + static_cast<std::uint64_t>(i) * m_kinds[k]->size);
            // Counted as built, so that Exit destroys exactly what exists.
            m_capacity[k] = static_cast<std::uint16_t>(i + 1);
        }
    }
    m_allCount = total;
    m_charaCount = chara;
    std::uint32_t all = 0;
    std::uint32_t charas = 0;
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        for (std::int32_t i = 0; i < m_capacity[k]; ++i) {
            // The CActCast part need not lie at the object's start, so the lists hold what
            // castPart returns, not the pool address.
            CActCast* part = m_kinds[k]->castPart(GetPoolObject(static_cast<CAST_POOL>(k), i));
            m_allCasts[all++] = part;
            if (k >= 1) {
                m_charaCasts[charas++] = part;
            }
        }
    }
    return true;
}

// The limit is the number built, not the number lent, so unlent objects can be reached too.
void* CActCastManager::GetPoolObject(CAST_POOL kind, std::int32_t i) const {
    if (!InKinds(kind) || i < 0 || i >= m_capacity[kind] || m_kinds[kind] == nullptr) {
        return nullptr;
    }
    return static_cast<std::uint8_t*>(m_pool[kind]) + static_cast<std::uint64_t>(i) * m_kinds[kind]->size;
}

// Returns the first of n neighbouring objects, a kind's size apart. With capacity 4 and 1 lent, n
// = 2 returns object 1 and moves the mark to 3, so objects 1 and 2 belong to the caller. Nothing
// lowers the mark until the pools are cleared.
void* CActCastManager::Lend(CAST_POOL kind, std::int32_t n) {
    if (!InKinds(kind)) {
        return nullptr;
    }
    const bool playable = kind == kCastPoolPlayable;
    if (n < (playable ? 0 : 1)) {
        return nullptr;
    }
    const std::int32_t lent = m_lent[kind];
    // A playable request with n = 0 still needs one free object, but the mark stays put, so the
    // next lend returns the same one.
    const std::int32_t taken = n > 0 ? n : 1;
    if (taken > m_capacity[kind] - lent) {
        platform::os::DebugPrint("Error %s CastLendNum Over\n", kLendNames[kind]);
        return nullptr;
    }
    m_lent[kind] = static_cast<std::uint16_t>(lent + n);
    return GetPoolObject(kind, lent);
}

void** CActCastManager::LendCastAll(void* out[kCastPoolCount], const std::int32_t counts[kCastPoolCount]) {
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        // Counts below 1 never reach Lend, so the playables' n = 0 case does not arise here. A
        // pool that runs short gives null without undoing the other lends.
        out[k] = counts[k] > 0 ? Lend(static_cast<CAST_POOL>(k), counts[k]) : nullptr;
    }
    return out;
}

void CActCastManager::SetActiveAll(const CActCast* excepted, bool update, bool draw, CActCast* const* keep) {
    constexpr int kKeepCount = 16;
    for (std::uint32_t i = 0; i < m_allCount; ++i) {
        CActCast* cast = m_allCasts[i];
        // Inactive casts count as kept, so their flags stay as they were.
        bool kept = cast == excepted || !cast->IsActive();
        // Null entries are skipped rather than ending the list, so `keep` must have all 16 slots
        // readable.
        for (int k = 0; keep != nullptr && k < kKeepCount && !kept; ++k) {
            kept = keep[k] != nullptr && keep[k] == cast;
        }
        if (!kept) {
            cast->SetUpdateEnable(update);
            cast->SetDrawEnable(draw);
        }
    }
}

// The list runs pool by pool, so if two characters share an id, the one in the lower pool, then at
// the lower index, wins.
CActCast* CActCastManager::GetCharaById(std::uint32_t id) const {
    for (std::uint32_t i = 0; i < m_charaCount; ++i) {
        if (m_charaCasts[i]->GetCastId() == id) {
            return m_charaCasts[i];
        }
    }
    return nullptr;
}

CActGimicZako* CActCastManager::SearchGimicZako(const CActCast* cast) const {
    const CastPoolKind* kind = m_kinds[kCastPoolGimicZako];
    for (std::int32_t i = 0; kind != nullptr && i < m_capacity[kCastPoolGimicZako]; ++i) {
        void* object = GetPoolObject(kCastPoolGimicZako, i);
        // The match is made on the CActCast part, but the object's start is returned, as the cast
        // from void* requires.
        if (kind->castPart(object) == cast) {
            return static_cast<CActGimicZako*>(object);
        }
    }
    return nullptr;
}

CActCastManager* CActCastManager::GetInstance() {
    return g_pools.instance.load();
}

// The list lives inside the manager, so the pointer must not be kept beyond the manager's life.
CastSubList* CActCastManager::GetSubList() {
    CActCastManager* instance = GetInstance();
    return instance != nullptr ? &instance->m_subList : nullptr;
}
