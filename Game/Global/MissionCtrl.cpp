/*
 * Runs the mission rules on one global work struct, sMsnWrk, which the methods here share. Mission
 * blocks are checked once when bound, after which SetMission points the struct straight into a
 * block's bytes, so a bound image has to outlive its use. The working order is Init,
 * BindMissionData, SetMission, BindStage, then UpdateMission with each time step, which adds up
 * time and asks the stage for clear first and failure second. GiveRewards turns a finished mission
 * into unlock bits and a list of the new ones, and a separate index walks the mission's story
 * steps.
 */
#include "Game/Global/MissionCtrl.h"

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Sound/CriSound.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cstring>

MissionWork sMsnWrk;

namespace {

using platform::os::DebugPrint;

// The position in this array is the mission category, so 14200 is loaded as category 2. Reordering
// the entries would move missions to other categories.
constexpr std::int32_t kBlockFiles[kMissionBlockCount] = {14198, 14199, 14200, 14201, 14202};
constexpr std::int32_t kStateCapacity = 128;
constexpr std::int32_t kTargetGroups = 16;
constexpr float kClearHoldFrames = 60.0f;
// Thirty seconds, at the 60 frames per second that SetMission uses to convert time limits.
constexpr float kWarningFrames = 1800.0f;
constexpr std::int32_t kMissionOpenBit = 10612;
constexpr std::int32_t kOpenConditionBit = 13258;

MissionMessage* g_message = nullptr;
IMissionHud* g_hud = nullptr;
constexpr std::int32_t kMessageIdLast = 10;
constexpr std::int32_t kCollectionRewardBit = 14041;
constexpr std::int32_t kCollectionRewards = 200;
constexpr std::int32_t kRunContentBit = 9692;
// The chapter bits run up to and including 13257, and the bits that open conditions of kind 1 test
// begin directly after them at 13258.
constexpr std::int32_t kChapterBitFirst = 13247;
constexpr std::int32_t kChapterBitLast = 13257;

// Maps the ids first..last, both included, onto consecutive unlock bits that start at base.
struct RewardRange {
    std::int32_t first;
    std::int32_t last;
    // Two bases meet other constants: ids from 5301 start at kCollectionRewardBit and ids from
    // 4602 at kRunContentBit. A record's reward and a run's reward can therefore name the same
    // bit, which SetAndList then lists only once.
    std::int32_t base;
};

// Checked in this order: the first range holding the id wins.
constexpr std::array<RewardRange, 37> kRewardRanges = {{
    {0, 69, 0},          {70, 139, 70},       {140, 429, 720},     {430, 549, 5740},    {550, 669, 6220},
    {670, 1469, 3500},   {1470, 1619, 1600},  {1620, 1690, 10243}, {1691, 1890, 9040},  {1891, 1960, 8500},
    {1961, 2110, 6760},  {2111, 2160, 7660},  {2161, 2310, 8060},  {2311, 2360, 9792},  {2361, 2430, 10032},
    {2431, 2720, 140},   {2721, 2840, 5500},  {2841, 2960, 5980},  {2961, 3760, 1900},  {3761, 3910, 1300},
    {3911, 3981, 10172}, {3982, 4181, 8640},  {4182, 4251, 8360},  {4252, 4401, 6460},  {4402, 4451, 7560},
    {4452, 4601, 7760},  {4602, 4651, 9692},  {4652, 4721, 9892},  {4722, 4804, 13540}, {4805, 4929, 7310},
    {4930, 4992, 9566},  {4993, 5031, 10534}, {5259, 5300, 13623}, {5301, 5500, 14041}, {5032, 5156, 7060},
    {5157, 5219, 9440},  {5220, 5258, 10456},
}};

// Both ends are included, so {7135, 7135} is a single bit.
struct BitRun {
    std::int32_t first;
    std::int32_t last;
};
// The runs are not in numeric order, and the order shows: new bits enter the unlock list as they
// are met here, so 7121 is listed before 7110. Bits 7170 to 7182 are left out.
constexpr BitRun kClearRewardRuns[] = {
    {7103, 7109}, {7121, 7123}, {7110, 7120}, {7124, 7128}, {7136, 7143}, {7135, 7135}, {7129, 7134},
    {7144, 7144}, {7150, 7150}, {7145, 7149}, {7151, 7169}, {7183, 7183}, {9493, 9493}, {9494, 9494},
};

// Only announces a bit and leaves its unlock state alone. A full list refuses the bit with a log
// line and keeps the entries it has.
bool ListNew(std::int32_t bit) {
    if (sMsnWrk.newUnlockCount >= kNewUnlockCapacity) {
        DebugPrint("CMissionCtrl: new unlock %d past the list's %d refused\n", bit, kNewUnlockCapacity);
        return false;
    }
    sMsnWrk.newUnlock[sMsnWrk.newUnlockCount++] = bit;
    return true;
}

// The bit is set before it is listed, so a full list costs only the announcement and not the
// unlock. A bit that was already set is not listed again, which makes repeated calls harmless.
void SetAndList(std::int32_t bit) {
    if (!CGameCom::IsUnlock(bit)) {
        CGameCom::SetUnlock(bit, true);
        ListNew(bit);
    }
}

// A run of `count` records of `recordSize` bytes at `offset` lies inside the block.
bool RunFits(std::uint64_t size, std::int32_t offset, std::int32_t count, std::uint64_t recordSize) {
    // The order of the tests matters. Negative values go first because the casts would turn them
    // into huge numbers, and offset <= size keeps the subtraction from wrapping. Dividing the
    // remaining room avoids an overflowing product: with 100 bytes, offset 20 and 8-byte records,
    // at most 10 fit. An empty run may have an odd offset.
    return offset >= 0 && count >= 0 && static_cast<std::uint64_t>(offset) <= size &&
           static_cast<std::uint64_t>(count) <= (size - static_cast<std::uint64_t>(offset)) / recordSize &&
           (count == 0 || static_cast<std::uint64_t>(offset) % 2 == 0);
}

// The index table starts 4 bytes into the block. The record is copied out, so its address needs no
// alignment. m is not checked here; callers must keep it within the block's count.
MissionIndexRecord ReadIndex(const MissionBlockView& block, std::int32_t m) {
    MissionIndexRecord record;
    std::memcpy(&record, block.data + 4 + static_cast<std::size_t>(m) * sizeof(MissionIndexRecord),
                sizeof(record));
    return record;
}

// Returns a view into the block, not a copy. It does no checks of its own and relies on BindBlock
// having refused runs that leave the block or start at an offset that is not a multiple of 4.
const MissionInfo* InfoAt(const MissionBlockView& block, const MissionIndexRecord& index) {
    return reinterpret_cast<const MissionInfo*>(block.data + index.infoOffset);
}

// While this is true, CheckClear and CheckFail both report a running mission and the rule queries
// answer false.
bool CurrentRulesOff() {
    return sMsnWrk.specialFlag != 0 || GetPlayWork().gameMode == 1;
}

// Null until a mission with records is set, and also when currentInfo lies outside them, so
// callers test the pointer instead of the index.
const MissionInfo* CurrentRecord() {
    if (sMsnWrk.info == nullptr || sMsnWrk.currentInfo < 0 || sMsnWrk.currentInfo >= sMsnWrk.infoCount) {
        return nullptr;
    }
    return &sMsnWrk.info[sMsnWrk.currentInfo];
}

// Kind 0 needs mission openValue cleared. Kind 1 needs a bit counted from 13258, so openValue 2
// tests bit 13260. Other kinds put no condition on the mission.
bool OpenConditionHolds(const MissionInfo& info) {
    switch (info.openKind) {
    case 0:
        return CGameCom::IsMissionCleared(info.openValue);
    case 1:
        return CGameCom::IsUnlock(kOpenConditionBit + info.openValue);
    default:
        return true;
    }
}

// Kinds 0 to 3 ask for a minimum grade of 3, 2, 1 and 0, but leave out grade 4, which kind 5 alone
// singles out. Grade 2 thus satisfies kinds 1, 2, 3 and 4 but not 0 or 5.
bool RewardConditionHolds(std::int32_t kind, std::int32_t grade) {
    switch (kind) {
    case 0:
        return grade == 3;
    case 1:
        return grade >= 2 && grade != 4;
    case 2:
        return grade >= 1 && grade != 4;
    case 3:
        return grade >= 0 && grade != 4;
    case 4:
        return grade < 5;
    case 5:
        return grade == 4;
    default:
        return true;
    }
}

// Judges one record; CheckClear needs all of them to hold. The stage is dereferenced without a
// test, so one must be bound before this is reached.
bool ClearConditionHolds(const MissionInfo& info, const MissionInfo& first) {
    IMissionStage& stage = *sMsnWrk.stage;
    const std::int32_t p = info.clearParam[0];
    const std::int32_t q = info.clearParam[1];
    switch (info.clearKind) {
    case 0:
        return stage.IsGoalReached();
    // These kinds never hold, and since every record must hold, one such record keeps CheckClear
    // from clearing the mission.
    case 1:
    case 8:
        return false;
    case 2:
        return stage.GetAliveEnemyNum() == 0 && !stage.HasEventGroup(18);
    case 3: {
        // Unused target slots carry group -1 and are skipped, so a stage that yielded no targets
        // satisfies this kind at once.
        for (const MissionTarget& target : sMsnWrk.target) {
            if (target.group >= 0 && !stage.IsRecordDone(target.group, target.entry)) {
                return false;
            }
        }
        // Fills the hold time in advance. CheckClear adds the frame step on top, so UpdateMission
        // reports the clear in the same update, without the pending phase. If another record
        // fails, CheckClear sets the hold back to zero.
        sMsnWrk.clearHold = kClearHoldFrames;
        return true;
    }
    case 4:
        return stage.GetControllerCount() >= p;
    case 5:
        // The parameter is in seconds and elapsed in frames: 90 becomes 5400.
        return sMsnWrk.elapsed >= static_cast<float>(p * 60);
    case 6:
        // Both parameters come from the mission's first record, whichever record is being tested.
        return stage.GetDefeatCount(first.clearParam[0]) >= first.clearParam[1];
    case 7:
        return sMsnWrk.elapsed >= static_cast<float>(q * 60);
    case 9:
        return sMsnWrk.secondTimer >= static_cast<float>(p * 60);
    case 15:
        return stage.IsTargetFlagSet();
    default:
        return true;
    }
}

// On refusal the count does not move and the targets already stored stay. BindStage goes on
// scanning, so each further target logs its own line.
bool AppendTarget(std::int32_t* n, std::int32_t group, std::int32_t entry) {
    if (*n >= kMissionTargetCount) {
        DebugPrint("CMissionCtrl::BindStage: target past %d refused (group %d entry %d)\n",
                   kMissionTargetCount, group, entry);
        return false;
    }
    sMsnWrk.target[(*n)++] = {group, entry};
    return true;
}

// The first record's three collection rewards of category-0 mission m; -1 where there is none.
void MissionRewards(std::int32_t mission, std::int32_t out[3]) {
    out[0] = out[1] = out[2] = -1;
    std::int32_t count = 0;
    const MissionInfo* info = CMissionCtrl::GetInfo(0, mission, &count);
    // GetInfo returns null exactly when the count is zero, so this test also guards the pointer.
    if (count > 0) {
        out[0] = info->collection[0];
        out[1] = info->collection[1];
        out[2] = info->collection3;
    }
}

} // namespace

