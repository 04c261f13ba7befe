/*
 * Parses the parameter file into one process-wide state and answers lookups from it. Init walks
 * section 0 of the block: entry 0 fills the id lists per stage, entry 1 the records. A record of
 * kind 4 and up also takes a running physics index and a behaviour from the registered factory, so
 * the factory has to be registered before Init runs. Records point into the two name tables by
 * index; effect names become CRC ids on first use, and sound names are given out behind an atomic
 * cool-down. The tables have no lock, so a load must not overlap their readers.
 */
#include "Game/Obj/CObj/GimmickParameter.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>

namespace {

using platform::os::DebugPrint;

// The order is fixed by the data: breakEffect and stageEffect in a record are positions in this
// table. A breakEffect of 2 gives the CRC of "com_explosion01"; entry 0 stands for no effect.
constexpr const char* kEffectNameTable[CGimmickParameter::kEffectNames] = {
    "",
    "com_obj_smoke00",
    "com_explosion01",
    "com_container00",
    "com_container01",
    "com_yagura00_00",
    "com_yagura00_01",
    "com_yagura01_00",
    "com_yagura01_01",
    "com_yagura02_00",
    "com_yagura02_01",
    "com_yagura03_00",
    "com_yagura03_01",
    "com_yagura04_00",
    "com_yagura04_01",
    "com_yagura05_00",
    "com_yagura05_01",
    "com_yagura06_00",
    "com_yagura06_01",
    "com_yagura07_00",
    "com_yagura07_01",
    "com_hanabi_bomb00",
};

// The index also picks the cool-down, so records that name the same entry silence each other, even
// when one uses it as a hit sound and the other as a break sound.
constexpr const char* kSoundNameTable[CGimmickParameter::kSoundNames] = {
    "",
    "obj_attack_wood",
    "obj_attack_metal",
    "obj_attack_stone",
    "obj_attack_gum",
    "obj_attack_plastic",
    "obj_brk_yagura1",
    "obj_brk_crrgtd_crtn",
    "obj_brk_wood",
    "obj_brk_tree",
    "obj_brk_metal",
    "obj_brk_jar",
    "obj_brk_bicycle",
    "obj_brk_car",
    "obj_brk_rock",
    "obj_brk_snowman",
    "obj_brk_yagura2",
    "obj_blastoff_crrgtd_crtn",
    "obj_blastoff_wood",
    "obj_blastoff_tree",
    "obj_blastoff_metal",
    "obj_blastoff_bicycle",
    "obj_blastoff_car",
    "obj_brk_yagura3",
    "act_sinobidama_fire",
};

// Ids at or past count are leftovers or zeros; GetListId checks against count and does not hand
// them out.
struct IdList {
    std::int16_t count = 0;
    std::int16_t ids[CGimmickParameter::kListLength] = {};
};

struct ParamState {
    bool initialised = false;                                       // static-data load
    // Indexed by stage + 1, so the common list (stage -1) sits in slot 0.
    IdList lists[CGimmickParameter::kListCount];                    // written once by Init
    std::int32_t recordCount = 0;                                   // written once by Init
    GimmickParamRecord records[CGimmickParameter::kRecordMax] = {}; // written once by Init
    // -1 for records of kind below 4. Reset leaves old values here; readers come through Record,
    // which stops at recordCount.
    std::int16_t physicsIndex[CGimmickParameter::kRecordMax] = {};  // written once by Init
    // Whatever the factory returned, not owned: nothing here deletes them.
    CPhysicsObjectBehavior* behaviors[CGimmickParameter::kBehaviorMax] = {};
    GimmickBehaviorFactory factory = nullptr;                     // set at start-up
    std::atomic<float> coolDowns[CGimmickParameter::kSoundNames]; // any thread, one atomic step each
    std::mt19937 random{5489u};                                   // update worker
    // Filled by Effect on demand; 0 means not computed yet.
    std::uint32_t effectIds[CGimmickParameter::kEffectNames] = {};
};

// The function-local static is built on the first call, so start-up code in another unit can
// register the factory without depending on the order of static initialisation.
ParamState& State() {
    static ParamState state;
    return state;
}

// memcpy keeps the read valid at any address; the value is taken in the machine's own byte order.
std::uint16_t ReadU16(const std::uint8_t* bytes) {
    std::uint16_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

std::uint32_t ReadU32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

// Table layout: a 32-bit list count, then per list a 16-bit stage, a 16-bit id count and that many
// 16-bit ids. A list with three ids takes 4 + 6 = 10 bytes. A damaged list head ends the walk,
// because the start of the next list can no longer be known.
void ReadLists(const std::uint8_t* table, std::uint64_t size) {
    ParamState& s = State();
    if (size < 4) {
        DebugPrint("CGimmickParameter::Init: file %d: the id-list table has no count\n",
                   CGimmickParameter::kParamFile);
        return;
    }
    const std::uint32_t lists = ReadU32(table);
    std::uint64_t at = 4;
    for (std::uint32_t l = 0; l < lists; ++l) {
        if (at + 4 > size) {
            DebugPrint("CGimmickParameter::Init: file %d: id list %u passes the table; the rest left out\n",
                       CGimmickParameter::kParamFile, l);
            return;
        }
        const auto stage = static_cast<std::int16_t>(ReadU16(table + at));
        const auto count = static_cast<std::int16_t>(ReadU16(table + at + 2));
        at += 4;
        // The sign test comes first, since a negative count would turn into a huge unsigned one;
        // the sum is done in 64 bits and cannot wrap.
        if (count < 0 || at + 2ull * static_cast<std::uint64_t>(count) > size) {
            DebugPrint(
                "CGimmickParameter::Init: file %d: id list %u holds %d ids past the table; the rest left "
                "out\n",
                CGimmickParameter::kParamFile, l, count);
            return;
        }
        const std::uint8_t* ids = table + at;
        // Step over the full id run before the stage and length checks, so that a skipped or
        // shortened list still leaves the position on the next list's head.
        at += 2ull * static_cast<std::uint64_t>(count);
        // With 89 slots, stages -1 to 87 fit: -1 goes to slot 0 and 87 to slot 88, while 88 is
        // refused.
        if (stage < -1 || stage + 1 >= CGimmickParameter::kListCount) {
            DebugPrint("CGimmickParameter::Init: file %d: id list %u names stage %d; left out\n",
                       CGimmickParameter::kParamFile, l, stage);
            continue;
        }
        if (count > CGimmickParameter::kListLength) {
            DebugPrint("CGimmickParameter::Init: file %d: stage %d lists %d ids; 15 are kept\n",
                       CGimmickParameter::kParamFile, stage, count);
        }
        // If the table names a stage twice, the later list replaces the earlier one.
        IdList& list = s.lists[stage + 1];
        list.count = std::min<std::int16_t>(count, CGimmickParameter::kListLength);
        for (std::int32_t i = 0; i < list.count; ++i) {
            list.ids[i] = static_cast<std::int16_t>(ReadU16(ids + 2 * i));
        }
    }
}

// Table layout: a 16-byte head whose first four bytes are the record count, then the records back
// to back. The count is cut first to the array and then to the bytes really present.
void ReadRecords(const std::uint8_t* table, std::uint64_t size) {
    ParamState& s = State();
    if (size < 16) {
        DebugPrint("CGimmickParameter::Init: file %d: the record table has no head\n",
                   CGimmickParameter::kParamFile);
        return;
    }
    std::uint32_t count = ReadU32(table);
    if (count > CGimmickParameter::kRecordMax) {
        DebugPrint("Placement object parameter buffer over.\n");
        count = CGimmickParameter::kRecordMax;
    }
    // Dividing the remaining bytes avoids an overflowing product. A table of 1000 bytes leaves
    // 984, which holds 12 whole records of 80; the part record at the end is dropped.
    if (count > (size - 16) / sizeof(GimmickParamRecord)) {
        count = static_cast<std::uint32_t>((size - 16) / sizeof(GimmickParamRecord));
        DebugPrint("CGimmickParameter::Init: file %d: records pass the table; %u are read\n",
                   CGimmickParameter::kParamFile, count);
    }
    s.recordCount = static_cast<std::int32_t>(count);
    // A raw copy: the struct is the file layout, which is why its size is asserted in the header.
    // Changing a field changes how the file is read.
    std::memcpy(s.records, table + 16, sizeof(GimmickParamRecord) * count);
    std::int32_t physics = 0;
    bool overLogged = false;
    for (std::int32_t i = 0; i < s.recordCount; ++i) {
        if (s.records[i].kind < 4) {
            s.physicsIndex[i] = -1;
            continue;
        }
        // Kinds 0, 4, 2, 6 in a row get the indices -1, 0, -1, 1.
        s.physicsIndex[i] = static_cast<std::int16_t>(physics);
        // Past the pool the index goes on counting but no behaviour is made; GetBehavior then
        // answers null for that record.
        if (physics >= CGimmickParameter::kBehaviorMax) {
            if (!overLogged) {
                DebugPrint("Placement object parameter buffer over.\n");
                overLogged = true;
            }
        } else if (s.factory != nullptr) {
            s.behaviors[physics] = s.factory(physics, s.records[i].kind, s.records[i]);
        }
        ++physics;
    }
}

// The single range check for ids. After Reset the count is 0, so every id gives null.
const GimmickParamRecord* Record(std::int32_t id) {
    const ParamState& s = State();
    return id < 0 || id >= s.recordCount ? nullptr : &s.records[id];
}

// Hashes a name on its first request and keeps the result. Index 0 is never hashed and stays 0,
// the id RequestObjectEffect treats as no effect.
std::uint32_t Effect(std::int32_t index) {
    if (index < 0 || index >= CGimmickParameter::kEffectNames) {
        return 0;
    }
    std::uint32_t& id = State().effectIds[index];
    if (id == 0 && index != 0) {
        id = CalcStrCrc(kEffectNameTable[index]);
    }
    return id;
}

// One atomic take: a cool-down at or below 0 becomes 10 frames for exactly one caller.
const char* TakeSound(std::int32_t index) {
    if (index < 0 || index >= CGimmickParameter::kSoundNames) {
        return "";
    }
    std::atomic<float>& coolDown = State().coolDowns[index];
    float seen = coolDown.load(std::memory_order_acquire);
    // A failed exchange reloads seen. If another thread took the sound in between, seen is now 10
    // and the next pass returns the empty name.
    do {
        if (seen > 0.0f) {
            return "";
        }
    } while (
        !coolDown.compare_exchange_weak(seen, CGimmickParameter::kSoundCoolDown, std::memory_order_acq_rel));
    return kSoundNameTable[index];
}

} // namespace

// The factory stays, because it is registered at start-up and a later Init still needs it. The
// effect ids stay too, since they depend on nothing but the constant names.
void CGimmickParameter::Reset() {
    ParamState& s = State();
    s.initialised = false;
    for (IdList& list : s.lists) {
        list = {};
    }
    s.recordCount = 0;
    std::fill(std::begin(s.behaviors), std::end(s.behaviors), nullptr);
    for (std::atomic<float>& coolDown : s.coolDowns) {
        coolDown.store(0.0f, std::memory_order_relaxed);
    }
    s.random.seed(5489u);
}

// Registering after Init does not make up for behaviours that were skipped; they appear with the
// next Init.
void CGimmickParameter::RegisterBehaviorFactory(GimmickBehaviorFactory factory) {
    State().factory = factory;
}

void CGimmickParameter::RequestFiles() {
    CLoadManager::RequestLoad(kParamFile, 0);
    CLoadManager::RequestLoad(kResourceFile, 0);
}

// The file can be released right after the parse, because the lists and records were copied and
// nothing keeps a pointer into it.
bool CGimmickParameter::Init() {
    std::uint64_t size = 0;
    const void* data = CResManager::GetData(kParamFile, &size);
    const bool done = Init(data, size);
    CResManager::FreeData(kParamFile);
    return done;
}

// Returns true on every path, a null or malformed image included, so the result does not tell
// whether anything was read; GetRecordNum does.
bool CGimmickParameter::Init(const void* data, std::uint64_t size) {
    ParamState& s = State();
    if (s.initialised) {
        DebugPrint("gimmick_param has already been initialized.\n");
    }
    // Set before the image is checked, so an unusable image counts as a first load too. A repeated
    // call logs its line and still goes on.
    s.initialised = true;
    if (data == nullptr) {
        return true;
    }
    // The walk only reads; the block accessors take a writable pointer.
    void* block = const_cast<void*>(data);
    if (!Vyxlib::IsBinBlockValid(block, size)) {
        DebugPrint("CGimmickParameter::Init: file %d is not a sectioned block\n", kParamFile);
        return true;
    }
    void* section = Vyxlib::GetBinBlock(block, 0);
    if (section == nullptr) {
        DebugPrint("CGimmickParameter::Init: file %d has no section 0\n", kParamFile);
        return true;
    }
    const auto* lists = static_cast<const std::uint8_t*>(Vyxlib::GetBinListEntry(section, 0));
    if (lists != nullptr) {
        // The new table may name fewer stages than the last one, and their old lists would
        // otherwise remain.
        for (IdList& list : s.lists) {
            list = {};
        }
        ReadLists(lists, Vyxlib::GetBinListEntrySize(section, 0));
    }
    const auto* records = static_cast<const std::uint8_t*>(Vyxlib::GetBinListEntry(section, 1));
    if (records != nullptr) {
        // With fewer physics records than before, the old pointers at the end of the pool would
        // otherwise survive the reload.
        std::fill(std::begin(s.behaviors), std::end(s.behaviors), nullptr);
        ReadRecords(records, Vyxlib::GetBinListEntrySize(section, 1));
    }
    return true;
}

std::int32_t CGimmickParameter::GetRecordNum() {
    return State().recordCount;
}

const GimmickParamRecord* CGimmickParameter::GetRecord(std::int32_t id) {
    return Record(id);
}

bool CGimmickParameter::HasStageList(std::int32_t stage) {
    return GetListCount(stage) > 0;
}

// A stage outside -1 to 87 counts as an empty list. HasStageList and GetListId rely on this check
// instead of making their own.
std::int32_t CGimmickParameter::GetListCount(std::int32_t stage) {
    return stage < -1 || stage + 1 >= kListCount ? 0 : State().lists[stage + 1].count;
}

std::int32_t CGimmickParameter::GetListId(std::int32_t stage, std::int32_t index) {
    if (index < 0 || index >= GetListCount(stage)) {
        return -1;
    }
    return State().lists[stage + 1].ids[index];
}

// Logs when the id is unknown or of a kind below 4, so ask only for physics objects. The index can
// be 48 or more when the file holds more physics records than the pool.
std::int32_t to_physics_index(std::int32_t id) {
    const GimmickParamRecord* record = Record(id);
    if (record == nullptr || record->kind < 4) {
        DebugPrint("OBJ_ID is over.\nCGimmickParameter.cpp - to_physics_index().\n");
        return -1;
    }
    return State().physicsIndex[id];
}

CPhysicsObjectBehavior* CGimmickParameter::GetBehavior(std::int32_t id) {
    const std::int32_t index = to_physics_index(id);
    return index < 0 || index >= kBehaviorMax ? nullptr : State().behaviors[index];
}

std::uint32_t CGimmickParameter::GetBreakEffect(std::int32_t id) {
    const GimmickParamRecord* record = Record(id);
    return record == nullptr ? 0 : Effect(record->breakEffect);
}

std::uint32_t CGimmickParameter::GetStageEffect(std::int32_t id) {
    const GimmickParamRecord* record = Record(id);
    return record == nullptr ? 0 : Effect(record->stageEffect);
}

const char* CGimmickParameter::GetEffectName(std::int32_t index) {
    return index < 0 || index >= kEffectNames ? "" : kEffectNameTable[index];
}

// Asking is not free of effect: a returned name has already started the cool-down, so fetch it
// only when the cue will be played.
const char* CGimmickParameter::GetBreakSound(std::int32_t id) {
    const GimmickParamRecord* record = Record(id);
    return record == nullptr ? "" : TakeSound(record->breakSound);
}

const char* CGimmickParameter::GetStageSound(std::int32_t id) {
    const GimmickParamRecord* record = Record(id);
    return record == nullptr ? "" : TakeSound(record->stageSound);
}

const char* CGimmickParameter::GetHitSound(std::int32_t id) {
    const GimmickParamRecord* record = Record(id);
    return record == nullptr ? "" : TakeSound(record->hitSound);
}

// The exchange keeps a sound taken by another thread meanwhile from being overwritten with an old
// value. A count may end below 0, as 0.5 - 1 = -0.5, and TakeSound treats that as ready.
void CGimmickParameter::UpdateCoolDowns(float frames) {
    for (std::atomic<float>& coolDown : State().coolDowns) {
        float seen = coolDown.load(std::memory_order_acquire);
        while (seen > 0.0f &&
               !coolDown.compare_exchange_weak(seen, seen - frames, std::memory_order_acq_rel)) {
        }
    }
}

float CGimmickParameter::GetCoolDown(std::int32_t index) {
    return index < 0 || index >= kSoundNames ? 0.0f
                                             : State().coolDowns[index].load(std::memory_order_acquire);
}

void CGimmickParameter::SeedRandom(std::uint32_t seed) {
    State().random.seed(seed);
}

// Both ends can come up, and the arguments may be given in either order; the swap is needed
// because the distribution requires a <= b.
std::int32_t CGimmickParameter::RandomInt(std::int32_t a, std::int32_t b) {
    if (b < a) {
        std::swap(a, b);
    }
    return std::uniform_int_distribution<std::int32_t>(a, b)(State().random);
}

// One draw scaled by 2 to the 32nd: a draw of 2147483648 is 0.5, so between 2 and 6 it gives 4.
// Draws near the top round to 1.0 as a float, so b itself can come back.
float CGimmickParameter::RandomFloat(float a, float b) {
    const double u = static_cast<double>(State().random()) / 4294967296.0;
    return a + (b - a) * static_cast<float>(u);
}
