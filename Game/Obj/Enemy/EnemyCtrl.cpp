/*
 * Runs the stage's enemies through a fixed array of slots, from request to removal. Appear only
 * reserves a slot, a pool object and a work area, and marks the slot pending; AppearSetup later
 * builds the body and binds its brain. Update registers the live ones for their jobs, rebuilds the
 * targeting tallies and captures the scene the brains read, and PostUpdate decides which are
 * drawn. Init must come before SetCastPool, since it clears the pool pointers. m_mutex covers the
 * slot reservation and the coop and role tables, because characters can summon others from several
 * jobs at once.
 */
#include "Game/Obj/Enemy/EnemyCtrl.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Item/ItemGimmicks.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Zako/ActZako.h"
#include "Game/Obj/Zako/Ride.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/ActionCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Scene/FieldCtrl.h"
#include "platform/os/DebugLog.h"
#include "Source_Dx11/Graphic/Camera.h"

#include <algorithm>
#include <cstring>

using platform::os::DebugPrint;

namespace {

// Set by Init. Exit and the destructor clear it only while it still names the same controller.
CEnemyCtrl* s_instance = nullptr;

// Indexed like m_WorkBlocks and kBlockNames: 0 for playable bodies, 1 for the common enemies, 2
// for the boss. Appear's `block` uses the same numbers, so the three arrays must keep one order.
constexpr std::uint64_t kBlockSizes[3] = {kEnemyPlayableArea * kEnemyPlayableNum, kEnemyZakoArea * kEnemySlotNum,
                                          kEnemyBossArea};
constexpr const char* kBlockNames[3] = {"player-body", "common-enemy", "boss"};

// The pools the controller keeps, in its own order; which CAST_POOL each is.
constexpr CAST_POOL kEnemyPools[] = {kCastPoolPlayable,     kCastPoolZako,    kCastPoolGimicZako, kCastPoolZakoSaru,
                                     kCastPoolFlyZako,      kCastPoolFesZako, kCastPoolGrpZako,   kCastPoolTentacleZako,
                                     kCastPoolRide,         kCastPoolZudize};

bool IsZakoKind(std::int32_t id) {
    return id >= kZakoKindFirst && id <= kZakoKindLast;
}
bool IsPlayableKind(std::int32_t id) {
    return id >= 0 && id < kZakoKindFirst;
}
bool IsBossKind(std::int32_t id) {
    return id == 95 || id == 96;
}

float Dist2(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

Vector4 PosOf(const CActCharacter* chara) {
    Vector4 p;
    chara->GetPos(&p);
    return p;
}

bool IsActiveChara(const CActCharacter* chara) {
    return chara != nullptr && chara->IsActive();
}

// The view test of a cast: not when the eye is inside it, else within the cone whose cosine is 0.3.
bool IsInViewCone(const CActCharacter* chara, const Vyxlib::CCamera* camera) {
    // Without a camera every cast counts as in view.
    if (camera == nullptr) {
        return true;
    }
    Vector4 eye;
    Vector4 target;
    camera->GetEye(&eye, false);
    camera->GetTarget(&target, false);
    const Vector4 at = PosOf(chara);
    const float radius = chara->GetHitRadius(-1);
    const float toCast2 = Dist2(at, eye);
    // The eye counts as inside within 0.6 of the hit radius: for a radius of 1.0, a cast nearer
    // than 0.6 is hidden so that it does not fill the screen.
    if (toCast2 < (0.6f * radius) * (0.6f * radius)) {
        return false;
    }
    const float vx = target.x - eye.x;
    const float vy = target.y - eye.y;
    const float vz = target.z - eye.z;
    const float view2 = vx * vx + vy * vy + vz * vz;
    // An eye that coincides with its target or with the cast gives no direction to measure, so the
    // cast is shown.
    if (view2 <= 0.0f || toCast2 <= 0.0f) {
        return true;
    }
    // With a view of (0, 0, 1), a cast at (3, 0, 4) from the eye gives dot 4, and 16 is above 0.09
    // * 25 = 2.25, so it is in view. One at (10, 0, 1) gives 1 against 9.09 and is not. The sign
    // test is needed because squaring would also accept casts behind the eye.
    const float dot = vx * (at.x - eye.x) + vy * (at.y - eye.y) + vz * (at.z - eye.z);
    // cos >= 0.3 without a square root: dot >= 0 and dot^2 >= 0.09 |v|^2 |c|^2.
    return dot >= 0.0f && dot * dot >= 0.09f * view2 * toCast2;
}

// The show table of PostUpdate: reused every frame, never on the heap.
struct ShowEntry {
    EnemySlot* slot;
    // Sort key, where smaller is shown first: the squared distance to the eye, with PostUpdate's
    // adjustments by type.
    float key;
};
ShowEntry s_showTable[kEnemyShowCap];

} // namespace

CEnemyCtrl::CEnemyCtrl() {
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        m_Slots[i].Brain.SetCtrl(this, kBrainCtrlEnemy);
    }
}

// Each global registration is withdrawn only if it still points here, so another controller that
// has registered in the meantime keeps its own.
CEnemyCtrl::~CEnemyCtrl() {
    if (s_instance == this) {
        s_instance = nullptr;
        SetPlayableRides(nullptr);
    }
    if (CBrainScene::GetStage() == &m_BrainScene) {
        CBrainScene::SetStage(nullptr);
    }
    if (GetZakoAttackerTable() == this) {
        SetZakoAttackerTable(nullptr);
    }
    if (GetZakoCrowd() == this) {
        SetZakoCrowd(nullptr);
    }
    if (GetZakoDanceSpots() == &m_DanceSpots) {
        SetZakoDanceSpots(nullptr);
    }
    // Exit sets the freed blocks to null, so running it before the destructor does not free them
    // twice.
    for (void*& block : m_WorkBlocks) {
        if (block != nullptr) {
            MemoryCtrl::Free(MemoryRegion::kGameCpu, block);
            block = nullptr;
        }
    }
}

CEnemyCtrl* CEnemyCtrl::GetInstance() {
    return s_instance;
}