void MissionMessage::Reset() {
    // An id of -1 marks the message as free, which StartMissionMessage requires. Setting done to 1
    // matters too, because CheckClear holds the clear back while it is 0.
    id = -1;
    value = 0;
    shown = 0;
    done = 1;
}

bool MissionMessage::GetId(std::int32_t* out) const {
    *out = id;
    return id != -1;
}

// Acts only on a message that is still running. The id stays set afterwards, so no new message can
// start until Reset frees it.
void MissionMessage::MarkShown() {
    if (id != -1 && done == 0) {
        shown = 1;
        done = 1;
    }
}

// Keeps the caller's pointer, so the object must live until it is unregistered or replaced. It is
// reset through the pointer at once and must not be null. A message registered earlier is dropped
// without a reset.
void RegisterMissionMessage(MissionMessage* message) {
    message->Reset();
    g_message = message;
}

void UnregisterMissionMessage() {
    if (g_message != nullptr) {
        g_message->Reset();
    }
    g_message = nullptr;
}

MissionMessage* GetMissionMessage() {
    return g_message;
}

void SetMissionHud(IMissionHud* hud) {
    g_hud = hud;
}

IMissionHud* GetMissionHud() {
    return g_hud;
}

// A refusal changes nothing. A start needs an id from 0 to 10, a registered message that is free,
// and a HUD that reports itself idle.
bool StartMissionMessage(std::int32_t id) {
    if (id < 0 || id > kMessageIdLast || g_message == nullptr || g_message->id != -1 || g_hud == nullptr ||
        !g_hud->IsMessageIdle()) {
        return false;
    }
    g_message->id = id;
    g_message->shown = 0;
    // From here until MarkShown or a reset, CheckClear reports the mission as running. CheckFail
    // is still consulted, so the mission can fail while a message is up.
    g_message->done = 0;
    g_hud->StartMessage(id);
    return true;
}

