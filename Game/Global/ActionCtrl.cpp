/*
 * Binds sets of animation, action and AI data from files the resource manager already holds, keeps
 * the characters' parameter records, and runs the timed production that pauses enemies. SetScript
 * looks up the file ids, allocates blocks, has the builders fill them and ends with SetCmnDate,
 * which copies the records the getters point into. The production half is separate state: hooks
 * from SetServices reach the characters, while the caller steps the timer and decides when to call
 * FlushList and End.
 */
#include "Game/Global/ActionCtrl.h"
#include "Game/Global/ActionData.h"

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using platform::os::DebugPrint;

constexpr std::int32_t kSpecialAnimFile = 10599;
// From here the ranges in GetScriptFiles run into each other: index 99's animation file would be
// 14366 + 99 = 14465, which is already index 97's action file, 14368 + 97.
constexpr std::int32_t kFirstOverlappingIndex = 99;
// 99 rows follow the 132 bytes before them: 132 + 99 * 28 = 2904, the player record size, and 132
// + 99 * 24 = 2508, the common one. Row size, offset and record size must change together.
constexpr std::uint32_t kPlayerRowSize = 28;
constexpr std::uint32_t kCommonRowSize = 24;
constexpr std::uint32_t kRowsOffset = 132;
constexpr std::uint32_t kSetSize = 64;
// The 4-byte head and the first 64-byte set: the part of a player record that is also written into
// the common table.
constexpr std::uint32_t kHeadAndNormalSet = 68;
constexpr FileId kCommonParamBase = kCommonParamFileBase;
constexpr FileId kPlayerParamBase = kPlayerParamFileBase;

// The main block of a bound set.
struct ActionMain {
    // All three parts share one allocation, so freeing main ends them together. They are made by
    // placement new and the block is released without running destructors, so a member that needs
    // its destructor must not be added without changing FreeSet.
    CAnimInfo animInfo;
    sActionTable actionTable;
    CAIData aiData;
};

struct ActionState {
    sActionScript scripts[kActionScriptCount]{};
    std::uint8_t player[70][kPlayerParamSize]{};
    std::uint8_t common[102][kCommonParamSize]{};
    std::uint64_t trailer[3]{};
    CActionCtrl::RideParam ride;
};
ActionState g_action;

struct FileData {
    const void* data = nullptr;
    std::uint64_t size = 0;
};

FileData Built(std::int32_t id) {
    if (id < 0) {
        return {};
    }
    FileData file;
    file.data = CResManager::GetData(static_cast<FileId>(id), &file.size);
    return file;
}

void* AllocBlock(std::uint64_t size) {
    return size == 0 ? nullptr : MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, size);
}

void FreeBlock(void*& block) {
    if (block != nullptr) {
        MemoryCtrl::Free(MemoryRegion::kGameCpu, block);
        block = nullptr;
    }
}

template <typename T> void FreeTyped(T*& block) {
    void* raw = block;
    FreeBlock(raw);
    block = nullptr;
}

void FreeSet(sActionScript& script) {
    FreeBlock(script.main);
    FreeTyped(script.animRecords);
    FreeTyped(script.actionData);
    FreeTyped(script.aiRules);
}

// The animation information of a set, into its own record block (reused when still set).
bool BindAnimInfo(sActionScript& script, const FileData& file, std::int32_t id) {
    if (file.data == nullptr) {
        DebugPrint("CActionCtrl::SetScript: animation-info file %d is not built\n", id);
        return false;
    }
    // The builder writes its records into memory reserved here, so the size is needed first. A
    // size of 0 leaves the block null and is accepted; a null block with a size above 0 is a
    // failed allocation.
    const std::uint64_t size = CAnimInfo::CalcRecordSize(file.data, file.size);
    if (script.animRecords == nullptr) {
        script.animRecords = static_cast<sAnimVarRecord*>(AllocBlock(size));
    }
    if (size > 0 && script.animRecords == nullptr) {
        return false;
    }
    return CAnimInfo::CreateAnimInfo(file.data, file.size, script.animInfo, script.animRecords);
}

} // namespace