void CEnemyCtrl::Init() {
    m_Defeats.Clear();
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        EnemySlot& slot = m_Slots[i];
        slot.flag = 0;
        slot.word = 0;
        slot.kind = kEnemyClassNone;
        slot.pObject = nullptr;
        slot.pPlayable = nullptr;
        slot.pZako = nullptr;
        slot.pRide = nullptr;
        slot.pChara = nullptr;
        slot.pWork = nullptr;
        slot.WorkSize = 0;
        slot.bShow = 0;
        slot.AppearMode = 0;
        slot.bSeparate = 0;
        slot.bSetupDone = 0;
        slot.Brain.Init();
        slot.Brain.SetCtrl(this, kBrainCtrlEnemy);
        m_States[i] = EnemyStateRecord{};
        m_SearchResult[i] = nullptr;
    }
    m_SearchCount = 0;
    m_Num = m_OtherTeamNum = m_PlayableNum = m_RideNum = m_BossNum = 0;
    m_EventLiveCount.store(0, std::memory_order_relaxed);
    // The pools are forgotten here, so SetCastPool has to follow every Init; until then Appear
    // refuses each request.
    std::fill(std::begin(m_Pools), std::end(m_Pools), nullptr);
    std::fill(std::begin(m_PoolCount), std::end(m_PoolCount), 0);
    m_PlayerLink = 0;
    m_AppearPlacement = PlacementRecord{};
    m_LivePlayableNum = 0;
    m_pBoss = nullptr;
    m_JobNum = 0;
    ClearTables();
    // From here on the other systems reach this controller through their global pointers. The
    // slots and tables are already cleared by now, so none of them sees old entries.
    s_instance = this;
    SetPlayableRides(this);
    m_BrainScene.Clear();
    CBrainScene::SetStage(&m_BrainScene);
    SetZakoAttackerTable(this);
    SetZakoCrowd(this);
    SetZakoDanceSpots(&m_DanceSpots);
    // The blocks are reserved whole and only committed where a character's work is touched.
    for (std::int32_t b = 0; b < 3; ++b) {
        // A block kept from an earlier Init is used again. A failed allocation is only logged, and
        // Appear later refuses the kinds that need that block.
        if (m_WorkBlocks[b] == nullptr) {
            m_WorkBlocks[b] = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, kBlockSizes[b]);
            if (m_WorkBlocks[b] == nullptr) {
                DebugPrint("CEnemyCtrl::Init: no %s block of %llu bytes; those enemies cannot appear\n",
                           kBlockNames[b], static_cast<unsigned long long>(kBlockSizes[b]));
            }
        }
    }
    m_bSetupEnable = 1;
    m_bUpdateEnable = 1;
    m_TargetResetCount = 0;
    for (std::atomic<std::int32_t>& count : m_syncCounts) {
        count.store(0, std::memory_order_relaxed);
    }
}

void CEnemyCtrl::ClearTables() {
    {
        // The coop records and role counts are changed under this lock in Update as well. The
        // target and attacker tables below are cleared without it, just as Update does.
        Vyxlib::CMutexGuard guard(m_mutex);
        std::memset(m_Groups, 0, sizeof(m_Groups));
        for (EnemyCoopRecord& coop : m_Coop) {
            coop = EnemyCoopRecord{};
        }
        m_CoopInUse = 0;
        for (EnemyFormation& formation : m_Formations) {
            formation = EnemyFormation{};
        }
        for (ZakoDanceSpot& spot : m_DanceLatched) {
            spot = ZakoDanceSpot{};
        }
        std::memset(m_RoleCounts, 0, sizeof(m_RoleCounts));
    }
    for (EnemyRoute& route : m_Routes) {
        route = EnemyRoute{};
    }
    for (EnemyTargetEntry& entry : m_Targets) {
        entry = EnemyTargetEntry{};
    }
    for (EnemyAttackerEntry& entry : m_Attackers) {
        entry = EnemyAttackerEntry{};
    }
    m_TargetNum = m_AttackerNum = 0;
}

// Takes the controller down in a fixed order: global registrations first, then the slots'
// pointers, then every pool object's Exit, and the work blocks last. The bodies were created
// inside those blocks, so freeing the memory before the casts have left would pull it from under
// them.
void CEnemyCtrl::Exit() {
    if (s_instance == this) {
        s_instance = nullptr;
        SetPlayableRides(nullptr);
    }
    if (CBrainScene::GetStage() == &m_BrainScene) {
        CBrainScene::SetStage(nullptr);
    }
    if (GetZakoAttackerTable() == this) {
        SetZakoAttackerTable(nullptr);
    }
    if (GetZakoCrowd() == this) {
        SetZakoCrowd(nullptr);
    }
    if (GetZakoDanceSpots() == &m_DanceSpots) {
        SetZakoDanceSpots(nullptr);
    }
    for (EnemySlot& slot : m_Slots) {
        slot.pChara = nullptr;
        slot.pObject = nullptr;
        slot.pPlayable = nullptr;
        slot.pZako = nullptr;
        slot.pRide = nullptr;
        slot.kind = kEnemyClassNone;
        slot.bSetupDone = 0;
    }
    for (CAST_POOL pool : kEnemyPools) {
        const CastPoolKind* kind = GetCastPoolKind(pool);
        if (m_Pools[pool] == nullptr || kind == nullptr) {
            continue;
        }
        // Walks the whole pool and not just the slots, because an object may have been built for a
        // slot that has since moved on to another one. castPart turns the raw object address into
        // its cast, and kind->size is the stride between objects.
        for (std::int32_t i = 0; i < m_PoolCount[pool]; ++i) {
            kind->castPart(static_cast<std::uint8_t*>(m_Pools[pool]) + static_cast<std::uint64_t>(i) * kind->size)
                ->Exit();
        }
    }
    for (void*& block : m_WorkBlocks) {
        if (block != nullptr) {
            MemoryCtrl::Free(MemoryRegion::kGameCpu, block);
            block = nullptr;
        }
    }
    for (EnemyStateRecord& state : m_States) {
        state = EnemyStateRecord{};
    }
    // Only the pointers are dropped; the pools' memory is not freed here.
    std::fill(std::begin(m_Pools), std::end(m_Pools), nullptr);
    std::fill(std::begin(m_PoolCount), std::end(m_PoolCount), 0);
    m_Num = m_OtherTeamNum = m_PlayableNum = m_RideNum = m_BossNum = 0;
    m_LivePlayableNum = 0;
    m_pBoss = nullptr;
    ClearTables();
    m_bSetupEnable = 1;
    m_TargetResetCount = 0;
}

// Starts from the base class's request and overwrites the enemy pools. Each common-enemy pool asks
// for one object per slot because Appear uses the slot index as the object index there; a smaller
// pool would refuse the enemies in the higher slots.
std::int32_t* CEnemyCtrl::GetCastPoolRequest(std::int32_t out[kCastPoolCount]) const {
    CActCastCtrlBase::GetCastPoolRequest(out);
    out[kCastPoolPlayable] = kEnemyPlayableNum;
    for (CAST_POOL pool : {kCastPoolZako, kCastPoolGimicZako, kCastPoolZakoSaru, kCastPoolFlyZako, kCastPoolFesZako,
                           kCastPoolGrpZako, kCastPoolTentacleZako}) {
        out[pool] = kEnemySlotNum;
    }
    out[kCastPoolRide] = kEnemyRideNum;
    out[kCastPoolZudize] = kEnemyBossNum;
    return out;
}