void StopMissionMessage() {
    if (g_hud != nullptr) {
        g_hud->StopMessage();
    }
    if (g_message != nullptr) {
        g_message->Reset();
    }
}

bool IsMissionPopupActive() {
    return g_hud != nullptr && g_hud->IsPopupActive();
}

void CMissionCtrl::Init() {
    // Overwrites the table pointers without freeing them, so a second Init needs an Exit before
    // it.
    sMsnWrk = MissionWork{};
    sMsnWrk.stateCapacity = kStateCapacity;
    sMsnWrk.stateTable0 = static_cast<std::uint32_t*>(
        MemoryCtrl::Alloc(MemoryRegion::kGameCpu, kStateCapacity * sizeof(std::uint32_t)));
    sMsnWrk.stateTable1 =
        static_cast<std::uint8_t*>(MemoryCtrl::Alloc(MemoryRegion::kGameCpu, kStateCapacity));
    // This table has two words per state, 256 in all, and BindStage refills it with the same
    // doubled length.
    sMsnWrk.stateTable2 = static_cast<std::uint32_t*>(
        MemoryCtrl::Alloc(MemoryRegion::kGameCpu, 2 * kStateCapacity * sizeof(std::uint32_t)));
    if (sMsnWrk.stateTable0 != nullptr) {
        std::fill_n(sMsnWrk.stateTable0, kStateCapacity, 0xFFFFFFFFu);
    }
    if (sMsnWrk.stateTable1 != nullptr) {
        std::fill_n(sMsnWrk.stateTable1, kStateCapacity, std::uint8_t{0xFF});
    }
    if (sMsnWrk.stateTable2 != nullptr) {
        std::fill_n(sMsnWrk.stateTable2, 2 * kStateCapacity, 0xFFFF00FFu);
    }
    // -1 stands for no unlock because 0 is a real bit: reward id 0 maps to it.
    std::fill(std::begin(sMsnWrk.newUnlock), std::end(sMsnWrk.newUnlock), -1);
    CGameCom::SetMissionRewardSource(MissionRewards);
    // Statistics count outside normal-rule story missions (the rule test answers false while the
    // special flag is set).
    CGameCom::SetCountingRule([] { return !IsNormalRuleMission(); });
}

void CMissionCtrl::Exit() {
    // The tables are freed before the struct is reset, as the reset wipes the only pointers to
    // them.
    MemoryCtrl::Free(MemoryRegion::kGameCpu, sMsnWrk.stateTable0);
    MemoryCtrl::Free(MemoryRegion::kGameCpu, sMsnWrk.stateTable1);
    MemoryCtrl::Free(MemoryRegion::kGameCpu, sMsnWrk.stateTable2);
    sMsnWrk = MissionWork{};
    CGameCom::SetMissionRewardSource(nullptr);
    CGameCom::SetCountingRule(nullptr);
}

bool CMissionCtrl::BindBlock(std::int32_t category, const std::uint8_t* data, std::uint64_t size) {
    if (category < 0 || category >= kMissionBlockCount) {
        return false;
    }
    // The old view is dropped before any check, so a refused image leaves the category with no
    // data to read. Records that SetMission took from the earlier image are not updated, so
    // SetMission has to run again after a rebind.
    sMsnWrk.block[category] = {};
    if (data == nullptr || size < 4) {
        DebugPrint("CMissionCtrl: mission block %d of %llu bytes has no count\n", category,
                   static_cast<unsigned long long>(size));
        return false;
    }
    std::int16_t count;
    std::memcpy(&count, data, 2);
    // The count fills the first two bytes and the index table starts at byte 4, hence size - 4.
    // Dividing keeps the check free of overflow.
    if (count < 0 || static_cast<std::uint64_t>(count) > (size - 4) / sizeof(MissionIndexRecord)) {
        DebugPrint("CMissionCtrl: mission block %d counts %d missions in %llu bytes\n", category, count,
                   static_cast<unsigned long long>(size));
        return false;
    }
    const MissionBlockView view{data, size, count};
    // Each mission's three runs are checked here, once. GetInfo and SetMission later turn these
    // offsets into pointers without testing them again.
    for (std::int32_t m = 0; m < count; ++m) {
        const MissionIndexRecord index = ReadIndex(view, m);
        if (!RunFits(size, index.infoOffset, index.infoCount, sizeof(MissionInfo)) ||
            !RunFits(size, index.flowOffset, index.flowCount, sizeof(MissionFlowRecord)) ||
            !RunFits(size, index.storyOffset, index.storyCount, sizeof(MissionStoryRecord)) ||
            (index.infoCount > 0 && index.infoOffset % 4 != 0)) {
            DebugPrint("CMissionCtrl: mission block %d mission %d's records pass its %llu bytes\n", category,
                       m, static_cast<unsigned long long>(size));
            return false;
        }
    }
    // Stored only after every mission has passed, so a view is never half checked. The bytes stay
    // with the caller's image.
    sMsnWrk.block[category] = view;
    sMsnWrk.blockCount[category] = count;
    return true;
}