namespace CActionCtrl {

// Consecutive file ids per kind. Index 2 gives 10600, 10670 and 10740; index 72 starts the next
// runs at 10811, 10836 and 10861; index 97 gives 14463, 14465 and 14467. Indices 99 and up still
// get ids here, and SetScript is what refuses them.
ScriptFiles GetScriptFiles(std::int32_t index) {
    if (index < 0 || index >= kActionScriptCount) {
        return {-1, -1, -1};
    }
    if (index < 2) {
        return {kSpecialAnimFile, -1, -1};
    }
    if (index <= 71) {
        return {10598 + index, 10668 + index, 10738 + index};
    }
    if (index <= 96) {
        return {10739 + index, 10764 + index, 10789 + index};
    }
    return {14366 + index, 14368 + index, 14370 + index};
}

bool SetScriptSpecial(std::int32_t index) {
    if (index < 0 || index > 1) {
        return false;
    }
    sActionScript& script = g_action.scripts[index];
    if (script.main == nullptr) {
        script.main = AllocBlock(sizeof(CAnimInfo));
        if (script.main == nullptr) {
            return false;
        }
        script.animInfo = new (script.main) CAnimInfo;
    }
    if (!BindAnimInfo(script, Built(kSpecialAnimFile), kSpecialAnimFile)) {
        FreeSet(script);
        return false;
    }
    return true;
}

bool SetScript(std::int32_t index) {
    // Negative indices go this way too and are refused by SetScriptSpecial, so the array access
    // below only sees 2 to 98.
    if (index < 2) {
        return SetScriptSpecial(index);
    }
    if (index >= kFirstOverlappingIndex) {
        DebugPrint("CActionCtrl::SetScript: index %d has no files of its own\n", index);
        return false;
    }
    sActionScript& script = g_action.scripts[index];
    if (script.main != nullptr) {
        return true;
    }
    // The characters' action-parameter table comes with the first character set bound.
    if (GetCommonActionParamTable()->list[0] == nullptr) {
        // A missing or refused table does not stop the character: the result is dropped and a
        // later SetScript tries again, as the first list is then still null.
        const FileData params = Built(kActionParamFile);
        if (params.data != nullptr) {
            (void)BindActionParamTable(params.data, params.size);
        }
    }
    const ScriptFiles ids = GetScriptFiles(index);
    const FileData anim = Built(ids.anim);
    const FileData action = Built(ids.action);
    const FileData ai = Built(ids.ai);
    if (anim.data == nullptr || action.data == nullptr || ai.data == nullptr) {
        DebugPrint("CActionCtrl::SetScript: files %d, %d, %d of index %d are not all built\n", ids.anim,
                   ids.action, ids.ai, index);
        return false;
    }
    // Once main is set the entry counts as bound for the next call, so each failure after this
    // allocation has to go through FreeSet to null it again.
    script.main = AllocBlock(sizeof(ActionMain));
    if (script.main == nullptr) {
        return false;
    }
    auto* main = new (script.main) ActionMain;
    script.animInfo = &main->animInfo;
    script.actionTable = &main->actionTable;
    script.aiData = &main->aiData;

    // built carries the result on: once one step fails, no later block is allocated and no later
    // builder runs, and the single check at the end frees whatever was made.
    bool built = BindAnimInfo(script, anim, ids.anim);
    const std::uint64_t actionSize = CalcActionTableSize(action.data, action.size);
    if (built && script.actionData == nullptr) {
        script.actionData = static_cast<std::uint8_t*>(AllocBlock(actionSize));
    }
    built = built && (actionSize == 0 || script.actionData != nullptr) &&
            CreateActionTable(action.data, action.size, script.actionTable, script.actionData);
    const std::uint64_t ruleSize = CAIData::GetRuleBufferSize(ai.data, ai.size);
    if (built && script.aiRules == nullptr) {
        script.aiRules = static_cast<sAIRule*>(AllocBlock(ruleSize));
    }
    // With rules but no block CreateAIData would reserve one of its own that nobody frees.
    built = built && (ruleSize == 0 || script.aiRules != nullptr) &&
            CAIData::CreateAIData(ai.data, ai.size, script.aiData, script.aiRules);
    if (!built) {
        DebugPrint("CActionCtrl::SetScript: index %d stays unbound\n", index);
        FreeSet(script);
        return false;
    }
    // Index 2 is character 0, so the highest index accepted here, 98, reads the records of
    // character 96. Records that are missing or short do not undo the binding.
    SetCmnDate(index - 2);
    return true;
}

void FreeScript(std::int32_t index) {
    if (index >= 0 && index < kActionScriptCount) {
        FreeSet(g_action.scripts[index]);
    }
}

// The ride's block after the record: zeros (no ride) when the file ends first.
static void ReadRideBlock(const FileData& file, FileId id) {
    g_action.ride = {};
    std::memset(g_action.trailer, 0, sizeof g_action.trailer);
    if (file.size < kCommonParamSize + kRideParamSize) {
        DebugPrint("CActionCtrl::SetCmnDate: parameter file %u of %llu bytes has no ride parameters\n", id,
                   static_cast<unsigned long long>(file.size));
        return;
    }
    const auto* block = static_cast<const std::uint8_t*>(file.data) + kCommonParamSize;
    std::memcpy(g_action.trailer, block, sizeof g_action.trailer);
    // Word n lies at byte 2 * n of the block: words 0 and 1 are the seconds, 2 to 6 the cool-downs
    // at bytes 4 to 13. A stored -5 comes back as 0.
    const auto word = [block](std::size_t n) {
        std::int16_t v = 0;
        std::memcpy(&v, block + 2 * n, 2);
        return std::max<std::int32_t>(v, 0);
    };
    RideParam& ride = g_action.ride;
    ride.hoverSeconds = word(0);
    ride.rideSeconds = word(1);
    for (std::size_t n = 0; n < 5; ++n) {
        ride.coolDown[n] = word(2 + n);
    }
    std::int16_t extra = 0;
    std::memcpy(&extra, block + 14, 2);
    ride.extra = extra;
    std::memcpy(&ride.hoverThrust, block + 16, 4);
    std::memcpy(&ride.riseSpeedMax, block + 20, 4);
}

void SetCmnDate(std::int32_t k) {
    if (k < 0 || k >= 102) {
        return;
    }
    // The common record goes first, because for ids below 70 the player record then overwrites its
    // first 68 bytes. The other way round, the common file's head and first set would win.
    const FileData common = Built(static_cast<std::int32_t>(kCommonParamBase) + k);
    if (common.data != nullptr && common.size >= kCommonParamSize) {
        std::memcpy(g_action.common[k], common.data, kCommonParamSize);
        if (k == kParamTrailerChara) {
            ReadRideBlock(common, kCommonParamBase + static_cast<FileId>(k));
            return;
        }
    } else if (common.data != nullptr) {
        DebugPrint("CActionCtrl::SetCmnDate: parameter file %u of %llu bytes is short\n",
                   kCommonParamBase + k, static_cast<unsigned long long>(common.size));
    }
    if (k >= 70) {
        return;
    }
    const FileData player = Built(static_cast<std::int32_t>(kPlayerParamBase) + k);
    if (player.data == nullptr) {
        return;
    }
    if (player.size < kPlayerParamSize) {
        DebugPrint("CActionCtrl::SetCmnDate: parameter file %u of %llu bytes is short\n",
                   kPlayerParamBase + k, static_cast<unsigned long long>(player.size));
        return;
    }
    std::memcpy(g_action.player[k], player.data, kPlayerParamSize);
    std::memcpy(g_action.common[k], g_action.player[k], kHeadAndNormalSet);
}

void ClearAll() {
    for (sActionScript& script : g_action.scripts) {
        FreeSet(script);
        script = {};
    }
    std::memset(g_action.player, 0, sizeof(g_action.player));
    std::memset(g_action.common, 0, sizeof(g_action.common));
    ClearActionParamTable();
}

const sActionScript* GetScript(std::int32_t index) {
    return index >= 0 && index < kActionScriptCount ? &g_action.scripts[index] : nullptr;
}

// The result points into the live table, so a later SetCmnDate or BindParamRecord changes what it
// reads.
const std::uint8_t* GetParamSet(std::int32_t id, bool transformed) {
    const std::uint32_t offset = transformed ? 4 + kSetSize : 4;
    if (id >= 0 && id < 70) {
        return g_action.player[id] + offset;
    }
    return id >= 70 && id < 102 ? g_action.common[id] + offset : nullptr;
}

const std::uint8_t* GetParamRow(std::int32_t id, std::int32_t level) {
    if (level < 0 || level >= kParamLevelCount) {
        return nullptr;
    }
    if (id >= 0 && id < 70) {
        // Level 2 of a player lies at 132 + 2 * 28 = 188, of a common id at 132 + 2 * 24 = 180.
        return g_action.player[id] + kRowsOffset + level * kPlayerRowSize;
    }
    return id >= 70 && id < 102 ? g_action.common[id] + kRowsOffset + level * kCommonRowSize : nullptr;
}

bool BindParamRecord(std::int32_t id, const std::uint8_t* data, std::uint64_t size) {
    if (data == nullptr || id < 0 || id >= 102) {
        return false;
    }
    if (id < 70) {
        if (size < kPlayerParamSize) {
            return false;
        }
        std::memcpy(g_action.player[id], data, kPlayerParamSize);
        std::memcpy(g_action.common[id], data, kHeadAndNormalSet);
        return true;
    }
    if (size < kCommonParamSize) {
        return false;
    }
    std::memcpy(g_action.common[id], data, kCommonParamSize);
    return true;
}

float GetParamHead(std::int32_t id) {
    const std::uint8_t* record = id >= 0 && id < 70     ? g_action.player[id]
                                 : id < 102 && id >= 70 ? g_action.common[id]
                                                        : nullptr;
    float value = 0.0f;
    if (record != nullptr) {
        std::memcpy(&value, record, sizeof(value));
    }
    return value;
}

const RideParam& GetRideParam() {
    return g_action.ride;
}

std::uint64_t GetParamTrailer(std::int32_t n) {
    return n >= 0 && n < 3 ? g_action.trailer[n] : 0;
}

} // namespace CActionCtrl