void CEnemyCtrl::SetCastPool(void* const pools[kCastPoolCount]) {
    std::int32_t request[kCastPoolCount];
    // Asks for the same numbers again instead of being told them, so the pools passed in must have
    // been made from this request.
    GetCastPoolRequest(request);
    for (CAST_POOL pool : kEnemyPools) {
        const CastPoolKind* kind = GetCastPoolKind(pool);
        // A kind without its class has no pool: its enemies are refused by Appear.
        if (pools[pool] == nullptr || kind == nullptr) {
            m_Pools[pool] = nullptr;
            m_PoolCount[pool] = 0;
            continue;
        }
        m_Pools[pool] = pools[pool];
        m_PoolCount[pool] = request[pool];
        for (std::int32_t i = 0; i < request[pool]; ++i) {
            CActCast* cast =
                kind->castPart(static_cast<std::uint8_t*>(pools[pool]) + static_cast<std::uint64_t>(i) * kind->size);
            cast->ResetData();
        }
    }
}

CActCharacter* CEnemyCtrl::GetActor(std::int32_t index) const {
    if (index < 0 || index >= kEnemySlotNum) {
        return nullptr;
    }
    // The character stays in its slot after it has left play, so a caller has to test IsActive
    // before treating it as a living enemy.
    return m_Slots[index].pChara;
}

EnemySlot* CEnemyCtrl::GetActorAddr(std::int32_t i) {
    return i >= 0 && i < kEnemySlotNum ? &m_Slots[i] : nullptr;
}

std::int32_t CEnemyCtrl::FindFreeSlot() const {
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        // A pending slot has a character that is not active yet. Without the pending test a second
        // Appear before the next AppearSetup would take the same slot.
        if (m_States[i].bPending == 0 && !IsActiveChara(m_Slots[i].pChara)) {
            return i;
        }
    }
    return -1;
}

// Frees a slot by taking one summoned enemy out of play. Each success uses up one entry of the
// list, so Appear's loop moves on to another enemy every time it comes back.
bool CEnemyCtrl::ReclaimSummoned() {
    if (m_links.summoned == nullptr) {
        return false;
    }
    for (std::int32_t e = 0; e < m_links.summonedCount; ++e) {
        EnemySlot* slot = m_links.summoned[e].load();
        // The exchange claims the entry before the enemy is removed. If another thread has changed
        // it in the meantime, the exchange fails and the search goes on with the next entry.
        if (slot == nullptr || !IsActiveChara(slot->pChara) ||
            !m_links.summoned[e].compare_exchange_strong(slot, nullptr)) {
            continue;
        }
        TakeOutOfPlay(*slot, false);
        return true;
    }
    return false;
}

// Drops a reused slot from the summoned list. An entry left behind would let ReclaimSummoned
// remove the slot's new occupant in place of the summoned enemy it once meant.
void CEnemyCtrl::ForgetSummoned(const EnemySlot* slot) {
    if (m_links.summoned == nullptr) {
        return;
    }
    for (std::int32_t e = 0; e < m_links.summonedCount; ++e) {
        EnemySlot* entry = m_links.summoned[e].load();
        if (entry == slot) {
            // Clears the entry only if it still holds this slot, so a value stored by another
            // thread since the load survives.
            m_links.summoned[e].compare_exchange_strong(entry, nullptr);
        }
    }
}

void CEnemyCtrl::MarkPlacementRetry(const EnemyAppearRecord& record) const {
    if (record.pPlacement != nullptr && record.PlacementIndex != -1) {
        record.pPlacement->SetEnemyRecordDone(m_links.stageIndex, record.PlacementIndex);
    }
}

