/*
 * Runs the area events of the current stage: it builds areas from placement records, tests them
 * against the player each frame and starts what they ask for. Two lists exist side by side: the
 * play areas, reached through slots that empty as events are used up, and the stage areas, a fixed
 * list read by index. Update gathers the released areas that hold the player, sorts them by type
 * and hands them to ActOn, which mostly raises flags or stores an area pointer for others to pick
 * up and clear. SetUp must run before Update, and Exit frees the arrays.
 */
#include "Game/Obj/Event/EventCtrl.h"

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Placement/DataCast.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Placement/PlacementFile.h"
#include "Source_Dx11/System/GameClock.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

using platform::os::DebugPrint;

CEventCtrl* s_instance = nullptr;

// Sheet in the high half, cue in the low half: Sid(5, 24) is 0x00050018. A cue of 65536 or more
// would run into the sheet bits.
constexpr std::uint32_t Sid(std::uint32_t sheet, std::uint32_t cue) {
    return (sheet << 16) | cue;
}

constexpr std::int32_t kTipTypes[11] = {35, 36, 37, 38, 39, 40, 41, 42, 43, 46, 47};

// The memory comes back zeroed, or null when there is no room, which callers must check. Zero is
// not the default state of a CEventArea (its index and group start at -1), so area arrays still
// need constructing in place.
void* HeapArray(std::uint64_t bytes) {
    void* p = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, bytes);
    if (p != nullptr) {
        std::memset(p, 0, bytes);
    }
    return p;
}

// Takes the pointer by reference to null it, so a second FreeArrays or FreeStageAreas has no stale
// address to free. No destructors run.
template <class T> void HeapFree(T*& p) {
    MemoryCtrl::Free(MemoryRegion::kGameCpu, p);
    p = nullptr;
}

constexpr std::array<EventMusic1, kEventMusicTable1Size> BuildMusic1() {
    std::array<EventMusic1, kEventMusicTable1Size> t{};
    std::size_t n = 0;
    // Appends keys k0 to k1 with cues counting up from cue0. Key 12 falls in the range 11 to 23,
    // which starts at sheet 5 cue 24, so it gets cue 25. No range covers 54 to 58. The table is
    // built at compile time, so more entries than its size would not compile.
    auto range = [&](std::int32_t k0, std::int32_t k1, std::uint32_t sheet, std::uint32_t cue0) {
        for (std::int32_t k = k0; k <= k1; ++k) {
            t[n++] = EventMusic1{k, Sid(sheet, cue0 + static_cast<std::uint32_t>(k - k0))};
        }
    };
    range(0, 0, 5, 21);
    range(1, 1, 5, 23);
    range(2, 2, 5, 52);
    range(3, 3, 5, 22);
    range(4, 4, 6, 128);
    range(5, 6, 5, 62);
    range(7, 10, 5, 58);
    range(11, 23, 5, 24);
    range(24, 37, 5, 38);
    range(38, 38, 5, 57);
    range(39, 52, 5, 0);
    range(53, 53, 5, 15);
    range(59, 59, 6, 75);
    range(60, 79, 6, 77);
    range(80, 80, 6, 98);
    range(81, 82, 6, 102);
    range(83, 83, 8, 3);
    range(84, 84, 8, 5);
    range(85, 85, 8, 7);
    range(86, 87, 8, 9);
    range(88, 109, 7, 0);
    range(110, 111, 7, 26);
    return t;
}

// A run of keys with one starting cue for each of the three variants that FindEventMusic2 takes.
struct Music2Range {
    std::int32_t k0, k1;
    std::uint32_t sheet[3], cue[3];
};

constexpr std::array<EventMusic2, kEventMusicTable2Size> BuildMusic2() {
    constexpr Music2Range ranges[] = {
        {0, 4, {5, 7, 6}, {26, 0, 77}},      {5, 9, {5, 7, 6}, {32, 5, 82}},
        {10, 19, {7, 7, 6}, {10, 10, 87}},   {21, 21, {6, 6, 6}, {98, 98, 98}},
        {25, 25, {5, 7, 6}, {31, 20, 102}},  {26, 26, {5, 7, 6}, {6, 21, 103}},
        {33, 34, {8, 8, 8}, {9, 9, 9}},      {38, 41, {5, 5, 5}, {58, 58, 58}},
        {47, 48, {6, 6, 6}, {98, 98, 98}},
    };
    std::array<EventMusic2, kEventMusicTable2Size> t{};
    std::size_t n = 0;
    for (const Music2Range& r : ranges) {
        for (std::int32_t k = r.k0; k <= r.k1; ++k) {
            // The last range repeats one cue for both keys; the others pair keys and cues.
            const std::uint32_t step = r.k0 == 47 ? 0u : static_cast<std::uint32_t>(k - r.k0);
            // Key 12 is step 2 of the run 10 to 19, so it holds sheet 7 cue 12 twice and sheet 6
            // cue 89.
            t[n++] = EventMusic2{k, {Sid(r.sheet[0], r.cue[0] + step), Sid(r.sheet[1], r.cue[1] + step),
                                     Sid(r.sheet[2], r.cue[2] + step)}};
        }
    }
    return t;
}

constexpr std::array<EventMusic1, kEventMusicTable1Size> kMusic1 = BuildMusic1();
constexpr std::array<EventMusic2, kEventMusicTable2Size> kMusic2 = BuildMusic2();

} // namespace

const std::array<EventMusic1, kEventMusicTable1Size>& EventMusicTable1() {
    return kMusic1;
}