void CMissionCtrl::BindMissionData() {
    std::int32_t bound = 0;
    for (std::int32_t c = 0; c < kMissionBlockCount; ++c) {
        std::uint64_t size = 0;
        // A file that cannot be bound is not counted, and the loop goes on to the other
        // categories.
        const auto* data = static_cast<const std::uint8_t*>(CResManager::GetData(kBlockFiles[c], &size));
        bound += BindBlock(c, data, size) ? 1 : 0;
    }
    DebugPrint("CMissionCtrl::BindMissionData: %d of %d blocks, %d story missions\n", bound,
               kMissionBlockCount, sMsnWrk.blockCount[0]);
}

// The pointer and the count agree: null comes with 0, and a pointer comes with at least one
// record. Callers may therefore test either one.
const MissionInfo* CMissionCtrl::GetInfo(std::int32_t category, std::int32_t m, std::int32_t* count) {
    *count = 0;
    if (category < 0 || category >= kMissionBlockCount) {
        return nullptr;
    }
    const MissionBlockView& block = sMsnWrk.block[category];
    if (block.data == nullptr || m < 0 || m >= block.count) {
        return nullptr;
    }
    const MissionIndexRecord index = ReadIndex(block, m);
    *count = index.infoCount;
    return index.infoCount > 0 ? InfoAt(block, index) : nullptr;
}

void CMissionCtrl::SetMission(std::int32_t m) {
    MissionWork& w = sMsnWrk;
    // The previous mission's state is cleared before the lookup, so an unknown mission ends up
    // with no records instead of the old ones. The free mission flag is cleared as well, so
    // SetFreeMission(true) only lasts if called after this.
    w.freeMission = 0;
    w.result = kMissionRunning;
    w.currentInfo = 0;
    w.currentStory = 0;
    w.category = 0;
    w.clearHold = 0.0f;
    w.warningGiven = 0;
    w.timeLimitOverride = 0.0f;
    w.compareByte = 0;
    w.missionId[0] = m;
    w.missionId[1] = m;
    GetPlayWork().mission = m;
    w.info = nullptr;
    w.flow = nullptr;
    w.story = nullptr;
    w.infoCount = w.flowCount = w.storyCount = 0;
    w.elapsed = 0.0f;
    w.secondTimer = 0.0f;
    // A negative limit means none, and the time checks look for a value of zero or more.
    w.timeLimit = -1.0f;
    w.secondTime = 0.0f;
    const MissionBlockView& block = w.block[0];
    if (block.data == nullptr || m < 0 || m >= block.count) {
        DebugPrint("CMissionCtrl::SetMission: mission %d not in the %d bound\n", m, block.count);
        return;
    }
    const MissionIndexRecord index = ReadIndex(block, m);
    w.infoCount = index.infoCount;
    w.flowCount = index.flowCount;
    w.storyCount = index.storyCount;
    w.info = index.infoCount > 0 ? InfoAt(block, index) : nullptr;
    w.flow = index.flowCount > 0 ? reinterpret_cast<const MissionFlowRecord*>(block.data + index.flowOffset)
                                 : nullptr;
    w.story = index.storyCount > 0
                  ? reinterpret_cast<const MissionStoryRecord*>(block.data + index.storyOffset)
                  : nullptr;
    bool limitSet = false;
    bool secondSet = false;
    for (std::int32_t i = 0; i < w.infoCount; ++i) {
        const MissionInfo& info = w.info[i];
        // The first record with a positive limit wins. Seconds become frames here, 180 giving
        // 10800, whereas secondTime below keeps the unit of the data.
        if (!limitSet && info.timeLimit > 0.0f) {
            w.timeLimit = 60.0f * info.timeLimit;
            limitSet = true;
        }
        if (!secondSet && info.secondTime > 0.0f) {
            w.secondTime = info.secondTime;
            secondSet = true;
        }
        // Unlike the limits above, the last positive value wins: 0, 5, 3 keeps 3. keptCount is not
        // cleared for a new mission, so without a positive value the earlier one remains.
        if (info.count56 > 0) {
            w.keptCount[0] = info.count56;
        }
        if (info.count60 > 0) {
            w.keptCount[1] = info.count60;
        }
    }
    DebugPrint("CMissionCtrl::SetMission: mission %d, %d records, time limit %.0f frames\n", m, w.infoCount,
               static_cast<double>(w.timeLimit));
    if (w.infoCount > 0) {
        w.firstValue[0] = w.info[0].missionValue76;
        w.firstValue[1] = w.info[0].missionValue84;
    }
}

void CMissionCtrl::BindStage(IMissionStage* stage) {
    MissionWork& w = sMsnWrk;
    w.stage = stage;
    // Wiped even for a null stage, which is how a stage is detached; UpdateMission then only
    // counts time.
    for (MissionTarget& target : w.target) {
        target = {-1, -1};
    }
    if (stage != nullptr) {
        std::int32_t n = 0;
        const std::int32_t groups = std::min(stage->GetGroupCount(), kTargetGroups);
        for (std::int32_t g = 0; g < groups; ++g) {
            for (std::int32_t e = 0; e < stage->GetEntryCount(g); ++e) {
                const std::uint8_t kind = stage->GetEntryKind(g, e);
                // A kind of 255 has its eight character slots looked at one by one, and the entry
                // is added once for each character below 70. Three such characters take three
                // target slots that all name the same entry.
                if (kind == 255) {
                    for (std::int32_t slot = 0; slot < 8; ++slot) {
                        if (stage->GetEntryChara(g, e, slot) < 70) {
                            AppendTarget(&n, g, e);
                        }
                    }
                } else if (kind < 70 || kind == 95 || kind == 96) {
                    AppendTarget(&n, g, e);
                }
            }
        }
    }
    if (w.stateTable0 != nullptr) {
        std::fill_n(w.stateTable0, kStateCapacity, 0xFFFFFFFFu);
    }
    if (w.stateTable2 != nullptr) {
        std::fill_n(w.stateTable2, 2 * kStateCapacity, 0xFFFF00FFu);
    }
    // SetMission zeroes the override, so it has to be written between that call and this one. It
    // is in seconds: 90 gives 5400 frames. A negative value leaves the mission without a limit,
    // and 0 keeps the limit from the records.
    if (w.timeLimitOverride != 0.0f) {
        w.timeLimit = w.timeLimitOverride * 60.0f;
    }
}