// Reserves everything an enemy needs and copies its record, but builds nothing. The returned
// slot's character becomes active only when AppearSetup has created it. Null means the request was
// refused, because of a bad id, no free slot, no pool object or no work area.
EnemySlot* CEnemyCtrl::Appear(const EnemyAppearRecord& record, std::int32_t team, bool bSeparate) {
    const std::int32_t id = record.CharaId;
    if (id < 0 || id > 96) {
        DebugPrint("CEnemyCtrl::Appear: character id %d is no enemy\n", id);
        return nullptr;
    }
    // Characters summon from their updates on the cast jobs, several at once.
    Vyxlib::CMutexGuard guard(m_mutex);
    std::int32_t i = FindFreeSlot();
    while (i < 0 && ReclaimSummoned()) {
        i = FindFreeSlot();
    }
    if (i < 0) {
        MarkPlacementRetry(record);
        return nullptr;
    }
    ForgetSummoned(&m_Slots[i]);
    // The kind's pool object and work area; a request past either is refused.
    CAST_POOL pool = kCastPoolZako;
    // By default the slot index also picks the pool object and the work area, so two slots never
    // share either. The branches below change this only for playable bodies, the boss and the
    // ride's object.
    std::int32_t object = i;
    std::int32_t block = 1;
    std::int32_t area = i;
    std::uint64_t areaSize = kEnemyZakoArea;
    ENEMY_CLASS cls = kEnemyClassZako;
    if (IsPlayableKind(id)) {
        pool = kCastPoolPlayable;
        // Playable bodies are handed out in order: with two already requested, the third gets
        // object 2 and area 2. Appear only raises this count, and SetEnableAll(true) starts it
        // again from 0.
        object = area = m_PlayableNum;
        block = 0;
        areaSize = kEnemyPlayableArea;
        cls = kEnemyClassPlayable;
    } else if (IsBossKind(id)) {
        pool = kCastPoolZudize;
        object = 0;
        area = m_BossNum;
        block = 2;
        areaSize = kEnemyBossArea;
        cls = kEnemyClassBoss;
        if (m_BossNum >= kEnemyBossNum) {
            DebugPrint("CEnemyCtrl::Appear: a second boss (%d) is refused\n", id);
            return nullptr;
        }
    } else if (id == 78) {
        pool = kCastPoolGimicZako;
        cls = kEnemyClassGimicZako;
    } else if (id == 82) {
        pool = kCastPoolGrpZako;
        cls = kEnemyClassGrpZako;
    } else if (id == 85) {
        pool = kCastPoolFesZako;
        cls = kEnemyClassFesZako;
    } else if (id == 89) {
        pool = kCastPoolRide;
        cls = kEnemyClassRide;
        // A record may name its ride object; a negative index takes the next by count. The work
        // area is still the slot's own, from the common-enemy block.
        object = record.RideIndex < 0 ? m_RideNum : record.RideIndex;
    } else if (id == 94) {
        pool = kCastPoolTentacleZako;
        cls = kEnemyClassTentacleZako;
    }
    const CastPoolKind* kind = GetCastPoolKind(pool);
    // Covers a pool that was never set as well as an index past its end, such as a playable body
    // beyond the pool's size.
    if (m_Pools[pool] == nullptr || kind == nullptr || object < 0 || object >= m_PoolCount[pool]) {
        DebugPrint("CEnemyCtrl::Appear: no object %d in the pool of character %d\n", object, id);
        return nullptr;
    }
    // Placed rides all name pool object 0: one still in play (or about to be) is not lent twice, the
    // next free ride object is taken instead.
    if (cls == kEnemyClassRide) {
        // Looks only upward from the first choice: if object 0 is held, 1 is tried, then 2.
        // Objects below a named index are not considered.
        while (object < m_PoolCount[pool] && IsPoolObjectHeld(static_cast<std::uint8_t*>(m_Pools[pool]) +
                                                              static_cast<std::uint64_t>(object) * kind->size)) {
            ++object;
        }
        if (object >= m_PoolCount[pool]) {
            DebugPrint("CEnemyCtrl::Appear: every ride object from %d is in play\n", record.RideIndex);
            return nullptr;
        }
    }
    const std::uint64_t blockSize = kBlockSizes[block];
    // The whole area has to fit: area 2 needs three areas' worth of bytes in the block.
    if (m_WorkBlocks[block] == nullptr || static_cast<std::uint64_t>(area + 1) * areaSize > blockSize) {
        DebugPrint("CEnemyCtrl::Appear: no work area %d of the %s block for character %d\n", area,
                   kBlockNames[block], id);
        return nullptr;
    }
    void* objectAddr = static_cast<std::uint8_t*>(m_Pools[pool]) + static_cast<std::uint64_t>(object) * kind->size;
    CActCharacter* chara = static_cast<CActCharacter*>(kind->castPart(objectAddr));

    EnemySlot& slot = m_Slots[i];
    std::uint8_t* const work =
        static_cast<std::uint8_t*>(m_WorkBlocks[block]) + static_cast<std::uint64_t>(area) * areaSize;
    // The slot's area served the last body built for it; one of another pool leaves first, or its parts
    // would be destroyed over the new body's when the pools exit.
    if (slot.pChara != nullptr && slot.pObject != objectAddr && slot.pWork == work &&
        !IsPoolObjectHeld(slot.pObject)) {
        slot.pChara->Exit();
    }
    slot.kind = cls;
    slot.pObject = objectAddr;
    // The typed pointers are null unless the kind matches, and later code tests them to choose its
    // path, so they must be written again on every reuse of the slot.
    slot.pPlayable = cls == kEnemyClassPlayable ? static_cast<CActPlayable*>(chara) : nullptr;
    slot.pZako = IsZakoKind(id) ? static_cast<CActZako*>(chara) : nullptr;
    slot.pRide = cls == kEnemyClassRide ? static_cast<CActRide*>(chara) : nullptr;
    slot.pChara = chara;
    slot.pWork = work;
    slot.WorkSize = static_cast<std::uint32_t>(areaSize);
    if (cls == kEnemyClassPlayable) {
        CParticlePhysics* physics = slot.pPlayable->GetPhysics();
        // Physics still active from the object's last use is released here, after its transform is
        // zeroed; CreateChara binds it again before the new body is built.
        if (physics != nullptr && physics->IsActive()) {
            chara->SetPos(Vector4{});
            chara->SetRot(Vector4{});
            physics->Release();
        }
        ++m_PlayableNum;
    } else if (cls == kEnemyClassRide && record.RideIndex < 0) {
        // Only a ride taken by count advances the counter; one named by its record does not.
        ++m_RideNum;
    } else if (cls == kEnemyClassBoss) {
        ++m_BossNum;
    }

    EnemyStateRecord& state = m_States[i];
    // Holds both the slot and the pool object until AppearSetup has run, since FindFreeSlot and
    // IsPoolObjectHeld look at this flag as well as at the active character.
    state.bPending = 1;
    state.pPlayable = slot.pPlayable;
    state.pBoss = cls == kEnemyClassBoss ? chara : nullptr;
    state.pChara = chara;
    // A copy, so the caller's record may go away after the call. The placement it points to is
    // still used later, by SetupFromRecord.
    state.Record = record;
    state.Team = team;
    state.Placement = m_AppearPlacement;
    // Drop kind 7: the mission's drop table decides, or nothing drops.
    if (record.DropItem == 7) {
        std::int32_t value = 0;
        // On a match the item stays 7 and only its value is taken from the table.
        if (FindMissionDrop(record.PlacementIndex, &value)) {
            state.Record.DropValue = value;
        } else {
            state.Record.DropItem = -1;
        }
    }
    slot.bSeparate = bSeparate ? 1 : 0;
    return &slot;
}

// Reaches a pool object directly, whether or not a slot uses it, so the body returned may be
// inactive.
CActPlayable* CEnemyCtrl::PoolPlayable(std::int32_t i) const {
    const CastPoolKind* kind = GetCastPoolKind(kCastPoolPlayable);
    if (m_Pools[kCastPoolPlayable] == nullptr || kind == nullptr || i < 0 || i >= m_PoolCount[kCastPoolPlayable]) {
        return nullptr;
    }
    return static_cast<CActPlayable*>(
        kind->castPart(static_cast<std::uint8_t*>(m_Pools[kCastPoolPlayable]) + static_cast<std::uint64_t>(i) * kind->size));
}

// Each valid mode writes both settings, so changing from one to another leaves nothing behind: 0
// gives costume set 0 and break stage 0, 1 gives set 1 and stage 0, 2 gives set 0 and stage 3. Any
// other mode keeps the body as it is.
void ApplyPlayerDressMode(CActPlayable& body, std::int32_t mode) {
    if (mode < 0 || mode > 2) {
        return;
    }
    body.GetRole().SetCostumeSet(mode == 1 ? 1 : 0);
    body.SetCosBreak(mode == 2 ? 3 : 0);
}

void StorePlayDress(const CActPlayable& body) {
    const std::int32_t id = body.GetCharaId();
    PlayCharaRecord* record = CGameCom::GetPlayRecord(id);
    if (record == nullptr) {
        return;
    }
    const CRolePlayable& role = body.GetRole();
    // Passes through a signed 16-bit value, so a form of -1 is stored as 0xFFFFFFFF and not as
    // 65535.
    record->mode = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(role.GetForm())));
    record->costumeState = static_cast<std::uint32_t>(body.GetCosBreakStage());
    // The record keeps the damage taken, not what is left: a costume rate of 0.75 is stored as
    // 0.25.
    record->damage = 1.0f - body.GetCostumeHpRate();
    record->dress = GetGameWork().chara[id].dress;
}

// An object counts as held while a slot that points to it is pending or has an active character. A
// slot whose enemy has left may still point to it without holding it.
bool CEnemyCtrl::IsPoolObjectHeld(const void* object) const {
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        if (m_Slots[i].pObject == object && (m_States[i].bPending != 0 || IsActiveChara(m_Slots[i].pChara))) {
            return true;
        }
    }
    return false;
}