const std::array<EventMusic2, kEventMusicTable2Size>& EventMusicTable2() {
    return kMusic2;
}

// Returns -1 when the key has no sound; callers compare against that before they touch the music
// request.
std::int32_t FindEventMusic1(std::int32_t key) {
    for (const EventMusic1& e : kMusic1) {
        if (e.key == key && e.sound != 0xFFFFFFFFu) {
            return static_cast<std::int32_t>(e.sound);
        }
    }
    return -1;
}

std::int32_t FindEventMusic2(std::int32_t key, std::int32_t variant) {
    if (variant < 0 || variant > 2) {
        return -1;
    }
    for (const EventMusic2& e : kMusic2) {
        if (e.key == key && e.sound[variant] != 0xFFFFFFFFu) {
            return static_cast<std::int32_t>(e.sound[variant]);
        }
    }
    return -1;
}

// The tip number is the type's place in the table, not an offset from 35: types 44 and 45 are no
// tips, so 43 gives 8 and 46 gives 9.
std::int32_t TipNumberOfType(std::int32_t type) {
    for (std::int32_t i = 0; i < 11; ++i) {
        if (kTipTypes[i] == type) {
            return i;
        }
    }
    return -1;
}


CEventCtrl::CEventCtrl() = default;

// Lets go of the instance only if it is still this one, as a later Init on another control may
// have replaced it. The arrays are freed in Exit, not here.
CEventCtrl::~CEventCtrl() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

CEventCtrl* CEventCtrl::GetInstance() {
    return s_instance;
}

// The clock's scaled step for this frame, which the timers here add or subtract, so that they
// follow the game's speed.
float CEventCtrl::Frame() const {
    return Vyxlib::GetGameTime().scaledFactor;
}

// Nulls the array pointers without freeing them, so it must run on a control that holds no arrays:
// a new one, or one that has been through Exit.
void CEventCtrl::Init() {
    m_pArea = nullptr;
    m_pCandidate = nullptr;
    m_pActive = nullptr;
    m_pCandidateIndex = nullptr;
    m_pStageArea = nullptr;
    m_StageAreaNum = 0;
    m_AreaMax = 0;
    m_ActiveNum = 0;
    m_CandidateNum = 0;
    ClearEventSlots();
    m_GroupSpawned = 0;
    m_GroupTotal = -1;
    m_BarrierTimer[0] = m_BarrierTimer[1] = 0.0f;
    m_GoalTimer = m_Type23Timer = 0.0f;
    m_Flags = 0;
    m_GoalIndex = -1;
    m_HideBarriers = 0;
    for (EffectSlot& slot : m_EffectSlot) {
        slot = EffectSlot{};
    }
    for (BarrierRecord& b : m_Barrier) {
        b = BarrierRecord{};
    }
    s_instance = this;
}

// The placement pointer has to be in place before CreateEventList, which reads its record counts
// and blocks. The barriers come last, once both area lists stand.
void CEventCtrl::SetUp(const EventSetUp& setUp) {
    m_pPlacement = setUp.placement;
    m_pField = setUp.field;
    m_pTriggerData = setUp.triggerData;
    SetStage(setUp.stage);
    CreateEventList(setUp.stageIndex);
    SetupStageEvents(setUp.stageNumber);
    m_StageIndex = setUp.stageIndex;
    CreateBarrierList();
}

void CEventCtrl::FreeArrays() {
    HeapFree(m_pCandidate);
    HeapFree(m_pActive);
    HeapFree(m_pArea);
    HeapFree(m_pCandidateIndex);
    // With a room of 0 the loops over the active slots do nothing, so the queries can still be
    // called after the arrays are gone.
    m_AreaMax = 0;
    m_ActiveNum = 0;
}

void CEventCtrl::FreeStageAreas() {
    HeapFree(m_pStageArea);
    m_StageAreaNum = 0;
}

void CEventCtrl::Exit() {
    ResetFieldSwitches();
    DestroyBarriers();
    // Ends running effects through the stage, so the stage must still exist when Exit is called.
    StopEffectSlots();
    FreeArrays();
    FreeStageAreas();
    if (s_instance == this) {
        s_instance = nullptr;
    }
    m_pPlacement = nullptr;
    m_pField = nullptr;
    m_pRegistry = nullptr;
    // These pointers aim into the area array that was just freed.
    ClearEventSlots();
    m_Flags = 0;
    m_GroupTotal = -1;
    m_GroupSpawned = 0;
}

void CEventCtrl::RecomputeTipBit() {
    // Cleared first, so that a stage without tips does not inherit the bit from the one before.
    m_Flags &= ~kEvHasTips;
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        if (m_pActive[i] != nullptr && TipNumberOfType(m_pActive[i]->GetType()) >= 0) {
            m_Flags |= kEvHasTips;
        }
    }
}

// Fills the areas from the event block (category 3) of the current stage index. It expects an
// empty active list and cleared areas, since AddActive takes the first free slot. Without
// placement data or a block the list just stays empty.
void CEventCtrl::BuildAreas() {
    const CDataCast* cast = m_pPlacement != nullptr ? m_pPlacement->GetCast(3, m_StageIndex) : nullptr;
    const std::int32_t count = cast != nullptr ? cast->GetRecordNum() : 0;
    if (count > m_AreaMax) {
        DebugPrint("CEventCtrl: area %d has %d events, room for %d; the rest are dropped\n", m_StageIndex, count,
                   m_AreaMax);
    }
    for (std::int32_t i = 0; i < count && i < m_AreaMax; ++i) {
        PlacementRecord rec{};
        if (!cast->GetData(&rec, i)) {
            continue;
        }
        m_pArea[i].SetData(rec, this);
        // The index kept is the active slot, not the record number. If record 1 of three cannot be
        // read, record 2 lands in slot 1.
        m_pArea[i].SetIndex(AddActive(&m_pArea[i]));
    }
    RecomputeTipBit();
}