bool ReadCharaParamSub(std::int32_t id, bool transformed, sCharaParamSub* out) {
    const std::uint8_t* set = CActionCtrl::GetParamSet(id, transformed);
    if (set == nullptr) {
        return false;
    }
    DecodeCharaParamSub(set, out);
    return true;
}

bool ReadLevelRow(std::int32_t id, std::int32_t level, sLevelRow* out) {
    const std::uint8_t* row = CActionCtrl::GetParamRow(id, level);
    if (row == nullptr) {
        return false;
    }
    // Common rows are 24 bytes and have no word at 24. Decoding one as a player row would read the
    // start of the next level, or for level 98 run past the record's end at 2508.
    DecodeLevelRow(row, id >= 0 && id < 70, out);
    return true;
}

namespace {

constexpr std::int32_t kLiveEnemyCapacity = 200;
constexpr float kProductionTime = 300.0f;
constexpr float kDefeatVitalityPercent = 25.0f;
constexpr std::int32_t kEnemyPauseFlag = 5;

struct ProductionState {
    ProductionServices services;
    ProductionWork* work = nullptr;
    bool active = false;
    float factorA = 0.0f;
    float factorB = 0.0f;
};
ProductionState g_production;

template <typename F> void ForEachLiveEnemy(F visit) {
    if (g_production.services.liveEnemies == nullptr) {
        return;
    }
    // Filled afresh on each call, so no enemy pointers are kept between calls. The loop is bounded
    // by the capacity as well as by the count the hook returns.
    CActCharacter* enemies[kLiveEnemyCapacity];
    const std::int32_t count = g_production.services.liveEnemies(enemies, kLiveEnemyCapacity);
    for (std::int32_t n = 0; n < count && n < kLiveEnemyCapacity; ++n) {
        visit(enemies[n]);
    }
}

void SetPause(CActCharacter* enemy, bool on) {
    if (g_production.services.setEnemyPause != nullptr) {
        g_production.services.setEnemyPause(enemy, on);
    }
}

} // namespace