bool CEnemyCtrl::FindMissionDrop(std::int32_t placementIndex, std::int32_t* value) const {
    const std::uint8_t* table = m_links.dropTable;
    const std::uint64_t size = m_links.dropTableSize;
    if (table == nullptr || size < 4) {
        return false;
    }
    std::uint32_t count = 0;
    std::memcpy(&count, table, 4);
    // Dividing the size avoids the overflow that multiplying a large count could cause. A table of
    // 40 bytes has room for (40 - 4) / 12 = 3 entries, and one that claims more is refused whole.
    if (count > (size - 4) / 12) {
        DebugPrint("CEnemyCtrl::Appear: the drop table's %u entries pass its %llu bytes\n", count,
                   static_cast<unsigned long long>(size));
        return false;
    }
    for (std::uint32_t e = 0; e < count; ++e) {
        std::int32_t entry[3];
        std::memcpy(entry, table + 4 + static_cast<std::uint64_t>(e) * 12, 12);
        // An entry is the mission, the placement index and the value; the first match wins.
        if (entry[0] == m_links.missionId && entry[1] == placementIndex) {
            *value = entry[2];
            return true;
        }
    }
    return false;
}

bool CEnemyCtrl::CreateChara(std::int32_t i) {
    EnemySlot& slot = m_Slots[i];
    EnemyStateRecord& state = m_States[i];
    CActCharacter* chara = slot.pChara;
    const std::int32_t id = state.Record.CharaId;
    if (slot.kind == kEnemyClassPlayable) {
        slot.pPlayable->BindPhysics();
    }
    chara->Create(id, slot.pWork, slot.WorkSize);
    SetResourceIds(id, chara);
    // The character's own Create refuses a work larger than its area and leaves the cast unbuilt.
    return chara->IsActive();
}

// Each count is read on its own without ordering, so the four may belong to different moments.
// They suit a display or a log, not a decision that needs them to agree.
EnemySyncCounts CEnemyCtrl::GetSyncCounts() const {
    EnemySyncCounts counts;
    counts.setUp = m_syncCounts[0].load(std::memory_order_relaxed);
    counts.live = m_syncCounts[1].load(std::memory_order_relaxed);
    counts.shown = m_syncCounts[2].load(std::memory_order_relaxed);
    counts.thinking = m_syncCounts[3].load(std::memory_order_relaxed);
    return counts;
}

void CEnemyCtrl::SetResourceIds(std::int32_t id, CActCharacter* chara) {
    // The character's own and the common animation sets, its action table, AI rules and parameters,
    // as far as its set has loaded them.
    const std::int32_t index = id + 2;
    // Script 0 is the common set and id + 2 the character's own, so character 70 uses script 72. A
    // set whose animation file is not built is passed over.
    for (const std::int32_t script : {0, index}) {
        if (CResManager::IsBuilt(CActionCtrl::GetScriptFiles(script).anim)) {
            (void)CActionCtrl::SetScript(script);
        }
    }
    CActionCtrl::SetCmnDate(id);
    // The files its motions and visibility animations play from: its own, then the common motions.
    if (id >= 0 && id < 70) {
        // Character 5 gets files 10070 and 10141, character 78 gets 10286 with no third file, and
        // character 95 gets 10418 and 10420. The common file 10064 is the same for all three
        // groups.
        chara->SetMotionResources(id + 10065, 10064, id + 10136);
    } else if (id < 95) {
        chara->SetMotionResources(id + 10208, 10064, -1);
    } else {
        chara->SetMotionResources(id + 10323, 10064, id + 10325);
    }
    const sActionScript* own = CActionCtrl::GetScript(index);
    const sActionScript* common = CActionCtrl::GetScript(0);
    // Without its own script the character keeps its motion files but gets no action data from
    // here.
    if (own == nullptr || own->main == nullptr) {
        return;
    }
    chara->SetActionData(own->animInfo, common != nullptr ? common->animInfo : nullptr, own->actionTable,
                         own->aiData);
}

// Builds the enemies that Appear reserved. Creation happens here and not in Appear, which can be
// called from the cast jobs; this runs while they wait. The counts are taken before the building,
// so an enemy made now enters the live count on the next call.
void CEnemyCtrl::AppearSetup() {
    // The last frame's enemies as the workers left them (both wait now).
    std::int32_t live = 0;
    std::int32_t shown = 0;
    std::int32_t thinking = 0;
    for (const EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara) && slot.bSetupDone != 0) {
            ++live;
            shown += slot.bShow != 0 ? 1 : 0;
            thinking += slot.Brain.GetStateTime() > 0.0f ? 1 : 0;
        }
    }
    m_syncCounts[1].store(live, std::memory_order_relaxed);
    m_syncCounts[2].store(shown, std::memory_order_relaxed);
    m_syncCounts[3].store(thinking, std::memory_order_relaxed);
    for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
        EnemySlot& slot = m_Slots[i];
        EnemyStateRecord& state = m_States[i];
        // A request whose character is still active stays pending and is tried again on the next
        // call.
        if (state.bPending == 0 || IsActiveChara(slot.pChara) || slot.pChara == nullptr) {
            continue;
        }
        // A ride's sub-kind names one of its five kinds.
        if (state.Record.CharaId == 89 && (state.Record.SubKind < 0 || state.Record.SubKind > 4)) {
            state.Record.SubKind = 0;
        }
        if (!CreateChara(i)) {
            DebugPrint("CEnemyCtrl::AppearSetup: character %d of slot %d was not built; the slot is free\n",
                       state.Record.CharaId, i);
            // Clearing both the flag and the character makes the slot free for FindFreeSlot again.
            state.bPending = 0;
            slot.pChara = nullptr;
            slot.kind = kEnemyClassNone;
            continue;
        }
        slot.pChara->SetSubKind(static_cast<std::uint32_t>(state.Record.SubKind));
        SetupFromRecord(i);
        if (slot.kind == kEnemyClassPlayable) {
            CActPlayable* playable = slot.pPlayable;
            // Update registers only casts with updating enabled, so a playable enemy stands idle
            // until something turns it on.
            playable->SetUpdateEnable(false);
            ApplyPlayerDressMode(*playable, m_links.enemyDressMode);
            playable->SetSpecialFlag(m_links.enemySpecial != 0 && IsSpecialFlagChara(state.Record.CharaId));
            if (m_LivePlayableNum < kEnemyPlayableNum) {
                m_LivePlayables[m_LivePlayableNum++] = playable;
            }
        }
        // The first boss built stays the one that m_pBoss names.
        if (slot.kind == kEnemyClassBoss && m_pBoss == nullptr) {
            m_pBoss = slot.pChara;
        }
        ++m_Num;
        // Cleared only after the build: the active character now holds the slot, so there is no
        // moment at which it looks free.
        state.bPending = 0;
        m_syncCounts[0].fetch_add(1, std::memory_order_relaxed);
    }
    // Counts calls, not enemies: a value of 3 clears every active brain's target on three
    // successive calls, which also catches a target chosen again in between.
    if (m_TargetResetCount >= 1) {
        for (EnemySlot& slot : m_Slots) {
            if (IsActiveChara(slot.pChara)) {
                slot.Brain.SetTarget(nullptr);
            }
        }
        --m_TargetResetCount;
    } else {
        m_TargetResetCount = 0;
    }
    // After the builds: a dancer placed now finds its spot active in its first update.
    LatchDanceSpots();
}