std::int32_t CMissionCtrl::CheckClear() {
    MissionWork& w = sMsnWrk;
    // An unfinished message or switched-off rules stop the clear before any record is looked at.
    // The loop then ends at the first record that does not hold, and a mission without records
    // passes it.
    bool holds = !(g_message != nullptr && g_message->done == 0) && !CurrentRulesOff();
    for (std::int32_t i = 0; holds && i < w.infoCount; ++i) {
        holds = ClearConditionHolds(w.info[i], w.info[0]);
    }
    if (holds) {
        w.clearHold += w.stage->GetFrameStep();
        return kMissionCleared;
    }
    // One update without the condition throws away the hold time gathered so far, so the hold must
    // be unbroken.
    w.clearHold = 0.0f;
    return kMissionRunning;
}

std::int32_t CMissionCtrl::CheckFail() {
    MissionWork& w = sMsnWrk;
    if (w.stage == nullptr || !w.stage->HasPlayer() || CurrentRulesOff()) {
        return kMissionRunning;
    }
    // A living player can fail only through the records. Once vitality is gone the time limit no
    // longer counts, and the stage decides between down and lost.
    if (w.stage->GetPlayerVitality() > 0.0f) {
        for (std::int32_t i = 0; i < w.infoCount; ++i) {
            const MissionInfo& info = w.info[i];
            // Strictly greater, so reaching the limit exactly is not yet a failure.
            if (info.failKind == 0 && w.timeLimit >= 0.0f && w.elapsed > w.timeLimit) {
                return kMissionFailed;
            }
            if (info.failKind == 4 && !w.stage->HasActiveObjectOfKind(info.clearParam[0])) {
                return kMissionFailed;
            }
        }
        return kMissionRunning;
    }
    if (!w.stage->CanContinue()) {
        return kMissionPlayerLost;
    }
    // Down is reported only when the stage allows both continuing and taking over; otherwise the
    // player is lost.
    return w.stage->CanTakeOver() ? kMissionPlayerDown : kMissionPlayerLost;
}

std::int32_t CMissionCtrl::UpdateMission(float dt) {
    MissionWork& w = sMsnWrk;
    w.elapsed += dt;
    std::int32_t result = kMissionRunning;
    if (w.stage != nullptr) {
        result = CheckClear();
        // Clear is tested first and wins when both would apply. While a clear is held, CheckFail
        // is not asked at all, so the player can no longer fail the mission during the pending
        // phase.
        if (result == kMissionRunning) {
            result = CheckFail();
        }
    }
    // With a frame step of 1, a condition that keeps holding gives 59 pending updates and is
    // reported as cleared on the 60th.
    if (result == kMissionCleared && w.clearHold < kClearHoldFrames) {
        result = kMissionClearPending;
    }
    if (result != kMissionRunning) {
        CriLib::CSound::StopById(static_cast<SoundId>(kMissionWarningSound));
        w.result = result;
        return result;
    }
    // Played once per SetMission. A limit of 120 seconds is 7200 frames, so the sound starts when
    // elapsed passes 5400; a limit under 30 seconds triggers it in the first running update.
    if (w.timeLimit >= 0.0f && w.warningGiven == 0 && GetRemaining() < kWarningFrames) {
        w.warningGiven = 1;
        CriLib::CSound::PlayDefault(static_cast<SoundId>(kMissionWarningSound), 1.0f, 0);
    }
    w.result = result;
    return result;
}

void CMissionCtrl::ResetStory() {
    MissionWork& w = sMsnWrk;
    w.currentInfo = 0;
    w.result = kMissionRunning;
    w.elapsed = 0.0f;
    w.currentStory = 0;
    // The story restarts at its first step of kind 5 or 6, or stays at step 0 if there is none.
    for (std::int32_t i = 0; i < w.storyCount; ++i) {
        if (w.story[i].kind == 5 || w.story[i].kind == 6) {
            w.currentStory = i;
            break;
        }
    }
    if (w.stage != nullptr) {
        w.stage->DisarmTransientEntries();
    }
}

// Returns true only if the player or a partner was changed for a mission not yet cleared; the
// branch for cleared missions answers false even though it writes the partners.
bool CMissionCtrl::SetMissionChara() {
    const MissionInfo* info = CurrentRecord();
    if (info == nullptr) {
        return false;
    }
    GameWork& game = GetGameWork();
    const auto partnerOf = [](std::int32_t c) { return c >= kPlayableCount ? -1 : c; };
    // On a cleared mission the chosen player is kept, and a partner who would be that same
    // character is replaced by the record's lead. With characters 1, 2, 3 and player 2, the
    // partners become 1 and 3.
    if (IsMissionClear(sMsnWrk.missionId[0])) {
        const auto player = static_cast<std::int32_t>(game.player);
        game.partner[0] = partnerOf(info->chara[1] == player ? info->chara[0] : info->chara[1]);
        game.partner[1] = partnerOf(info->chara[2] == player ? info->chara[0] : info->chara[2]);
        return false;
    }
    bool changed = false;
    // A negative field names no character: the player stays.
    if (info->chara[0] >= 0 && info->chara[0] < kPlayableCount) {
        const auto player = static_cast<std::uint32_t>(info->chara[0]);
        changed = game.player != player;
        game.player = player;
        if (player == 11 || player == 13 || player == 17 || player == 21) {
            game.charaFlags[player] = 0;
        }
    }
    for (std::int32_t k = 0; k < 2; ++k) {
        const std::int32_t partner = partnerOf(info->chara[k + 1]);
        // Compared before the assignment below, which would otherwise hide the difference.
        changed = changed || game.partner[k] != partner;
        game.partner[k] = partner;
    }
    return changed;
}