// Makes room for the largest event block of the placement data, not just the current one, so that
// SwapArea can refill the same arrays without allocating. Blocks of 12, 30 and 7 records give room
// for 30.
void CEventCtrl::CreateEventList(std::int32_t stageIndex) {
    FreeArrays();
    m_StageIndex = stageIndex;
    std::int32_t max = 0;
    if (m_pPlacement != nullptr) {
        const std::int32_t blocks = m_pPlacement->GetBlockNum(3);
        for (std::int32_t b = 0; b < blocks && b < CPlacementData::kBlockCount; ++b) {
            max = std::max(max, m_pPlacement->GetRecordNum(3, b));
        }
    }
    if (max > 0) {
        const std::uint64_t n = static_cast<std::uint64_t>(max);
        m_pCandidate = static_cast<CEventArea**>(HeapArray(n * sizeof(CEventArea*)));
        m_pActive = static_cast<CEventArea**>(HeapArray(n * sizeof(CEventArea*)));
        m_pArea = static_cast<CEventArea*>(HeapArray(n * sizeof(CEventArea)));
        m_pCandidateIndex = static_cast<std::int32_t*>(HeapArray(n * sizeof(std::int32_t)));
        // All four arrays or none: the loops take m_AreaMax as the size of each, so a partial set
        // is freed and the room stays 0.
        if (m_pCandidate == nullptr || m_pActive == nullptr || m_pArea == nullptr || m_pCandidateIndex == nullptr) {
            DebugPrint("CEventCtrl::CreateEventList: no room for %d events\n", max);
            FreeArrays();
            max = 0;
        } else {
            for (std::int32_t i = 0; i < max; ++i) {
                new (&m_pArea[i]) CEventArea();
            }
            m_AreaMax = max;
        }
    }
    // Set before BuildAreas, which counts up from here through PutActive.
    m_ActiveNum = 0;
    BuildAreas();
    m_Flags &= ~kEvBarriersOffPlay;
}

// Loads the stage's own event list, found by stage number. The old list goes first, so each early
// return (no file, pack not built, empty block) leaves an empty list rather than the previous
// stage's.
void CEventCtrl::SetupStageEvents(std::int32_t stageNumber) {
    FreeStageAreas();
    m_StageNumber = stageNumber;
    const FileId file = CGameCom::GetNumberResIDC(stageNumber, false);
    if (file < 0 || !CResManager::IsBuilt(file)) {
        return;
    }
    std::uint64_t size = 0;
    void* data = CResManager::GetData(file, &size);
    CPlacementFile view;
    if (data == nullptr || !view.Open(file, data, size)) {
        return;
    }
    const PlacementBlockSpan span = view.GetBlock(0, 0);
    if (span.data == nullptr) {
        return;
    }
    SetupStageEventsFrom(span.data, span.size);
}

// Copies the block's records into stage areas. These never enter the active list, so CheckArea
// does not see them; they are looked up by type or tested in UpdateEffectTriggers.
void CEventCtrl::SetupStageEventsFrom(const void* data, std::uint64_t size) {
    FreeStageAreas();
    CDataCast cast;
    // The block is only read; the kind list is freed with the temporary.
    if (!cast.SetData(const_cast<void*>(data), size)) {
        return;
    }
    const std::int32_t count = cast.GetRecordNum();
    if (count <= 0) {
        return;
    }
    m_pStageArea = static_cast<CEventArea*>(HeapArray(static_cast<std::uint64_t>(count) * sizeof(CEventArea)));
    if (m_pStageArea == nullptr) {
        DebugPrint("CEventCtrl::SetupStageEvents: no room for %d stage areas\n", count);
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        new (&m_pStageArea[i]) CEventArea();
        PlacementRecord rec{};
        if (cast.GetData(&rec, i)) {
            m_pStageArea[i].SetData(rec, this);
        }
        // Here the index is the record number. An unreadable record keeps its place as a default
        // area of type 0 that holds nobody, so later indices do not shift.
        m_pStageArea[i].SetIndex(i);
    }
    m_StageAreaNum = count;
}

// Moves the control to another area of the stage, reusing the arrays that CreateEventList sized. A
// refused swap returns before anything is changed, so the old area stays complete.
void CEventCtrl::SwapArea(std::int32_t stageIndex, std::int32_t stageNumber, CField* field) {
    // The swap frees barrier pieces: only while nothing draws them.
    if (!m_pStage->IsStageHidden()) {
        DebugPrint("CEventCtrl::SwapArea: the stage is still drawn; area %d not taken\n", stageIndex);
        return;
    }
    SetupStageEvents(stageNumber);
    m_pField = field;
    // Must change before BuildAreas, which picks its block by this index.
    m_StageIndex = stageIndex;
    ResetFieldSwitches();
    DestroyBarriers();
    // The area objects are about to be refilled in place; a pointer kept from before would
    // silently name a different event.
    ClearEventSlots();
    ClearActive();
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        m_pArea[i].Clear();
    }
    DropGroup();
    BuildAreas();
    CreateBarrierList();
    m_Flags &= ~kEvType23;
    SetupFieldSwitches();
}

// --- active list ---