// Takes a freshly created body to a playable state from its record. The numbered steps depend on
// each other: the team and the collision must be set before the checks that use them, and the form
// must be settled before the brain starts an idle action. `mode` may be changed on the way, while
// the slot keeps the mode that was asked for.
void CEnemyCtrl::SetupFromRecord(std::int32_t i) {
    EnemySlot& slot = m_Slots[i];
    EnemyStateRecord& state = m_States[i];
    const EnemyAppearRecord& record = state.Record;
    CActCharacter* chara = slot.pChara;
    const std::int32_t id = record.CharaId;
    std::int32_t mode = record.AppearMode;
    // 1.
    slot.AppearMode = static_cast<std::uint32_t>(mode);
    chara->SetCharaId(id);
    chara->SetTransform(false);
    chara->SetLevelParam(record.Level, false);
    chara->SetLevelParamNoBrain(record.Level);
    slot.Brain.Reset();
    // The slot index goes into the seed, so enemies of one stage are not all seeded alike.
    slot.Brain.Seed(m_StageSeed, static_cast<std::uint32_t>(i));
    slot.Brain.SetCtrl(this, kBrainCtrlEnemy);
    slot.Brain.SetScene(&m_BrainScene);
    slot.Brain.SetRouteGraph(m_pRouteGraph);
    Vector4 pos = record.Pos;
    pos.w = 1.0f;
    chara->SetPos(pos);
    // Home is the record's own position. The move onto the ground below does not change it, so
    // home and starting height can differ.
    chara->SetHomePos(pos);
    chara->SetRotation(record.Dir);
    // A team outside 0 to 12 becomes 11.
    const std::int32_t team = state.Team > 12 || state.Team < 0 ? 11 : state.Team;
    chara->SetTeam(team);
    // 2: the field's collision binds the character to the stage.
    if (CFieldCtrl* field = CFieldCtrl::GetActive(); field != nullptr) {
        if (!field->IsVirtual()) {
            chara->SetTouchData(field->GetCollision0(), field->GetCollision1(), field->GetCollision2());
        } else {
            chara->SetTouchDataAlt(field->GetVirtualCollision());
        }
        chara->SetTouchDataCommon(field->GetVirtualCollision());
    }
    chara->Activate();
    chara->SetDropItem(state.Record.DropItem, state.Record.DropValue);
    chara->SetPlacement(state.Record.pPlacement, m_links.stageIndex, state.Record.PlacementIndex);
    chara->SetDefeatTally(&m_Defeats);
    // 3: only one transformed kind 82 of a team.
    if (id == 82 && mode == 5 && FindTransformed(82, team) >= 0) {
        mode = 0;
    }
    // 4: onto the ground found within 10.0 below the raised point.
    if (!(id == 80 && mode == 5)) {
        if (CFieldCtrl* field = CFieldCtrl::GetActive(); field != nullptr) {
            Vector4 from = pos;
            // With a radius of 1.0 and a height of 2.0, the line runs from 3.5 down to -6.5.
            // Starting above the position still finds a floor that lies slightly higher than the
            // record says. Without a hit the height stays as given.
            from.y += 1.5f * chara->GetHitRadius(-1);
            Vector4 to = from;
            to.y -= 10.0f;
            TouchHit hit;
            if (field->HitFloorLine(from, to, &hit)) {
                pos.y = hit.point.y;
                chara->SetPos(pos);
            }
        }
    }
    // 5.
    const bool specialForm = mode == 5 && (id == 75 || id == 80 || id == 84 || id == 82);
    if (specialForm) {
        chara->SetTransform(true);
        if (slot.pZako != nullptr) {
            slot.pZako->GetRole().UpdatePartsVisible();
            if (id == 82) {
                slot.pZako->GetRole().SetupTypeParts();
            }
        }
        if (id == 80) {
            chara->SetAction(0, 2);
        }
    } else if (mode >= 6 && mode <= 10) {
        // Modes 6 to 10 become motions 0, 3, 6, 9 and 12 of action 18, so mode 8 plays motion 6. A
        // character without that motion stands in action 0 instead.
        const std::int32_t number = (mode - 6) * 3;
        if (chara->HasActionMotion(18, number)) {
            chara->SetAction(18, number);
        } else {
            chara->SetAction(0, 0);
        }
    } else {
        chara->SetAction(0, 0);
    }
    // 6: the brain binds to its character.
    if (slot.pZako != nullptr) {
        slot.pZako->GetRole().UpdatePartsVisible();
        slot.Brain.AttachZako(chara);
        chara->SetBrain(&slot.Brain);
        // The appear mode is the enemy's idle style (a ride waits for its rider, a dancer takes its spot);
        // a special form keeps the action its form took above.
        if (!specialForm) {
            m_DanceTemplate = state.Placement;
            slot.pZako->StartIdleAction(mode);
        }
        // -1 means that the record carries no option, and the brain keeps its own value.
        if (record.OptionA != -1) {
            slot.Brain.SetExtValue(static_cast<std::uint32_t>(record.OptionA));
        }
        if (mode == 2) {
            slot.Brain.SetupEntrance();
        }
        // A step of zero poses the body without moving time on; PlaySmoke reads the hips joint
        // right after.
        chara->UpdateAnim(0.0f);
        if (mode == 1) {
            PlaySmoke(chara);
        }
    } else if (slot.kind == kEnemyClassPlayable) {
        slot.Brain.AttachPlayable(chara);
        chara->SetBrain(&slot.Brain);
    } else {
        slot.Brain.AttachCharacter(chara);
        chara->SetBrain(&slot.Brain);
    }
    // 7.
    chara->SetLevelParam(record.Level, false);
    chara->SetLevelParamNoBrain(record.Level);
    // 9.
    slot.bSetupDone = 1;
}

void CEnemyCtrl::PlaySmoke(const CActCharacter* chara) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr) {
        return;
    }
    Vector4 at = PosOf(chara);
    // The smoke rises from the hips when the body has that joint, otherwise from the character's
    // position.
    const std::int32_t part = chara->GetBodyPart();
    const std::int32_t joint = part >= 0 ? chara->GetJointIndexByName(part, "hips") : -1;
    if (joint >= 0) {
        Matrix44 m;
        chara->GetJointMatrix(&m, part, joint, false);
        at = Vector4{m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    }
    EffectRequest request;
    InitEffectParam(&request, 0);
    std::strncpy(request.name, "com_doron00", sizeof(request.name) - 1);
    request.position[0] = at.x;
    request.position[1] = at.y;
    request.position[2] = at.z;
    request.scale[0] = request.scale[1] = request.scale[2] = 1.5f;
    (void)effects->RequestEffect(request);
}