namespace CharaProduction {

void SetServices(const ProductionServices& services) {
    g_production.services = services;
}
void SetWork(ProductionWork* work) {
    // A newly published work starts from defaults, even when it is the one already set. On null
    // the old work is reset before its pointer is dropped, so it must still be alive at that call.
    if (work != nullptr) {
        *work = ProductionWork{};
    }
    if (g_production.work != nullptr && work == nullptr) {
        *g_production.work = ProductionWork{};
    }
    g_production.work = work;
}
ProductionWork* GetWork() {
    return g_production.work;
}
bool IsActive() {
    return g_production.active;
}
void SetActive(bool on) {
    g_production.active = on;
}
float GetFactorA() {
    return g_production.factorA;
}
float GetFactorB() {
    return g_production.factorB;
}
void SetFactors(float a, float b) {
    g_production.factorA = a;
    g_production.factorB = b;
}

void Start(ProductionWork& work) {
    // A second start while one runs does nothing, so the timer is not restarted and the collected
    // list is not lost.
    if (g_production.active) {
        return;
    }
    StartTimer(work, kProductionTime);
    SetFactors(0.2f, 1.5f);
    g_production.active = true;
    const ProductionServices& services = g_production.services;
    for (std::int32_t slot = 0; slot < 2 && services.playerChara != nullptr; ++slot) {
        if (CActCharacter* chara = services.playerChara(slot); chara != nullptr) {
            if (services.setValue279 != nullptr) {
                services.setValue279(chara, 0);
            }
            if (services.setValue278 != nullptr) {
                services.setValue278(chara, 0.0f);
            }
        }
    }
    ForEachLiveEnemy([&](CActCharacter* enemy) {
        // The pause is lifted first and set again only for enemies whose flag bit 5 is on, so each
        // enemy leaves this loop matching its flag. Without a testFlag hook all are left unpaused.
        SetPause(enemy, false);
        if (services.testFlag != nullptr && services.testFlag(enemy, kEnemyPauseFlag)) {
            SetPause(enemy, true);
        }
    });
    work.count = 0;
}

void PauseEnemies() {
    ForEachLiveEnemy([](CActCharacter* enemy) { SetPause(enemy, true); });
}

void FlushList(ProductionWork& work) {
    const ProductionServices& services = g_production.services;
    for (std::int32_t n = 0; n < work.count; ++n) {
        CActCharacter* chara = work.list[n];
        // Exactly 25 percent passes. With either hook missing no character is passed on, yet the
        // list is emptied all the same.
        if (services.vitalityPercent != nullptr && services.defeatStart != nullptr &&
            services.vitalityPercent(chara) >= kDefeatVitalityPercent) {
            services.defeatStart(chara);
        }
    }
    work.count = 0;
}

void End(ProductionWork& work) {
    ForEachLiveEnemy([](CActCharacter* enemy) { SetPause(enemy, false); });
    ResetTimer(work);
    g_production.active = false;
}

// The search keeps a character from being listed twice, so FlushList handles it once. With 256
// entries taken, a new one is dropped without notice.
void AddChara(ProductionWork& work, CActCharacter* chara) {
    for (std::int32_t n = 0; n < work.count; ++n) {
        if (work.list[n] == chara) {
            return;
        }
    }
    if (work.count < kProductionListSize) {
        work.list[work.count++] = chara;
    }
}

void StartTimer(ProductionWork& work, float time) {
    work.timer = time;
    work.timerEnded = 0;
}

// With 0.5 left and a frame time of 1 the timer goes to -0.5, is set to 0 and the flag goes up.
// Later calls return early, so the flag stays until StartTimer, ResetTimer or SetWork clears it.
void StepTimer(ProductionWork& work, float frameTime) {
    if (work.timer <= 0.0f) {
        return;
    }
    work.timer -= frameTime;
    if (work.timer <= 0.0f) {
        work.timer = 0.0f;
        work.timerEnded = 1;
    }
}

void ResetTimer(ProductionWork& work) {
    work.timer = 0.0f;
    work.timerEnded = 0;
}

} // namespace CharaProduction