std::int32_t CEventCtrl::AddActive(CEventArea* area) {
    const std::int32_t slot = FirstEmptyActive();
    if (slot >= 0) {
        PutActive(slot, area);
    }
    return slot;
}

// Keeps m_ActiveNum in step: it changes when a slot goes from empty to filled or back, not when
// one area replaces another. Slots out of range are ignored, which lets RemoveActive pass on the
// -1 of a failed search.
void CEventCtrl::PutActive(std::int32_t slot, CEventArea* area) {
    if (slot < 0 || slot >= m_AreaMax) {
        return;
    }
    if (m_pActive[slot] == nullptr && area != nullptr) {
        ++m_ActiveNum;
    } else if (m_pActive[slot] != nullptr && area == nullptr) {
        --m_ActiveNum;
    }
    m_pActive[slot] = area;
}

void CEventCtrl::RemoveActive(std::int32_t slot) {
    PutActive(slot, nullptr);
}

void CEventCtrl::RemoveActive(const CEventArea* area) {
    RemoveActive(FindActive(area));
}

std::int32_t CEventCtrl::FindActive(const CEventArea* area) const {
    // Without this check a null would match the first empty slot and come back as a valid index.
    if (area == nullptr) {
        return -1;
    }
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        if (m_pActive[i] == area) {
            return i;
        }
    }
    return -1;
}

CEventArea* CEventCtrl::GetActive(std::int32_t slot) const {
    return slot >= 0 && slot < m_AreaMax ? m_pActive[slot] : nullptr;
}

std::int32_t CEventCtrl::FirstEmptyActive() const {
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        if (m_pActive[i] == nullptr) {
            return i;
        }
    }
    return -1;
}

void CEventCtrl::ClearActive() {
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        m_pActive[i] = nullptr;
    }
    m_ActiveNum = 0;
}

// Empties the area's slot but leaves the object alone, so pointers such as m_pGoalArea stay
// readable until the next swap. Other slots do not move, so events that name a slot number still
// find their target.
void CEventCtrl::LeavePlay(CEventArea* area) {
    RemoveActive(area);
}

void CEventCtrl::DropGroup() {
    m_pGroupArea = nullptr;
    m_GroupSpawned = 0;
    m_GroupTotal = -1;
}

// --- the frame ---

bool CEventCtrl::IsPlayablesDown() const {
    float rates[25];
    // At most 25 rates are looked at. An empty list counts as all down here, while
    // AnyPlayableAtMost answers false for it.
    const std::int32_t n = m_pStage->ListPlayableVitality(rates, 25);
    for (std::int32_t i = 0; i < n; ++i) {
        if (rates[i] > 0.0f) {
            return false;
        }
    }
    return true;
}

bool CEventCtrl::AnyPlayableAtMost(float rate) const {
    float rates[25];
    const std::int32_t n = m_pStage->ListPlayableVitality(rates, 25);
    for (std::int32_t i = 0; i < n; ++i) {
        if (rates[i] <= rate) {
            return true;
        }
    }
    return false;
}

// Both tests are needed: a group whose type 18 or 22 area is still in play has yet to appear, and
// its count of 0 would otherwise pass for defeated.
bool CEventCtrl::GroupGone(std::int32_t group) const {
    return !HasGroup(group) && m_pStage->CountInGroup(group) <= 0;
}

// Answers whether the area's release condition holds right now. Generic value 0 changes its
// meaning with the condition: an enemy count for 2, a vitality rate for 6, an object argument for
// 7, a group number for 8, 9 and 10. Conditions without a case count as met.
bool CEventCtrl::IsReleased(const CEventArea* area) const {
    const std::int32_t g0 = area->GetGeneric(0);
    switch (area->GetRelease()) {
    case 0:
        return true;
    case 1:
        return m_pStage->GetAliveEnemyNum() == 0;
    case 2:
        return m_pStage->GetAliveEnemyNum() <= g0;
    case 3:
        // Condition 3 is never met by this test; CheckArea lets type 19 past it.
        return false;
    case 4:
        return m_pStage->CountFieldObjects(-1) <= 0;
    case 5:
        return area->TestFlag(kAreaArmed) && IsPlayablesDown();
    case 6:
        return AnyPlayableAtMost(static_cast<float>(g0));
    case 7:
        return m_pStage->CountFieldObjects(g0) <= 0;
    case 8:
        return GroupGone(g0);
    case 10:
        if (!area->TestFlag(kAreaArmed)) {
            return false;
        }
        // A stored type 22 area decides alone: if its group is 3, only areas asking for group 3
        // are released. With none stored, the group must have no area left in play.
        if (m_pType22Area != nullptr) {
            return m_pType22Area->GetGroupID() == g0;
        }
        return !HasGroup(g0);
    case 9:
        if (m_pGroupArea != nullptr) {
            return m_pGroupArea->GetGroupID() == g0;
        }
        return !HasGroup(g0);
    case 11: {
        const std::int32_t tip = m_pStage->GetCurrentTip();
        return tip == -1;
    }
    case 12: {
        // The link is an active slot number: link 4 holds the area back until slot 4 empties. A
        // link outside the list, such as -1, holds nothing back.
        const std::int32_t link = area->GetLinkIndex();
        return link < 0 || link >= m_AreaMax || m_pActive[link] == nullptr;
    }
    default:
        return true;
    }
}