bool CEnemyCtrl::IsCutinCast(const CActCast* cast) const {
    if (m_links.cutinCasts == nullptr) {
        return false;
    }
    // The linked array must have at least five entries; null ones are skipped, so a null cast
    // never matches.
    for (std::int32_t k = 0; k < 5; ++k) {
        if (m_links.cutinCasts[k] != nullptr && m_links.cutinCasts[k] == cast) {
            return true;
        }
    }
    return false;
}

// Visibility needs both the character's own draw switch and the slot's flag. A cut-in cast has the
// flag forced on, but its draw switch still counts.
void CEnemyCtrl::ApplyShow(EnemySlot& slot) {
    CActCharacter* chara = slot.pChara;
    if (IsCutinCast(chara)) {
        slot.bShow = 1;
    }
    chara->SetVisible(chara->IsDrawEnable() && slot.bShow != 0);
}

// Rebuilds the frame's tallies from nothing, so no count has to be taken back when an enemy dies
// or changes its target. Live enemies are registered for their jobs on the way, and the brain
// scene is captured at the end, after the slots have been walked.
void CEnemyCtrl::Update(float dt) {
    if (m_bUpdateEnable == 0) {
        // The characters' jobs read the copy also while the enemies rest.
        CaptureBrainScene();
        return;
    }
    // 1.
    CActCharacter* local = m_links.localPlayer != nullptr ? m_links.localPlayer() : nullptr;
    const std::int32_t localTeam = local != nullptr ? local->GetTeam() : -1;
    // 2.
    for (EnemyTargetEntry& entry : m_Targets) {
        entry = EnemyTargetEntry{};
    }
    for (EnemyAttackerEntry& entry : m_Attackers) {
        entry = EnemyAttackerEntry{};
    }
    m_TargetNum = m_AttackerNum = 0;
    {
        Vyxlib::CMutexGuard guard(m_mutex);
        std::memset(m_RoleCounts, 0, sizeof(m_RoleCounts));
    }
    CActCastThreadCtrl* registry = CActCastThreadCtrl::GetInstance();
    const bool hold = m_links.enemyHold != nullptr && *m_links.enemyHold != 0;
    // 3.
    std::int32_t unseen = m_Num;
    std::int32_t friendly = 0;
    std::int32_t i = 0;
    for (; i < kEnemySlotNum && unseen > 0; ++i) {
        EnemySlot& slot = m_Slots[i];
        CActCharacter* chara = slot.pChara;
        if (!IsActiveChara(chara) || slot.bSetupDone == 0) {
            continue;
        }
        --unseen;
        slot.Brain.SetActive(true);
        // While the hold flag is set, enemies are switched off and skipped: they are neither
        // registered nor added to the tallies below.
        if (hold) {
            chara->SetUpdateEnable(false);
            chara->SetActive(0);
            continue;
        }
        if (chara->IsUpdateEnable() && registry != nullptr) {
            registry->RegistCast(chara);
        }
        const std::int32_t id = chara->GetCharaId();
        const std::int32_t role = slot.Brain.GetRole();
        const bool roleCounted = role >= 0 && role < 3;
        // 4.
        if (const CActCast* target = slot.Brain.GetTarget(); target != nullptr) {
            std::int32_t e = 0;
            // If the target is new, the entry is added at e, which is then below m_TargetNum. If
            // the table is full, e stays equal to it and the enemy is not counted.
            while (e < m_TargetNum && m_Targets[e].target != target) {
                ++e;
            }
            if (e == m_TargetNum && m_TargetNum < kEnemyTargetEntries) {
                m_Targets[m_TargetNum++].target = target;
            }
            if (e < m_TargetNum && roleCounted) {
                m_Targets[e].role[role] += 1;
                m_Targets[e].total += 1;
            }
            // 6.
            const bool engaged =
                chara->GetActKind() == 4 || slot.Brain.GetState() == AI_STATE_ATTACK;
            // Only living playable and boss enemies count as attackers of a target, when they are
            // in act kind 4 or their brain is attacking.
            if ((IsPlayableKind(id) || IsBossKind(id)) && engaged && chara->GetVitality() > 0.0f) {
                std::int32_t a = 0;
                while (a < m_AttackerNum && m_Attackers[a].target != target) {
                    ++a;
                }
                if (a == m_AttackerNum && m_AttackerNum < kEnemyTargetEntries) {
                    m_Attackers[m_AttackerNum++].target = target;
                }
                if (a < m_AttackerNum) {
                    m_Attackers[a].count += 1;
                }
            }
        }
        // 5: a moving common enemy counts for its kind's role (1, 2 or 3).
        if (IsZakoKind(id) && roleCounted && chara->GetActKind() == 1) {
            AddRoleCount(id, role + 1);
        }
        // 7.
        if (local != nullptr && (chara->GetTeam() == localTeam || (id == 89 && !local->IsOtherTeam(chara)))) {
            ++friendly;
        }
    }
    // 8: once per frame the managed count follows the enemies that left.
    if (i >= kEnemySlotNum && unseen > 0) {
        --m_Num;
    }
    m_OtherTeamNum = m_Num - friendly;
    for (EnemySlot& slot : m_Slots) {
        CActCharacter* chara = slot.pChara;
        // -1 stands for a slot with no active, drawable character, so it matches no real act kind.
        slot.countedKind = IsActiveChara(chara) && chara->IsDrawable() ? chara->GetActKind() : -1;
    }
    // 9.
    {
        Vyxlib::CMutexGuard guard(m_mutex);
        if (m_CoopInUse > 0) {
            // A long frame takes at most 6.0 off a timer: one at 20 goes to 14 even when dt is 10.
            const float step = std::min(dt, 6.0f);
            for (EnemyCoopRecord& coop : m_Coop) {
                if (coop.timer >= 0.0f) {
                    coop.timer -= step;
                }
                // The owner test makes the release happen once. The cleared record has no owner,
                // so m_CoopInUse is not lowered again for it on later frames.
                if (coop.timer < 0.0f && coop.owner != nullptr) {
                    coop = EnemyCoopRecord{};
                    coop.timer = -1.0f;
                    --m_CoopInUse;
                }
            }
        }
    }
    CaptureBrainScene();
}

// Takes a copy of the camera, the decoy holder and the active characters, so the brains can read
// one fixed picture while the characters themselves move. The old copy is cleared first, so it
// must not run while jobs still read the scene.
void CEnemyCtrl::CaptureBrainScene() {
    m_BrainScene.Clear();
    m_BrainScene.SetCamera(CBrainScene::CaptureCamera());
    if (const IItemGimmicks* gimmicks = GetItemGimmicks()) {
        m_BrainScene.SetDecoyHolder(gimmicks->GetScapegoatBallHolder());
    }
    const CActCastManager* manager = CActCastManager::GetInstance();
    // Leaves before the live enemies are listed, so without a manager CountFormationMembers finds
    // none.
    if (manager == nullptr) {
        return;
    }
    CActCast* const* casts = manager->GetCharaCasts();
    const std::uint32_t count = manager->GetCharaCount();
    for (std::uint32_t c = 0; c < count; ++c) {
        if (casts[c] != nullptr && casts[c]->IsActive()) {
            (void)m_BrainScene.Add(CBrainScene::Capture(casts[c]));
        }
    }
    static_assert(kEnemySlotNum <= kBrainLiveEnemyMax);
    for (const EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara)) {
            m_BrainScene.AddLiveEnemy(slot.pChara);
        }
    }
}