// Opens missions but never closes one. All records of a mission must agree, and a mission without
// records counts as open. Mission 5 uses bit 10617.
void CMissionCtrl::UpdateOpenBits() {
    for (std::int32_t m = 0; m < sMsnWrk.blockCount[0]; ++m) {
        std::int32_t count = 0;
        const MissionInfo* info = GetInfo(0, m, &count);
        bool open = true;
        for (std::int32_t i = 0; open && i < count; ++i) {
            open = OpenConditionHolds(info[i]);
        }
        if (open) {
            CGameCom::SetUnlock(kMissionOpenBit + m, true);
        }
    }
}

// Id 150 falls in 140..429 with base 720 and gives 720 + 150 - 140 = 730. Ids outside the table,
// such as -1 or 5501, give -1.
std::int32_t CMissionCtrl::RewardBit(std::int32_t rewardId) {
    for (const RewardRange& range : kRewardRanges) {
        if (rewardId >= range.first && rewardId <= range.last) {
            return range.base + rewardId - range.first;
        }
    }
    return -1;
}

// The unlock list starts afresh with each payout. The mission's clear must already be recorded,
// since the later steps read the clear state to find what it opened.
void CMissionCtrl::GiveRewards(std::int32_t grade) {
    MissionWork& w = sMsnWrk;
    std::fill(std::begin(w.newUnlock), std::end(w.newUnlock), -1);
    w.newUnlockCount = 0;
    for (std::int32_t i = 0; i < w.infoCount; ++i) {
        const MissionInfo& info = w.info[i];
        if (info.rewardId < 0 || !RewardConditionHolds(info.rewardKind, grade)) {
            continue;
        }
        const std::int32_t bit = RewardBit(info.rewardId);
        if (bit >= 0) {
            SetAndList(bit);
        }
    }
    for (const std::int32_t value : GetPlayWork().runReward) {
        if (value >= 0 && value < kCollectionRewards) {
            SetAndList(kCollectionRewardBit + value);
        }
    }
    // These missions are only listed here; their bits are set by UpdateOpenBits. If that ran
    // first, the bits would be set already and the missions would not appear as new. A mission
    // needs at least one record, and all its records must be of open kind 0.
    for (std::int32_t m = 82; m <= 110 && m < w.blockCount[0]; ++m) {
        std::int32_t count = 0;
        const MissionInfo* info = GetInfo(0, m, &count);
        bool listed = count > 0;
        for (std::int32_t i = 0; listed && i < count; ++i) {
            listed = info[i].openKind == 0 && OpenConditionHolds(info[i]);
        }
        if (listed && !CGameCom::IsUnlock(kMissionOpenBit + m)) {
            ListNew(kMissionOpenBit + m);
        }
    }
    UnlockByClears();
    GiveRunContent();
}

void CMissionCtrl::GiveRunContent() {
    const ProfileWork& profile = GetProfileWork();
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(std::size(profile.runFlag)); ++k) {
        if (profile.runFlag[k] != 0) {
            SetAndList(kRunContentBit + k);
        }
    }
}

// Missions 40 and 81 close groups 0 and 1 in GetMissionGroup, and both must be cleared. This runs
// on every payout, but bits already set are skipped, so they are announced once.
void CMissionCtrl::UnlockByClears() {
    if (!CGameCom::IsMissionCleared(40) || !CGameCom::IsMissionCleared(81)) {
        return;
    }
    for (const BitRun& run : kClearRewardRuns) {
        for (std::int32_t bit = run.first; bit <= run.last; ++bit) {
            SetAndList(bit);
        }
    }
}

std::int32_t CMissionCtrl::GetNewUnlock(std::int32_t n) {
    return n >= 0 && n < sMsnWrk.newUnlockCount ? sMsnWrk.newUnlock[n] : -1;
}

std::int32_t CMissionCtrl::GetNewUnlockCount() {
    return sMsnWrk.newUnlockCount;
}

std::int32_t CMissionCtrl::GetMissionCount(std::int32_t category) {
    return category >= 0 && category < kMissionBlockCount ? sMsnWrk.blockCount[category] : 0;
}

// A clear under any one of the three bits is enough.
bool CMissionCtrl::IsMissionClearOf(std::int32_t category, std::int32_t m) {
    for (std::int32_t d = 0; d < 3; ++d) {
        if (CGameCom::IsMissionClearBit(category, m, d)) {
            return true;
        }
    }
    return false;
}

bool CMissionCtrl::IsMissionClear(std::int32_t m) {
    return IsMissionClearOf(sMsnWrk.category, m);
}

bool CMissionCtrl::IsNormalRuleMission() {
    const MissionInfo* info = CurrentRecord();
    return info != nullptr && !CurrentRulesOff() && sMsnWrk.category == 0 &&
           (info->rule == 0 || info->rule == 1);
}

bool CMissionCtrl::IsSpecialRuleMission() {
    const MissionInfo* info = CurrentRecord();
    return info != nullptr && !CurrentRulesOff() && sMsnWrk.category == 0 && info->rule == 2;
}

// Looks at the first record of the given mission, not at currentInfo, yet the switched-off rules
// still come from the running game.
bool CMissionCtrl::IsNormalRuleMissionOf(std::int32_t category, std::int32_t m) {
    std::int32_t count = 0;
    const MissionInfo* info = GetInfo(category, m, &count);
    return count > 0 && !CurrentRulesOff() && category == 0 && (info->rule == 0 || info->rule == 1);
}

bool CMissionCtrl::IsSpecialRuleMissionOf(std::int32_t category, std::int32_t m) {
    std::int32_t count = 0;
    const MissionInfo* info = GetInfo(category, m, &count);
    return count > 0 && !CurrentRulesOff() && category == 0 && info->rule == 2;
}