// Decides whether the area is a candidate this frame and refreshes its released flag on the way.
// The height tests come first, so an area on another floor keeps the flag from its last full
// check.
bool CEventCtrl::CheckArea(CEventArea* area, const Vector4& p) {
    const std::int32_t type = area->GetType();
    // Types 0 to 17 do not fire by being entered; they are found by other code, such as type 5 as
    // the relay's target and type 1 as the goal of a type 33 event.
    if (type >= 0 && type <= 17) {
        return false;
    }
    const Vector4& pos = area->GetPos();
    if (pos.y - 0.4f > p.y) {
        return false;
    }
    // The ceiling applies only with the height flag. An area at y 10 with scale y 3 accepts
    // heights from about 9.6 to 12.6; without the flag there is no upper limit.
    if (area->GetFlagByte(0) != 0 && p.y > pos.y + area->GetScale()->y - 0.4f) {
        return false;
    }
    area->ClearFlag(kAreaReleased);
    bool released = false;
    // A type 19 area is released at once unless its condition is 9 or 10, the two that wait on a
    // group.
    if (type == 19 && area->GetRelease() != 9 && area->GetRelease() != 10) {
        released = true;
    } else if (area->GetRelease() < 0) {
        released = true;
    } else {
        released = IsReleased(area);
    }
    if (released) {
        area->SetFlag(kAreaReleased);
    }
    return released && area->IsInside(p);
}

// Outside main play only the barriers, if their bit asks for it, and the effect triggers run. In
// main play the barrier, group and relay steps come before the areas are checked, so the release
// conditions see this frame's state.
void CEventCtrl::Update() {
    if ((m_Flags & kEvMainPlay) == 0) {
        if ((m_Flags & kEvBarriersOffPlay) != 0) {
            UpdateBarriers();
        }
        UpdateEffectTriggers();
        return;
    }
    Vector4 player{0.0f, 0.0f, 0.0f, 1.0f};
    m_pStage->GetPlayerPos(&player);
    UpdateBarrierRelease();
    UpdateGroupAppear();
    if ((m_Flags & (kEvBossGroup | kEvBossPlaced)) == (kEvBossGroup | kEvBossPlaced) &&
        m_pStage->GetSeparateEnemyNum() < 1) {
        m_Flags &= ~(kEvBossGroup | kEvBossPlaced);
    }
    UpdateBarriers();
    UpdateRelay();
    UpdateEffectTriggers();
    if ((m_Flags & kEvType22Wait) != 0 && m_pStage->GetAliveEnemyNum() < 1) {
        ReleaseType22();
    }
    m_CandidateNum = 0;
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        CEventArea* area = m_pActive[i];
        if (area == nullptr || !CheckArea(area, player)) {
            continue;
        }
        // Slot and area are stored in parallel and must be swapped together below. Both arrays
        // have m_AreaMax entries and a slot adds at most one, so they cannot overflow.
        m_pCandidateIndex[m_CandidateNum] = i;
        m_pCandidate[m_CandidateNum++] = area;
        if (area->GetType() == 20) {
            m_Flags |= kEvGoalInRange;
        }
    }
    // Types descending, equal types by slot; the lists are short.
    for (std::int32_t i = 1; i < m_CandidateNum; ++i) {
        for (std::int32_t j = i; j > 0; --j) {
            CEventArea* a = m_pCandidate[j - 1];
            CEventArea* b = m_pCandidate[j];
            // Types 20, 23, 20 in slots 0, 1, 2 come out as 23 (slot 1), 20 (slot 0), 20 (slot 2).
            // The slot test makes the order of equal types fixed.
            const bool swap = a->GetType() < b->GetType() ||
                              (a->GetType() == b->GetType() && m_pCandidateIndex[j - 1] > m_pCandidateIndex[j]);
            if (!swap) {
                break;
            }
            std::swap(m_pCandidate[j - 1], m_pCandidate[j]);
            std::swap(m_pCandidateIndex[j - 1], m_pCandidateIndex[j]);
        }
    }
    bool goalSeen = false;
    bool type23Seen = false;
    for (std::int32_t i = 0; i < m_CandidateNum; ++i) {
        // An earlier candidate may have taken a later one out of play.
        if (FindActive(m_pCandidate[i]) < 0) {
            continue;
        }
        ActOn(m_pCandidate[i], &goalSeen, &type23Seen);
    }
    // The timers count unbroken presence: one frame without such a candidate starts the wait over.
    if (!goalSeen) {
        m_GoalTimer = 0.0f;
    }
    if (!type23Seen) {
        m_Type23Timer = 0.0f;
    }
}