// Reads the captured scene, not the live characters, so every caller between two captures gets the
// same answer.
std::int32_t CEnemyCtrl::CountFormationMembers(std::int32_t charaId, const Vector4& pos, float radius) const {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < m_BrainScene.GetLiveEnemyCount(); ++i) {
        const BrainCastView* v = m_BrainScene.Find(m_BrainScene.GetLiveEnemy(i));
        if (v != nullptr && v->charaId == charaId) {
            const float dx = v->pos.x - pos.x;
            const float dy = v->pos.y - pos.y;
            const float dz = v->pos.z - pos.z;
            // The edge belongs to the circle: an offset of (3, 0, 4) gives 25 and counts for a
            // radius of 5.
            if (dx * dx + dy * dy + dz * dz <= radius * radius) {
                ++count;
            }
        }
    }
    return count;
}

// Chooses the enemies to draw. Below the cap, each one in view is shown. At or above it, the table
// keeps the entries with the smallest keys, and the others are hidden.
void CEnemyCtrl::PostUpdate(const Vyxlib::CCamera* camera) {
    std::int32_t shown = 0;
    for (EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara) && slot.pChara->IsDrawEnable()) {
            ++shown;
        }
    }
    if (shown < kEnemyShowCap) {
        for (EnemySlot& slot : m_Slots) {
            if (IsActiveChara(slot.pChara)) {
                slot.bShow = IsInViewCone(slot.pChara, camera) ? 1 : 0;
                ApplyShow(slot);
            }
        }
        return;
    }
    Vector4 eye;
    if (camera != nullptr) {
        camera->GetEye(&eye, false);
    }
    std::int32_t filled = 0;
    bool sorted = false;
    for (EnemySlot& slot : m_Slots) {
        if (!IsActiveChara(slot.pChara)) {
            continue;
        }
        // Everyone starts hidden; only those left in the table at the end are switched on again.
        slot.bShow = 0;
        if (!IsInViewCone(slot.pChara, camera)) {
            continue;
        }
        const std::int32_t type = slot.pChara->GetObjType();
        float key = Dist2(PosOf(slot.pChara), eye);
        if (type == OBJ_TYPE_PLAYER) {
            // A player type gets a head start: at distance 40 its key is 1600 - 900 = 700, ahead
            // of a common enemy at 27 with 729. The counted type's fixed -5000 beats them all,
            // since a player's key cannot go below -900.
            key -= 900.0f;
        } else if (type == OBJ_TYPE_COUNTED) {
            key = -5000.0f;
        }
        if (filled < kEnemyShowCap) {
            s_showTable[filled++] = ShowEntry{&slot, key};
            continue;
        }
        // Sorting waits until a candidate arrives at a full table, and is done once; the insertion
        // below keeps the order after that.
        if (!sorted) {
            std::sort(s_showTable, s_showTable + filled,
                      [](const ShowEntry& a, const ShowEntry& b) { return a.key < b.key; });
            sorted = true;
        }
        // On a tie the entry already in the table stays.
        if (key >= s_showTable[kEnemyShowCap - 1].key) {
            continue;
        }
        // The last entry is overwritten and larger keys move back one place. In a table of three
        // with 1, 4 and 9, a new key of 2 drops the 9 and leaves 1, 2 and 4.
        std::int32_t at = kEnemyShowCap - 1;
        while (at > 0 && s_showTable[at - 1].key > key) {
            s_showTable[at] = s_showTable[at - 1];
            --at;
        }
        s_showTable[at] = ShowEntry{&slot, key};
    }
    for (std::int32_t e = 0; e < filled; ++e) {
        s_showTable[e].slot->bShow = 1;
    }
    for (EnemySlot& slot : m_Slots) {
        if (!IsActiveChara(slot.pChara)) {
            continue;
        }
        // A cut-in cast is shown even when it missed the table or stood outside the view.
        if (IsCutinCast(slot.pChara)) {
            slot.bShow = 1;
        }
        if (slot.pChara->IsDrawEnable()) {
            slot.pChara->SetVisible(slot.bShow != 0);
        } else {
            slot.pChara->SetVisible(false);
        }
    }
}

// True means run: the enemies are shown and Update works again. False hides them, except cut-in
// casts, and leaves Update with nothing but the scene capture.
void CEnemyCtrl::SetPause(bool bRun) {
    m_bUpdateEnable = bRun ? 1 : 0;
    for (EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara)) {
            slot.bShow = bRun ? 1 : 0;
            ApplyShow(slot);
        }
    }
}

// The slot must hold a character, since it is used without a test. The slot keeps its pointers,
// and m_Num is not lowered here; Update lowers it by one a frame.
void CEnemyCtrl::TakeOutOfPlay(EnemySlot& slot, bool flag) {
    slot.pChara->Disappear(flag);
    slot.bSetupDone = 0;
}

void CEnemyCtrl::SetEnableAll(bool on) {
    for (EnemySlot& slot : m_Slots) {
        if (IsActiveChara(slot.pChara)) {
            TakeOutOfPlay(slot, on);
        }
    }
    // Resetting the counts lets Appear hand out playable objects from 0 again and spares Update
    // the gradual countdown.
    if (on) {
        m_PlayableNum = 0;
        m_Num = 0;
    }
}

// Takes the same lock as Appear, so a slot is not removed while another thread reserves one. True
// means that the character belongs to a slot, even if it had already left play.
bool CEnemyCtrl::RemoveChara(const CActCast* chara) {
    Vyxlib::CMutexGuard guard(m_mutex);
    for (EnemySlot& slot : m_Slots) {
        if (chara != nullptr && slot.pChara == chara) {
            if (IsActiveChara(slot.pChara)) {
                TakeOutOfPlay(slot, false);
            }
            return true;
        }
    }
    return false;
}

void CEnemyCtrl::VanishAll(bool bWithBosses) {
    for (EnemySlot& slot : m_Slots) {
        if (!IsActiveChara(slot.pChara)) {
            continue;
        }
        const std::int32_t id = slot.pChara->GetCharaId();
        // Playable enemies stay whatever the flag says; bosses go only when it is set.
        if (IsPlayableKind(id) || (IsBossKind(id) && !bWithBosses)) {
            continue;
        }
        TakeOutOfPlay(slot, false);
    }
}