void CMissionCtrl::SetFreeMission(bool on) {
    sMsnWrk.freeMission = on ? 1 : 0;
}

std::int32_t CMissionCtrl::GetInfoValueByDifficulty() {
    const std::uint32_t difficulty = GetGameWork().difficulty;
    // A fixed difficulty or a value of 3 and above falls back to column 0. The loop then takes the
    // first record whose column is not negative.
    const std::int32_t d =
        difficulty < 3 && GetPlayWork().difficultyFixed == 0 ? static_cast<std::int32_t>(difficulty) : 0;
    for (std::int32_t i = 0; i < sMsnWrk.infoCount; ++i) {
        if (sMsnWrk.info[i].byDifficulty[d] >= 0) {
            return sMsnWrk.info[i].byDifficulty[d];
        }
    }
    return 0;
}

std::int32_t CMissionCtrl::GetFirstTargetID() {
    for (std::int32_t i = 0; i < sMsnWrk.infoCount; ++i) {
        if (sMsnWrk.info[i].targetId >= 0) {
            return sMsnWrk.info[i].targetId;
        }
    }
    return -1;
}

std::int32_t CMissionCtrl::GetFirstTargetType() {
    for (std::int32_t i = 0; i < sMsnWrk.infoCount; ++i) {
        if (sMsnWrk.info[i].targetId >= 0) {
            return sMsnWrk.info[i].targetType;
        }
    }
    return -1;
}

std::int32_t CMissionCtrl::GetInfoStageID(std::int32_t n) {
    if (sMsnWrk.freeMission != 0) {
        // A free mission ignores n and takes the stage from the play work. Values from 40 up are
        // shifted down by 40, so 43 and 3 both give stage 3.
        const auto stage = static_cast<std::int32_t>(GetPlayWork().freeMission[5]);
        return stage >= 40 ? stage - 40 : stage;
    }
    if (n < 0 || n >= sMsnWrk.infoCount) {
        return -1;
    }
    return sMsnWrk.info[n].stage;
}

bool CMissionCtrl::HasFlaggedInfo() {
    for (std::int32_t i = 0; i < sMsnWrk.infoCount; ++i) {
        if (sMsnWrk.info[i].switch46 != 0) {
            return true;
        }
    }
    return false;
}

bool CMissionCtrl::HasSpecialTarget() {
    for (std::int32_t i = 0; i < sMsnWrk.infoCount; ++i) {
        if (sMsnWrk.info[i].clearKind == 3 || sMsnWrk.info[i].clearKind == 15) {
            return true;
        }
    }
    return false;
}

std::int32_t CMissionCtrl::GetStoryCount() {
    return sMsnWrk.storyCount;
}

// Outside the list the answer is 5, which is also a real play kind. The step before the first and
// the one after the last therefore read as 5, and callers that need a true step must check the
// index themselves.
std::int32_t CMissionCtrl::GetStoryKind(std::int32_t n) {
    const MissionWork& w = sMsnWrk;
    return n >= 0 && n < w.storyCount ? w.story[n].kind : 5;
}

std::int32_t CMissionCtrl::GetCurrentStoryIndex() {
    return sMsnWrk.currentStory;
}

void CMissionCtrl::SetCurrentStoryIndex(std::int32_t n) {
    // Stored without a range check; the story queries test the index when they read it.
    sMsnWrk.currentStory = n;
}

std::int32_t CMissionCtrl::GetCurrentStoryKind() {
    return GetStoryKind(sMsnWrk.currentStory);
}

std::int32_t CMissionCtrl::GetPrevStoryKind() {
    return GetStoryKind(sMsnWrk.currentStory - 1);
}

std::int32_t CMissionCtrl::GetNextStoryKind() {
    return GetStoryKind(sMsnWrk.currentStory + 1);
}

std::int32_t CMissionCtrl::GetCurrentStoryRecordValue() {
    const MissionWork& w = sMsnWrk;
    return w.currentStory >= 0 && w.currentStory < w.storyCount ? w.story[w.currentStory].value : 0;
}

// Reads the step's chapter field, while GetCurrentStoryRecordValue reads its value field.
std::int32_t CMissionCtrl::GetCurrentStoryValue() {
    const MissionWork& w = sMsnWrk;
    return w.currentStory >= 0 && w.currentStory < w.storyCount ? w.story[w.currentStory].chapter : 0;
}

std::int32_t CMissionCtrl::GetRelativeStoryValue(std::uint16_t* extra) {
    const MissionWork& w = sMsnWrk;
    const bool inside = w.currentStory >= 0 && w.currentStory < w.storyCount;
    *extra = inside ? w.story[w.currentStory].extra : 0;
    // Makes the number relative to the mission's group: mission 45 has base 41, so a chapter field
    // of 50 gives 9. Results below zero become 0.
    const std::int32_t value = GetCurrentStoryValue() - GetMissionGroupBase(w.missionId[0]);
    return std::max(value, 0);
}

bool CMissionCtrl::IsLastStoryStep() {
    // An empty story counts as being at its last step.
    return sMsnWrk.currentStory >= sMsnWrk.storyCount - 1;
}

namespace {

// Searches strictly after the current step and moves the index only on a match, so a failed search
// leaves the story where it was. A negative index starts the search at step 0.
template <typename Match> bool AdvanceStory(Match match) {
    MissionWork& w = sMsnWrk;
    for (std::int32_t i = std::max(w.currentStory + 1, 0); i < w.storyCount; ++i) {
        if (match(w.story[i].kind)) {
            w.currentStory = i;
            return true;
        }
    }
    return false;
}

} // namespace

bool CMissionCtrl::AdvanceStoryTo(std::int32_t kind) {
    return AdvanceStory([kind](std::int32_t k) { return k == kind; });
}

bool CMissionCtrl::AdvanceStoryToKind6() {
    return AdvanceStoryTo(6);
}

bool CMissionCtrl::AdvanceStoryToPlay() {
    return AdvanceStory([](std::int32_t k) { return k == 5 || k == 6; });
}