// Starts the event of one candidate. An area that calls LeavePlay here fires once; one that stays
// in its slot comes back next frame while the player remains inside, so those cases either count
// time, guard themselves with a flag or can be repeated. The two out flags tell Update which
// timers to keep.
void CEventCtrl::ActOn(CEventArea* area, bool* goalSeen, bool* type23Seen) {
    const std::int32_t type = area->GetType();
    PlayWork& play = GetPlayWork();
    switch (type) {
    case 18:
    case 44:
        StartGroupAppear(area);
        return;
    case 19:
        StartBarrier(area);
        return;
    case 20:
        *goalSeen = true;
        if ((m_Flags & kEvGoalInRange) != 0) {
            m_GoalTimer += Frame();
            // The test is strictly greater, so at a step of 1.0 the goal fires on the 61st frame,
            // not the 60th. The area stays in play until ClearGoal.
            if (m_GoalTimer > 60.0f) {
                m_Flags |= kEvGoal;
                m_pGoalArea = area;
                area->SetFlag(kAreaTaken);
                m_GoalIndex = FindActive(area);
            }
        }
        return;
    case 21:
        if ((m_Flags & kEvIgnoreType21) == 0) {
            SetType21(area);
        }
        return;
    // Entering the area does nothing; Update drives type 22 through its wait bit, once no enemy is
    // alive.
    case 22:
        return;
    case 23:
        *type23Seen = true;
        m_Type23Timer += Frame();
        if (m_Type23Timer > 60.0f) {
            m_Flags |= kEvType23;
            LeavePlay(area);
        }
        return;
    case 28:
        m_Flags |= kEvType28;
        LeavePlay(area);
        return;
    case 29:
        SetRelay(area);
        return;
    case 31:
        m_Flags |= kEvType31;
        return;
    case 33:
        // The first area keeps the slot until ClearType33 drops the bit.
        if ((m_Flags & kEvType33) == 0) {
            SetType33(area);
        }
        return;
    case 34:
        StartCameraEvent(area);
        return;
    case 58:
        m_pStage->FillPlayerHeat();
        LeavePlay(area);
        return;
    case 59:
        m_pStage->AddPlayerGauge();
        LeavePlay(area);
        return;
    case 60: {
        // A key that is not in the table leaves the current request alone, but the area is still
        // used up.
        const std::int32_t music = FindEventMusic1(area->GetGeneric(0));
        if (music != -1) {
            play.musicRequest = music;
        }
        LeavePlay(area);
        return;
    }
    case 61: {
        // The control type picks the variant; a value outside 0 to 2 finds no sound.
        const std::int32_t music = FindEventMusic2(area->GetGeneric(0), CGameCom::GetControlType());
        if (music != -1) {
            play.musicRequest = music;
        }
        LeavePlay(area);
        return;
    }
    case 62:
        m_Flags |= kEvType62;
        LeavePlay(area);
        return;
    case 63:
        play.musicRequest = -1;
        LeavePlay(area);
        return;
    default:
        // While tips are disabled the area stays in play and can still show its tip later.
        if (TipNumberOfType(type) >= 0 && (m_Flags & kEvTipsEnabled) != 0) {
            StartTipEvent(area);
        }
        return;
    }
}

void CEventCtrl::UpdateRelay() {
    if (m_pRelayArea != nullptr) {
        CEventArea* relay = m_pRelayArea;
        // Live enemies keep resetting the countdown to 1. Once they are gone it goes 1, 0, -1 over
        // two updates, and the third sets the target, which leaves a short gap after the last
        // enemy falls.
        if (m_pStage->GetAliveEnemyNum() != 0) {
            relay->SetGeneric(1, 1);
        } else {
            // The target is the first type 5 area in play with the relay's group. It may stay
            // null, in which case GetRelayPos answers false.
            CEventArea* target = nullptr;
            for (std::int32_t i = 0; i < m_AreaMax; ++i) {
                CEventArea* a = m_pActive[i];
                if (a != nullptr && a->GetType() == 5 && a->GetGroupID() == relay->GetGroupID()) {
                    target = a;
                    break;
                }
            }
            if (relay->GetGeneric(1) >= 0) {
                relay->SetGeneric(1, static_cast<std::int16_t>(relay->GetGeneric(1) - 1));
            } else {
                m_pRelayTarget = target;
                relay->SetEventCount(static_cast<std::int16_t>(relay->GetEventCount() - 1));
                m_pRelayArea = nullptr;
                relay->SetGeneric(1, static_cast<std::int16_t>(relay->GetGeneric(1) - 1));
            }
        }
    }
    // New enemies withdraw the target, so GetRelayPos has an answer only between fights.
    if (m_pStage->GetAliveEnemyNum() > 0) {
        m_pRelayTarget = nullptr;
    }
}

void CEventCtrl::StartCameraEvent(CEventArea* area) {
    // Generic value 0 names the target by active slot, so the event waits while that slot is
    // empty. It leaves play only once the stage accepts the turn; a refusal is tried again next
    // frame.
    const CEventArea* target = GetActive(area->GetGeneric(0));
    if (target == nullptr) {
        return;
    }
    if (!m_pStage->StartCameraTurn(target->GetPos(), static_cast<float>(area->GetGeneric(1)))) {
        return;
    }
    LeavePlay(area);
}

// The stage gets the tip number, not the type: type 36 asks for tip 1. A tip that cannot be shown
// yet leaves the area in play for another try.
void CEventCtrl::StartTipEvent(CEventArea* area) {
    if (m_pStage->GetCurrentTip() == IEventStage::kNoTipControl || m_pStage->GetPlayerTransformTimer() > 0.0f) {
        return;
    }
    if (m_pStage->ShowTip(TipNumberOfType(area->GetType()))) {
        LeavePlay(area);
    }
}

void CEventCtrl::UpdateEffectTriggers() {
    Vector4 player;
    if (m_StageAreaNum <= 0 || !m_pStage->GetPlayerPos(&player) || !m_pStage->HasGimmicks()) {
        return;
    }
    for (std::int32_t i = 0; i < m_StageAreaNum; ++i) {
        const CEventArea& a = m_pStageArea[i];
        if (a.GetType() != 32 || !a.IsInside(player) || !m_pStage->IsPlayerIdleOnGround()) {
            continue;
        }
        Vector4 at;
        // The effect follows only if the object took the motion, which also supplies the position
        // for it.
        if (m_pStage->StartFieldObjectMotion(a.GetKey(), a.GetGroupID(), &at)) {
            StartEffectSlot(at);
        }
    }
    UpdateEffectSlots();
}

// A negative handle marks a free slot. If all are busy the effect is left out, and a failed start
// gives the slot back at once. The 180 is counted down by Frame, so at a step of 1.0 the effect is
// stopped after 180 updates.
void CEventCtrl::StartEffectSlot(const Vector4& pos) {
    for (EffectSlot& slot : m_EffectSlot) {
        if (slot.handle < 0) {
            slot.handle = m_pStage->StartEffect("bg_sakura", pos);
            slot.time = 180.0f;
            if (slot.handle < 0) {
                slot = EffectSlot{};
            }
            return;
        }
    }
}

void CEventCtrl::UpdateEffectSlots() {
    for (EffectSlot& slot : m_EffectSlot) {
        if (slot.handle < 0) {
            continue;
        }
        slot.time -= Frame();
        if (slot.time <= 0.0f) {
            m_pStage->StopEffect(slot.handle);
            slot = EffectSlot{};
        }
    }
}

// Ends the effects without waiting for their time and empties all slots, so no handle outlives the
// stage's use of it.
void CEventCtrl::StopEffectSlots() {
    for (EffectSlot& slot : m_EffectSlot) {
        if (slot.handle >= 0) {
            m_pStage->EndEffect(slot.handle);
        }
        slot = EffectSlot{};
    }
}

// --- queries and signals ---

bool CEventCtrl::HasGroup(std::int32_t group) const {
    // Looks only at type 18 and 22 areas still in play; other areas can carry the same group
    // number without keeping the group alive.
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        const CEventArea* a = m_pActive[i];
        if (a != nullptr && (a->GetType() == 18 || a->GetType() == 22) && a->GetGroupID() == group) {
            return true;
        }
    }
    return false;
}

std::int32_t CEventCtrl::CountAreaType(std::int32_t type) const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        if (m_pActive[i] != nullptr && m_pActive[i]->GetType() == type) {
            ++n;
        }
    }
    return n;
}

bool CEventCtrl::FindAreaPos(std::int32_t type, std::int32_t key, bool byGroup, Vector4* pos, Vector4* rot) const {
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        const CEventArea* a = m_pActive[i];
        if (a == nullptr || a->GetType() != type) {
            continue;
        }
        const std::int32_t value = byGroup ? a->GetGroupID() : a->GetGeneric(0);
        // Key 0xFFFF takes the first area of the type. It cannot clash with a real key, as the
        // stored values are signed 16-bit and never reach 65535. Either output may be null.
        if (key == 0xFFFF || value == key) {
            if (pos != nullptr) {
                *pos = a->GetPos();
            }
            if (rot != nullptr) {
                *rot = a->GetRot();
            }
            return true;
        }
    }
    return false;
}

std::int32_t CEventCtrl::ListAreas(AreaListEntry* out, std::int32_t max, std::int32_t type) const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < m_AreaMax && n < max; ++i) {
        const CEventArea* a = m_pActive[i];
        if (a != nullptr && a->GetType() == type) {
            // The index handed out is the active slot, which GetActive accepts as long as the area
            // stays in play.
            out[n++] = AreaListEntry{a->GetPos(), i};
        }
    }
    return n;
}

bool CEventCtrl::GetRelayPos(Vector4* out) const {
    if (m_pRelayTarget == nullptr) {
        return false;
    }
    *out = m_pRelayTarget->GetPos();
    return true;
}

// The stored type 33 area gives only the group; the position is that of the type 1 area sharing
// it. If that one is no longer in play the answer is false even with the bit up.
bool CEventCtrl::GetType33Target(std::int32_t* group, Vector4* pos) const {
    if ((m_Flags & kEvType33) == 0 || m_pType33Area == nullptr) {
        return false;
    }
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        const CEventArea* a = m_pActive[i];
        if (a != nullptr && a->GetType() == 1 && a->GetGroupID() == m_pType33Area->GetGroupID()) {
            *group = a->GetGroupID();
            *pos = a->GetPos();
            return true;
        }
    }
    return false;
}

bool CEventCtrl::GetEnemyPlacement(std::int32_t index, Vector4* pos, Vector4* rot) const {
    // Reads the enemy records (category 0) straight from the placement data. On false, neither
    // output has been written.
    const CDataCast* cast = m_pPlacement != nullptr ? m_pPlacement->GetCast(0, m_StageIndex) : nullptr;
    PlacementRecord rec{};
    if (cast == nullptr || !cast->GetData(&rec, index)) {
        return false;
    }
    *pos = Vector4{rec.head.pos[0], rec.head.pos[1], rec.head.pos[2], 1.0f};
    *rot = Vector4{rec.head.rot[0], rec.head.rot[1], rec.head.rot[2], 1.0f};
    return true;
}

std::int32_t CEventCtrl::CountStageAreas(std::int32_t type) const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < m_StageAreaNum; ++i) {
        if (m_pStageArea[i].GetType() == type) {
            ++n;
        }
    }
    return n;
}

const CEventArea* CEventCtrl::GetStageAreaAt(std::int32_t i) const {
    return i >= 0 && i < m_StageAreaNum ? &m_pStageArea[i] : nullptr;
}

namespace {

void FillStageArea(StageAreaInfo* out, const CEventArea& a, std::int32_t index) {
    out->pos = a.GetPos();
    out->index = index;
    // The twelve values are the first 24 bytes of the image, read as signed 16-bit numbers: field
    // 3 is bytes 6 and 7. The key that GetKey reads starts right after them. Copying avoids
    // reading the byte array through another type.
    for (std::int32_t f = 0; f < 12; ++f) {
        std::int16_t v = 0;
        std::memcpy(&v, a.GetImage() + 2 * f, sizeof(v));
        out->fields[f] = v;
    }
    out->found = 1;
}

} // namespace