// Stays put if the story is already on a step of kind 5 or 6, where AdvanceStoryToPlay would skip
// to the next one. The separate range test is needed because GetStoryKind also answers 5 outside
// the list.
bool CMissionCtrl::MoveStoryToPlay() {
    const std::int32_t kind = GetStoryKind(sMsnWrk.currentStory);
    const bool inside = sMsnWrk.currentStory >= 0 && sMsnWrk.currentStory < sMsnWrk.storyCount;
    return (inside && (kind == 5 || kind == 6)) || AdvanceStoryToPlay();
}

void CMissionCtrl::AdvanceStoryToLast() {
    sMsnWrk.currentStory = std::max(sMsnWrk.storyCount - 1, 0);
}

std::int32_t CMissionCtrl::GetStoryEventParam(std::int32_t n) {
    const MissionWork& w = sMsnWrk;
    return n >= 0 && n < w.storyCount && w.story[n].kind == 7 ? w.story[n].chapter : -1;
}

bool CMissionCtrl::HasFlow(std::int32_t value) {
    for (std::int32_t i = 0; i < sMsnWrk.flowCount; ++i) {
        // Each flow row belongs to one record, and only rows of the current record count.
        if (sMsnWrk.flow[i].info == sMsnWrk.currentInfo && sMsnWrk.flow[i].value == value) {
            return true;
        }
    }
    return false;
}

std::int32_t CMissionCtrl::GetMissionChapter(std::int32_t m) {
    std::int32_t count = 0;
    const MissionInfo* info = GetInfo(0, m, &count);
    return count > 0 ? info[0].chapter : -1;
}

// Takes the first mission whose chapter is c or later, so a gap leads to the next chapter present:
// with chapters 0, 0, 2, asking for 1 gives mission 2. Missions without a chapter are passed over.
std::int32_t CMissionCtrl::FindChapterFirstMission(std::int32_t c) {
    for (std::int32_t m = 0; m < sMsnWrk.blockCount[0]; ++m) {
        const std::int32_t chapter = GetMissionChapter(m);
        if (chapter >= 0 && chapter >= c) {
            return m;
        }
    }
    return -1;
}

std::int32_t CMissionCtrl::CountOpenMissionsOfChapter(std::int32_t c) {
    std::int32_t n = 0;
    for (std::int32_t m = 0; m < sMsnWrk.blockCount[0]; ++m) {
        // Openness is read from the stored bits, so the count is only as recent as the last
        // UpdateOpenBits.
        if (GetMissionChapter(m) == c && CGameCom::IsUnlock(kMissionOpenBit + m)) {
            ++n;
        }
    }
    return n;
}

std::int32_t CMissionCtrl::CountChapterBits() {
    std::int32_t n = 0;
    for (std::int32_t bit = kChapterBitFirst; bit <= kChapterBitLast; ++bit) {
        n += CGameCom::IsUnlock(bit) ? 1 : 0;
    }
    return n;
}

bool CMissionCtrl::IsCostumeConditionMet(std::int32_t m, std::int32_t c, const CharaDressData& dress) {
    std::int32_t count = 0;
    const MissionInfo* info = GetInfo(0, m, &count);
    if (count <= 0) {
        return true;
    }
    // The character each required kind 0..5 names.
    const auto demands = [c](std::int32_t kind) {
        switch (kind) {
        case 0:
            return c == 1;
        case 1:
            return c == 8;
        case 2:
            return c == 11 || c == 23;
        case 3:
            return c == 10;
        case 4:
            return c == 2 || c == 6 || c == 16;
        case 5:
            return c == 9;
        default:
            return false;
        }
    };
    // A mission may name two required kinds, and the character has to match just one of them.
    // Values outside 0..5 require nothing.
    const std::int32_t kinds[] = {info->costumeKind82, info->costumeKind86};
    bool required = false;
    bool named = false;
    for (const std::int32_t kind : kinds) {
        if (kind >= 0 && kind <= 5) {
            required = true;
            named = named || demands(kind);
        }
    }
    if (!required) {
        return true;
    }
    if (!named) {
        return false;
    }
    // Until the mission is cleared, a named character passes in any dress; the dress is compared
    // only afterwards.
    if (!CGameCom::IsMissionCleared(m)) {
        return true;
    }
    CharaDressData fallback;
    if (!CGameCom::GetDefaultDress(&fallback, c)) {
        return false;
    }
    // Either match is enough: the default first costume passes whatever the accessories are, while
    // another costume passes only if every accessory slot holds its default item.
    if (dress.costume[0] == fallback.costume[0]) {
        return true;
    }
    for (std::int32_t k = 0; k < kAccessorySlotCount; ++k) {
        if (dress.slot[k].item != fallback.slot[k].item) {
            return false;
        }
    }
    return true;
}

// The upper bounds belong to their group: 40 is in group 0, 41 in group 1, 110 in group 2 and 120
// in group 3.
std::int32_t CMissionCtrl::GetMissionGroup(std::int32_t m) {
    if (m <= 40) {
        return 0;
    }
    if (m <= 81) {
        return 1;
    }
    if (m <= 110) {
        return 2;
    }
    return m <= 120 ? 3 : 4;
}

std::int32_t CMissionCtrl::GetMissionGroupBase(std::int32_t m) {
    // Indexed by group. Group 2 has base 0 although it begins at mission 82, so its numbers are
    // not shifted.
    constexpr std::int32_t kBase[] = {0, 41, 0, 111, 121};
    return kBase[GetMissionGroup(m)];
}

float CMissionCtrl::GetTimeLimit() {
    return sMsnWrk.timeLimit;
}

float CMissionCtrl::GetElapsed() {
    return sMsnWrk.elapsed;
}

// Goes negative once the limit has passed. Without a limit timeLimit is negative and the result
// says nothing, so check the limit first, as UpdateMission does.
float CMissionCtrl::GetRemaining() {
    return sMsnWrk.timeLimit - sMsnWrk.elapsed;
}