bool CEventCtrl::GetStageArea(StageAreaInfo* out, std::int32_t type, std::int32_t nth) const {
    for (std::int32_t i = 0; i < m_StageAreaNum; ++i) {
        // The count drops only on a type match, because the right side is skipped otherwise. With
        // types 12, 2, 12, asking for type 12 and nth 1 gives index 2.
        if (m_pStageArea[i].GetType() == type && nth-- == 0) {
            FillStageArea(out, m_pStageArea[i], i);
            return true;
        }
    }
    return false;
}

std::int32_t CEventCtrl::ListStageAreas(std::int32_t type, StageAreaInfo* out, std::int32_t cap) const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < m_StageAreaNum && n < cap; ++i) {
        if (m_pStageArea[i].GetType() == type) {
            FillStageArea(&out[n++], m_pStageArea[i], i);
        }
    }
    return n;
}

bool CEventCtrl::FindStageMarker(std::int32_t key, Vector4* pos, Vector4* rot) const {
    for (std::int32_t i = 0; i < m_StageAreaNum; ++i) {
        const CEventArea& a = m_pStageArea[i];
        // Markers are type 12 stage areas told apart by group; key 0xFFFF takes the first one.
        if (a.GetType() == 12 && (key == 0xFFFF || a.GetGroupID() == key)) {
            *pos = a.GetPos();
            *rot = a.GetRot();
            return true;
        }
    }
    return false;
}

bool CEventCtrl::FindStartArea(Vector4* pos, Vector4* rot) const {
    for (std::int32_t i = 0; i < m_StageAreaNum; ++i) {
        if (m_pStageArea[i].GetType() == 2) {
            *pos = m_pStageArea[i].GetPos();
            *rot = m_pStageArea[i].GetRot();
            return true;
        }
    }
    return false;
}

// Returns the number of separate enemies, not just yes or no, and 0 unless both boss bits are set.
// It also clears the bits when none is left, as Update does, so asking can change the state.
std::int32_t CEventCtrl::IsBossGroupActive() {
    if ((m_Flags & (kEvBossGroup | kEvBossPlaced)) != (kEvBossGroup | kEvBossPlaced)) {
        return 0;
    }
    const std::int32_t n = m_pStage->GetSeparateEnemyNum();
    if (n < 1) {
        m_Flags &= ~(kEvBossGroup | kEvBossPlaced);
    }
    return n;
}

// Raises the goal directly, without the stay that ActOn demands.
void CEventCtrl::FireGoal(CEventArea* area) {
    m_Flags |= kEvGoal;
    m_pGoalArea = area;
}

// Also takes the goal area out of play, or the player still standing in it would start the timer
// again. With no area stored the removal does nothing.
void CEventCtrl::ClearGoal() {
    m_Flags &= ~kEvGoal;
    LeavePlay(m_pGoalArea);
    m_pGoalArea = nullptr;
}

// While a chara production request is pending the event is not taken; the area stays in play, so
// it is tried again on the next frame.
void CEventCtrl::SetType21(CEventArea* area) {
    if (GetPlayWork().charaProductionRequest != 0) {
        return;
    }
    m_Flags |= kEvType21;
    m_pType21Area = area;
}

void CEventCtrl::ClearType21() {
    m_Flags &= ~kEvType21;
    LeavePlay(m_pType21Area);
    m_pType21Area = nullptr;
}

void CEventCtrl::SetType33(CEventArea* area) {
    m_Flags |= kEvType33;
    m_pType33Area = area;
}

void CEventCtrl::ClearType33() {
    m_Flags &= ~kEvType33;
    LeavePlay(m_pType33Area);
    m_pType33Area = nullptr;
}

void CEventCtrl::SetRelay(CEventArea* area) {
    // The count is lowered each time the relay fires, and a negative one ends it: a count of 2 is
    // accepted at 2, 1 and 0, so it can fire three times.
    if (area != nullptr && area->GetEventCount() >= 0) {
        m_pRelayArea = area;
    }
}

// Takes out one area, the lowest slot with this group number whatever its type, and drops the
// group in progress even if no slot matched.
void CEventCtrl::RemoveGroup(std::int32_t group) {
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        if (m_pActive[i] != nullptr && m_pActive[i]->GetGroupID() == group) {
            RemoveActive(i);
            break;
        }
    }
    DropGroup();
}

void CEventCtrl::RemoveGoalMarkers() {
    for (std::int32_t i = 0; i < m_AreaMax; ++i) {
        // Type 20 areas whose generic value 0 is zero are kept.
        if (m_pActive[i] != nullptr && m_pActive[i]->GetType() == 20 && m_pActive[i]->GetGeneric(0) != 0) {
            RemoveActive(i);
        }
    }
}

// Only forgets the areas; their active slots are left as they are. Needed whenever the area array
// is freed or refilled, since the pointers aim into it.
void CEventCtrl::ClearEventSlots() {
    m_pGoalArea = nullptr;
    m_pType21Area = nullptr;
    m_pBarrierArea[0] = m_pBarrierArea[1] = nullptr;
    m_pRelayArea = nullptr;
    m_pRelayTarget = nullptr;
    m_pGroupArea = nullptr;
    m_pType22Area = nullptr;
    m_pType33Area = nullptr;
    // Slot 1's bit goes with its pointer: a held bit without its area could never be released.
    m_Flags &= ~(kEvGoal | kEvType21 | kEvBarrierSlot0 | kEvBarrierSlot1);
}
