/*
 * Binds the game's static data tables to raw resource bytes and answers lookups on them, and holds
 * the rules for character dress: defaults, unlock checks, range checks and dressing-room presets.
 * BindStaticTable checks a table's size and stores pointers into the caller's buffer in the shared
 * g_tables, so that buffer must outlive the binding. The lookups read through those pointers and
 * report failure when a table is not bound. SetupStaticData runs the whole start: it binds the
 * tables first, then calls SetupStaticDefaults, which fills the work areas and unlock bits from
 * them.
 */
#include "Game/Global/GameCom.h"
#include "Game/Global/GameTables.h"

#include "Game/Global/AccessoryMeshTable.h"
#include "Game/Global/AnimInfo.h"

#include "Engine/File/FileNameInfo.h"
#include "Engine/File/ResManager.h"
#include "Source_Dx11/Io/BinBlock.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace {

using platform::os::DebugPrint;

constexpr std::int32_t kCharaTableRecordSize = 56;
constexpr std::int32_t kCatalogueRecordSize = 8;
constexpr std::uint32_t kEnemyKindRecordSize = 8;
constexpr std::uint32_t kTrainingRecordSize = 24;
constexpr std::uint32_t kTripleRecordSize = 12;
constexpr std::uint32_t kPairRecordSize = 28;
// Costume ids come in two groups of kCostumeRecordCount; id / count gives the group and id % count
// the record both groups share.
constexpr std::int32_t kCostumeIdMax = 2 * kCostumeRecordCount - 1;
constexpr std::int32_t kLingerieMax = 239;
constexpr std::int32_t kHairstyleIdMax = 89;
constexpr std::int32_t kJointMax = 17;

// Holds pointers into resource memory and owns none of it. The binders replace entries here, so a
// record pointer handed out earlier still refers to the old buffer.
StaticTables g_tables;

// A u32 count then records of `recordSize` (14060, 14205, 16422).
bool BindCounted(StaticTableRef* table, const std::uint8_t* bytes, std::uint64_t size,
                 std::uint32_t recordSize, const char* name) {
    *table = {};
    // The table was emptied above, so a refusal from here on leaves it unbound rather than still
    // pointing at an earlier buffer.
    if (bytes == nullptr || size < 4) {
        DebugPrint("CGameCom::SetupStaticData: %s has no header\n", name);
        return false;
    }
    const std::uint32_t count = ReadU32(bytes);
    // Dividing the space left, instead of multiplying the count, cannot overflow on a huge count.
    // With 20 bytes and 8-byte records, (20 - 4) / 8 allows at most 2.
    if (count > (size - 4) / recordSize) {
        DebugPrint("CGameCom::SetupStaticData: %s counts %u records of %u bytes in %llu bytes\n", name, count,
                   recordSize, static_cast<unsigned long long>(size));
        return false;
    }
    *table = {bytes, size, count, bytes + 4};
    return true;
}

// A 12-byte header with the record count at 8 (14469, 14571, 14572, 14411, 14573).
void BindSmall(StaticTableRef* table, const std::uint8_t* bytes, std::uint64_t size, std::uint32_t recordSize,
               FileId id) {
    *table = {};
    // This test also keeps size - 12 below from wrapping round, since size is unsigned.
    if (bytes == nullptr || size < 12) {
        DebugPrint("CGameCom::SetupStaticData: table %u has no header\n", id);
        return;
    }
    const std::uint32_t count = ReadU32(bytes + 8);
    if (count > (size - 12) / recordSize) {
        DebugPrint("CGameCom::SetupStaticData: table %u counts %u records of %u bytes in %llu bytes\n", id,
                   count, recordSize, static_cast<unsigned long long>(size));
        return;
    }
    *table = {bytes, size, count, bytes + 12};
}

// Record n of a bound table, null outside it.
const std::uint8_t* SmallRecord(const StaticTableRef& table, std::int64_t n, std::uint32_t recordSize) {
    // The index is 64-bit, so callers can subtract a base from an id, or pass an unsigned count,
    // without wrapping. Negative results are caught here.
    if (table.records == nullptr || n < 0 || n >= table.count) {
        return nullptr;
    }
    return table.records + static_cast<std::size_t>(n) * recordSize;
}

// Maps an inclusive run of catalogue records to two runs of unlock bits; a record's offset from
// first is added to either base.
struct CatalogueRange {
    std::int32_t first, last, listed, obtained; // listed -1: none
};
// Bases 7760/8060 for records 1755..1904: the bit map, the reward map and the new-game run agree on
// them (the table of the static set-up once named 7761/8061).
constexpr CatalogueRange kCatalogueRanges[] = {
    {0, 289, 140, 720},       {290, 409, 5500, 5740},   {410, 529, 5980, 6220},   {530, 679, 1300, 1600},
    {680, 1479, 1900, 3500},  {1580, 1704, 7060, 7310}, {1705, 1754, 7560, 7660}, {1755, 1904, 7760, 8060},
    {1905, 1967, 9440, 9566}, {1968, 2037, 8360, 8500}, {2038, 2087, 9692, 9792}, {2088, 2157, 9892, 10032},
    {2158, 2240, -1, 13540},
};

void ApplyCatalogueBits() {
    for (std::int32_t r = 0; r < g_tables.catalogueCount; ++r) {
        const std::uint8_t* record = g_tables.catalogue + static_cast<std::size_t>(r) * kCatalogueRecordSize;
        for (const CatalogueRange& range : kCatalogueRanges) {
            // Records that fall in no range, such as 1480..1579, pass through the whole loop and
            // set nothing.
            if (r < range.first || r > range.last) {
                continue;
            }
            if (range.listed >= 0 && record[4] != 0) {
                CGameCom::SetUnlock(range.listed + r - range.first, true);
            }
            if (record[5] != 0) {
                CGameCom::SetUnlock(range.obtained + r - range.first, true);
            }
            // The ranges do not overlap, so the first match is the only one.
            break;
        }
    }
}

// Variants are folded to their base costume and the group is dropped by the modulo, so both groups
// of a costume share one bit in the run from 720. The costume must not be negative, as the modulo
// would then give a bit below 720.
bool IsCostumeObtained(std::int32_t costume, std::int32_t c) {
    return CGameCom::IsUnlock(720 + CGameCom::GetCostumeBaseID(costume, c) % kCostumeRecordCount);
}

bool IsLingerieObtained(std::int32_t h) {
    // A negative id means nothing is worn, which needs no unlock.
    if (h < 0) {
        return true;
    }
    // The bits lie in two separate runs: ids 0..119 use 5740..5859, and id 120 starts the second
    // run at 6100 + 120 = 6220.
    return CGameCom::IsUnlock(h < 120 ? 5740 + h : 6100 + h);
}

bool IsHairstyleObtained(std::int32_t id) {
    if (id < 0) {
        return true;
    }
    // Several hairstyle ids share a bit through the slot number: id 50 maps to slot 3 and so tests
    // bit 1603, the same as id 3.
    return CGameCom::IsUnlock(1600 + CGameCom::GetCostumeSlotNo(id));
}

} // namespace

const StaticTables& GetStaticTables() {
    return g_tables;
}

namespace CGameCom {

// Each case drops the old binding before it checks the new data, so a null or short buffer leaves
// that table unbound and the others untouched. Ids without a case are ignored.
void BindStaticTable(FileId id, const void* data, std::uint64_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    switch (id) {
    case 14382:
        g_tables.items = nullptr;
        // The table must hold the full fixed number of records, because GetItemInfo checks the
        // index but not the size again. Records start after a 4-byte header.
        if (bytes != nullptr && size >= 4 + static_cast<std::uint64_t>(kItemRecordCount) * sizeof(ItemInfo)) {
            g_tables.items = bytes + 4;
        } else {
            DebugPrint("CGameCom::SetupStaticData: item table 14382 of %llu bytes is short\n",
                       static_cast<unsigned long long>(size));
        }
        break;
    // Layout: a 16-byte header with the count at 8, then count character records of 56 bytes, then
    // the costume records of 8 bytes. Where the costumes start therefore depends on the count.
    case 14383: {
        g_tables.charas = g_tables.costumes = nullptr;
        g_tables.charaCount = 0;
        if (bytes == nullptr || size < 16) {
            DebugPrint("CGameCom::SetupStaticData: character table 14383 has no header\n");
            break;
        }
        const std::int32_t count = static_cast<std::int32_t>(ReadU32(bytes + 8));
        const std::uint64_t need = 16 + static_cast<std::uint64_t>(kCostumeRecordCount) * 8;
        // The count is tested for sign and upper limit before it is widened for the size sum. The
        // limit matters later too: SetupStaticDefaults uses charaCount to index the work records.
        if (count < 0 || count > kPlayableCount ||
            size < need + static_cast<std::uint64_t>(count) * kCharaTableRecordSize) {
            DebugPrint("CGameCom::SetupStaticData: character table 14383 counts %d records in %llu bytes\n",
                       count, static_cast<unsigned long long>(size));
            break;
        }
        g_tables.charas = bytes + 16;
        g_tables.charaCount = count;
        g_tables.costumes = g_tables.charas + static_cast<std::size_t>(count) * kCharaTableRecordSize;
        break;
    }
    case 14384: {
        g_tables.catalogue = nullptr;
        g_tables.catalogueCount = 0;
        if (bytes == nullptr || size < 8) {
            DebugPrint("CGameCom::SetupStaticData: catalogue 14384 has no header\n");
            break;
        }
        // Here the count sits at 4 and the records start at 8, unlike the tables that go through
        // BindSmall.
        const std::uint32_t count = ReadU32(bytes + 4);
        if (count > (size - 8) / kCatalogueRecordSize) {
            DebugPrint("CGameCom::SetupStaticData: catalogue 14384 counts %u records in %llu bytes\n", count,
                       static_cast<unsigned long long>(size));
            break;
        }
        g_tables.catalogue = bytes + 8;
        g_tables.catalogueCount = static_cast<std::int32_t>(count);
        break;
    }
    case 14060:
        BindCounted(&g_tables.weighted, bytes, size, 8, "weighted table 14060");
        break;
    case 14205:
        BindCounted(&g_tables.points, bytes, size, 8, "point table 14205");
        break;
    case 16422:
        BindCounted(&g_tables.selection, bytes, size, 4, "list 16422");
        break;
    case 14469:
        BindSmall(&g_tables.enemyKinds, bytes, size, kEnemyKindRecordSize, id);
        break;
    case 14571:
        BindSmall(&g_tables.training, bytes, size, kTrainingRecordSize, id);
        break;
    case 14572:
        BindSmall(&g_tables.triples, bytes, size, kTripleRecordSize, id);
        break;
    case 14411:
        BindSmall(&g_tables.stages, bytes, size, 4, id);
        break;
    case 14573:
        BindSmall(&g_tables.pairs, bytes, size, kPairRecordSize, id);
        break;
    case 14408:
        // IsBinBlockValid logs what it refuses.
        g_tables.growth = bytes != nullptr && Vyxlib::IsBinBlockValid(bytes, size) ? bytes : nullptr;
        break;
    default:
        break;
    }
}

// The table starts at id 70, so id 72 reads record 2. Ids below 70 give a negative index and
// return null.
const std::uint8_t* GetEnemyKindRecord(std::int32_t c) {
    return SmallRecord(g_tables.enemyKinds, std::int64_t{c} - 70, kEnemyKindRecordSize);
}

const std::uint8_t* GetTrainingEntry(std::int32_t n) {
    return SmallRecord(g_tables.training, n, kTrainingRecordSize);
}

// Copies the three header words that precede the records; the third is the record count. The null
// test is enough, since BindSmall sets records only when the 12 header bytes exist.
bool GetTrainingHeader(std::int32_t out[3]) {
    if (g_tables.training.records == nullptr) {
        return false;
    }
    for (std::int32_t k = 0; k < 3; ++k) {
        out[k] = static_cast<std::int32_t>(ReadU32(g_tables.training.data + 4 * k));
    }
    return true;
}

const std::uint8_t* GetTripleEntry(std::int32_t n) {
    return SmallRecord(g_tables.triples, n, kTripleRecordSize);
}

// The table stores offsets from resource 3866: a stored 5 gives 3871. A stage outside the table,
// or an unbound table, gives -1.
std::int32_t GetStageResID(std::int32_t stage) {
    const std::uint8_t* record = SmallRecord(g_tables.stages, stage, 4);
    return record == nullptr ? -1 : 3866 + static_cast<std::int32_t>(ReadU32(record));
}

// Linear search on the first two words; the first match wins if a pair occurs twice. The copy is
// the whole 28-byte record, so out[0] and out[1] repeat c and key. On a miss, out is left as it
// was.
bool FindStaticPairEntry(std::int32_t c, std::int32_t key, std::uint32_t out[7]) {
    for (std::uint32_t n = 0; n < g_tables.pairs.count; ++n) {
        const std::uint8_t* record = SmallRecord(g_tables.pairs, n, kPairRecordSize);
        if (static_cast<std::int32_t>(ReadU32(record)) == c &&
            static_cast<std::int32_t>(ReadU32(record + 4)) == key) {
            std::memcpy(out, record, kPairRecordSize);
            return true;
        }
    }
    return false;
}

// Gives the leading word and byte 7; bytes 4 and 5 are the flags ApplyCatalogueBits uses. The
// outputs are written only on success.
bool GetCatalogueRecord(std::int32_t r, std::uint32_t* value, std::uint8_t* flag) {
    if (r < 0 || r >= g_tables.catalogueCount) {
        return false;
    }
    const std::uint8_t* record = g_tables.catalogue + static_cast<std::size_t>(r) * kCatalogueRecordSize;
    *value = ReadU32(record);
    *flag = record[7];
    return true;
}

// Drops the bindings in g_tables alone; ClearStaticTables also clears the animation and accessory
// mesh tables.
void ResetStaticTables() {
    g_tables = {};
}

// Copies the record out, so the caller's struct stays valid after a rebind. It is untouched when
// the function returns false.
bool GetItemInfo(ItemInfo* out, std::int32_t item) {
    const std::int32_t index = ItemIndex(item);
    if (index < 0 || g_tables.items == nullptr) {
        return false;
    }
    std::memcpy(out, g_tables.items + static_cast<std::size_t>(index) * sizeof(ItemInfo), sizeof(ItemInfo));
    return true;
}

std::int32_t GetItemObtainedBit(std::int32_t item) {
    if (item < 0 || item > kItemIdMax) {
        return -1;
    }
    // Below 4000, ids that differ by a multiple of 800 share a bit: items 5 and 805 both give
    // 3505. From 4000 the period is 100, so 4123 gives 5323.
    return item < 4000 ? 3500 + item % 800 : 5300 + (item - 4000) % 100;
}

bool IsItemObtained(std::int32_t item) {
    return IsUnlock(GetItemObtainedBit(item));
}

namespace {

// The 16-bit attribute at +at of a costume's record (by costume index), 0 without the table.
std::uint16_t CostumeAttribute(std::int32_t costume, std::int32_t at) {
    // Rejecting negative ids matters because a negative remainder, converted to an unsigned
    // offset, would point far outside the table.
    if (g_tables.costumes == nullptr || costume < 0) {
        return 0;
    }
    const std::uint8_t* record = g_tables.costumes + 8 * static_cast<std::size_t>(costume % kCostumeRecordCount);
    return static_cast<std::uint16_t>(ReadI16(record + at));
}

// Indexed by the flat joint number. The order must match kAttachGroupFirst, which cuts this list
// into consecutive groups.
constexpr const char* kAttachJointNames[kAttachJointCount] = {
    "head",       "neck",    "bust_R00", "bust_L00", "thorax", "hips",    "shoulder_R", "elbow_R", "hand_R",
    "shoulder_L", "elbow_L", "hand_L",   "groin_R",  "knee_R", "ankle_R", "groin_L",    "knee_L",  "ankle_L",
};
// The first joint of each group; the next group's first ends it.
constexpr std::int32_t kAttachGroupFirst[kAttachJointGroupCount + 1] = {0, 1, 6, 9, 12, 15, kAttachJointCount};

} // namespace

bool HasCostumeParam(std::int32_t costume) {
    return CostumeAttribute(costume, 4) != 0;
}

bool HasCostumeParamB(std::int32_t costume) {
    return CostumeAttribute(costume, 6) != 0;
}

const char* GetAttachJointName(std::int32_t joint) {
    return joint >= 0 && joint < kAttachJointCount ? kAttachJointNames[joint] : nullptr;
}

// Turns a flat joint number into a group and a position in it. Joint 10 passes the starts 1, 6 and
// 9 but not 12, so it is group 3, index 1, which is elbow_L.
bool SplitAttachJoint(std::int32_t joint, std::int32_t* group, std::int32_t* index) {
    if (joint < 0 || joint >= kAttachJointCount) {
        return false;
    }
    std::int32_t g = 0;
    // The loop needs no bound of its own: the last entry is kAttachJointCount, and joint was
    // checked to be below it.
    while (joint >= kAttachGroupFirst[g + 1]) {
        ++g;
    }
    *group = g;
    *index = joint - kAttachGroupFirst[g];
    return true;
}

// Inverse of SplitAttachJoint: group 3, index 1 gives 9 + 1 = 10. The index is checked against
// that group's own length, so group 0, with a single joint, accepts index 0 only.
std::int32_t JoinAttachJoint(std::int32_t group, std::int32_t index) {
    if (group < 0 || group >= kAttachJointGroupCount || index < 0 ||
        index >= kAttachGroupFirst[group + 1] - kAttachGroupFirst[group]) {
        return -1;
    }
    return kAttachGroupFirst[group] + index;
}

bool GetDressLightPreset(std::int32_t k, float out[10]) {
    if (k < 0 || k >= kDressPresetCount) {
        return false;
    }
    std::copy_n(GetGameWork().dressRoom.light[k], 10, out);
    return true;
}

bool SetDressLightPreset(std::int32_t k, const float values[10]) {
    if (k < 0 || k >= kDressPresetCount) {
        return false;
    }
    std::copy_n(values, 10, GetGameWork().dressRoom.light[k]);
    return true;
}

// Camera values travel as raw 32-bit words because some hold integers and others the bits of a
// float, as ResetDressRoomSettings shows. Convert with bit_cast, not a numeric cast.
bool GetDressCameraPreset(std::int32_t k, std::uint32_t out[8]) {
    if (k < 0 || k >= kDressPresetCount) {
        return false;
    }
    std::copy_n(GetGameWork().dressRoom.cameraPreset[k], 8, out);
    return true;
}

bool SetDressCameraPreset(std::int32_t k, const std::uint32_t values[8]) {
    if (k < 0 || k >= kDressPresetCount) {
        return false;
    }
    std::copy_n(values, 8, GetGameWork().dressRoom.cameraPreset[k]);
    return true;
}

void GetDressCamera(std::uint32_t out[8]) {
    std::copy_n(GetGameWork().dressRoom.camera, 8, out);
}

void SetDressCamera(const std::uint32_t values[8]) {
    std::copy_n(values, 8, GetGameWork().dressRoom.camera);
}

std::int32_t GetDressPreset() {
    return GetGameWork().dressRoom.currentPreset;
}

// A refused index leaves the current preset as it was.
bool SetDressPreset(std::int32_t k) {
    if (k < 0 || k >= kDressPresetCount) {
        return false;
    }
    GetGameWork().dressRoom.currentPreset = k;
    return true;
}

bool GetDressPresetSwitch(std::int32_t k) {
    // The range test comes first, so a bad index reads as off instead of indexing the array.
    return k >= 0 && k < kDressPresetCount && GetGameWork().dressRoom.presetSwitch[k] != 0;
}

bool SetDressPresetSwitch(std::int32_t k, bool on) {
    if (k < 0 || k >= kDressPresetCount) {
        return false;
    }
    GetGameWork().dressRoom.presetSwitch[k] = on ? 1 : 0;
    return true;
}

// Kinds count from 1, hence the kind - 1 below. Kinds 3 and 4 mirror 1 and 2 in x, and other
// values give a zero vector, which callers must not normalise.
void GetDressLightDirection(std::int32_t kind, float out[3]) {
    static constexpr float kDirections[4][3] = {
        {-0.35f, 0.0f, -0.2f}, {-0.7f, 0.0f, -0.1f}, {0.35f, 0.0f, -0.2f}, {0.7f, 0.0f, -0.1f}};
    if (kind < 1 || kind > 4) {
        std::fill_n(out, 3, 0.0f);
        return;
    }
    std::copy_n(kDirections[kind - 1], 3, out);
}

// -1 marks an empty costume, lingerie or hairstyle, while hair colour and skin use 0 because they
// have no empty value: ClampDressRanges refuses negatives there.
void EmptyDress(CharaDressData* out) {
    *out = CharaDressData{{-1, -1}, {-1, -1}, {-1, -1, -1}, {0, 0, 0}, 0, {}};
    for (AccessorySlot& slot : out->slot) {
        slot = EmptySlot();
    }
}

// The dress is emptied first, so an unknown character still yields a usable fallback along with
// false. Hair colours and skin are not in the record and stay 0.
bool GetDefaultDress(CharaDressData* out, std::int32_t c) {
    EmptyDress(out);
    if (c < 0 || c >= g_tables.charaCount) {
        return false;
    }
    const std::uint8_t* record = g_tables.charas + static_cast<std::size_t>(c) * kCharaTableRecordSize;
    out->costume[0] = ReadI16(record + 0);
    out->costume[1] = ReadI16(record + 2);
    out->lingerie[0] = ReadI16(record + 4);
    out->lingerie[1] = ReadI16(record + 6);
    for (std::int32_t k = 0; k < 3; ++k) {
        out->hairstyle[k] = ReadI16(record + 48 + 2 * k);
    }
    for (std::int32_t s = 0; s < kAccessorySlotCount; ++s) {
        AccessorySlot& slot = out->slot[s];
        // Items are 16-bit values from offset 8 and their attach values run in parallel from 28.
        slot.item = ReadI16(record + 8 + 2 * s);
        slot.attach = ReadI16(record + 28 + 2 * s);
        ItemInfo info{};
        // The joint comes from the item table, so that table must be bound before defaults are
        // built; otherwise the joint is 0.
        slot.joint = GetItemInfo(&info, slot.item) ? static_cast<std::int16_t>(info.joint) : 0;
    }
    return true;
}

// Maps a costume variant to the costume whose unlock bit it shares, keeping the group. Index 14
// becomes 13. An id of -1 passes through unchanged.
std::int32_t GetCostumeBaseID(std::int32_t id, std::int32_t c) {
    const std::int32_t group = id / kCostumeRecordCount;
    std::int32_t index = id % kCostumeRecordCount;
    switch (index) {
    case 14:
    case 16:
    case 22:
    case 47:
    case 50:
    case 53:
    case 55:
    case 57:
    case 59:
    case 62:
    case 64:
    case 66:
    case 68:
    case 72:
    case 76:
        index -= 1;
        break;
    case 18:
    case 19:
        // These variants keep their own id for a few characters: 19 with c = 23 stays 19, but with
        // c = 5 it becomes 17. Index 20 does so for 24 alone.
        if (c < 22 || c > 24) {
            index = 17;
        }
        break;
    case 20:
        if (c != 24) {
            index = 17;
        }
        break;
    default:
        break;
    }
    return group * kCostumeRecordCount + index;
}

std::int32_t GetCostumeSlotNo(std::int32_t id) {
    if (id >= 47 && id <= 79) {
        return id - 47;
    }
    switch (id) {
    case 87:
        return 85;
    case 88:
        return 86;
    case 89:
        return 84;
    default:
        return id;
    }
}

void SetStaticObtainedItems() {
    for (std::int32_t index = 0; index < 800; ++index) {
        ItemInfo info{};
        // An item that has a link and a zero attrA starts out obtained. Without the item table the
        // lookup fails and no bit is set.
        if (GetItemInfo(&info, index) && info.link != -1 && info.attrA == 0) {
            SetUnlock(3500 + index, true);
        }
    }
}

// Replaces worn parts whose unlock bit is off. It assumes ids are in range, which is what
// ClampDressRanges enforces, and takes the fallback's values without testing their bits.
bool ValidateDress(CharaDressData* dress, const CharaDressData& fallback) {
    const CharaDressData before = *dress;
    // Without the dress's character the shared variants 18..20 test the bit of 17.
    for (std::int32_t k = 0; k < 2; ++k) {
        // The sign test must come first, because IsCostumeObtained has no case for an empty slot,
        // unlike the lingerie and hairstyle tests.
        if (dress->costume[k] >= 0 && !IsCostumeObtained(dress->costume[k], -1)) {
            dress->costume[k] = fallback.costume[k];
        }
        if (!IsLingerieObtained(dress->lingerie[k])) {
            dress->lingerie[k] = fallback.lingerie[k];
        }
    }
    for (std::int32_t k = 0; k < 3; ++k) {
        if (!IsHairstyleObtained(dress->hairstyle[k])) {
            dress->hairstyle[k] = fallback.hairstyle[k];
            // The colour belongs to the hairstyle at the same index, so both are replaced
            // together.
            dress->hairColour[k] = fallback.hairColour[k];
        }
    }
    for (std::int32_t s = 0; s < kAccessorySlotCount; ++s) {
        if (dress->slot[s].item != -1 && !IsItemObtained(dress->slot[s].item)) {
            dress->slot[s] = fallback.slot[s];
        }
    }
    // Compares with the copy taken at entry, so swapping a locked part for an identical fallback
    // does not count as a change.
    return std::memcmp(&before, dress, sizeof(before)) != 0;
}

void ValidateAllDresses() {
    GameWork& game = GetGameWork();
    for (std::int32_t c = 0; c < kPlayableCount; ++c) {
        CharaDressData fallback;
        // The return value can be ignored: past the bound records the fallback is the empty dress,
        // and locked parts are then taken off.
        GetDefaultDress(&fallback, c);
        ValidateDress(&game.chara[c].dress, fallback);
    }
}

// Checks numeric ranges only, not unlock bits. Unlike ValidateDress, it returns true for a refused
// value even if the fallback holds the same one.
bool ClampDressRanges(CharaDressData* dress, const CharaDressData& fallback, const char* what) {
    bool changed = false;
    // Must be called before the field is overwritten, so that the log shows the refused value.
    const auto refuse = [&](const char* field, std::int32_t value) {
        DebugPrint("CGameCom::FixupAfterLoad: %s %s %d out of range\n", what, field, value);
        changed = true;
    };
    for (std::int32_t k = 0; k < 2; ++k) {
        if (dress->costume[k] < -1 || dress->costume[k] > kCostumeIdMax) {
            refuse("costume", dress->costume[k]);
            dress->costume[k] = fallback.costume[k];
        }
        if (dress->lingerie[k] < -1 || dress->lingerie[k] > kLingerieMax) {
            refuse("lingerie", dress->lingerie[k]);
            dress->lingerie[k] = fallback.lingerie[k];
        }
    }
    for (std::int32_t k = 0; k < 3; ++k) {
        if (dress->hairstyle[k] < -1 || dress->hairstyle[k] > kHairstyleIdMax) {
            refuse("hairstyle", dress->hairstyle[k]);
            dress->hairstyle[k] = fallback.hairstyle[k];
        }
        if (dress->hairColour[k] < 0 || dress->hairColour[k] > 4) {
            refuse("hair colour", dress->hairColour[k]);
            dress->hairColour[k] = fallback.hairColour[k];
        }
    }
    if (dress->skin < 0 || dress->skin > 4) {
        refuse("skin", dress->skin);
        dress->skin = fallback.skin;
    }
    for (std::int32_t s = 0; s < kAccessorySlotCount; ++s) {
        const AccessorySlot& slot = dress->slot[s];
        // One bad field replaces the whole slot, since item, attach and joint belong together. The
        // log names only the item, which may itself be in range.
        if (slot.item < -1 || slot.item > kItemIdMax || slot.attach < 0 || slot.attach > 2 ||
            slot.joint < -1 || slot.joint > kJointMax) {
            refuse("accessory slot item", slot.item);
            dress->slot[s] = fallback.slot[s];
        }
    }
    return changed;
}

void ClearStaticTables() {
    g_tables = StaticTables{};
    ClearResidentAnimTables();
    BindAccessoryMeshTable(nullptr, 0);
}

// Binding comes before SetupStaticDefaults because the defaults read the character, item and
// catalogue tables; in the other order they would find nothing to copy.
void SetupStaticData() {
    for (const FileId id : kStaticTableIds) {
        std::uint64_t size = 0;
        const void* data = CResManager::GetData(id, &size);
        BindStaticTable(id, data, size);
    }
    std::uint64_t size = 0;
    const void* data = CResManager::GetData(10546, &size);
    BindCharaProportionTable(data, size);
    data = CResManager::GetData(10547, &size);
    BindRoleTable(data, size);
    data = CResManager::GetData(10548, &size);
    BindRoomMusicTable(data, size);
    data = CResManager::GetData(kAccessoryMeshFile, &size);
    BindAccessoryMeshTable(data, size);
    SetupStaticDefaults();
    float offset[4];
    float scale[4];
    GetCharaProportion(0, 0, offset, scale);
    DebugPrint("CGameCom::SetupStaticData: growth %s, proportions %s, room music groups of %u\n",
               g_tables.growth != nullptr ? "bound" : "missing",
               GetCharaProportionJoint(1) != nullptr ? "bound" : "missing", GetRoomMusicGroupSize());
}

namespace {

// The struct is cleared first and then the camera words are filled in, so lights, switches and the
// current preset start from their initial values.
void ResetDressRoomSettings(DressRoomSettings& room) {
    room = DressRoomSettings{};
    const std::uint32_t camera[8] = {1024,
                                     100,
                                     std::bit_cast<std::uint32_t>(34.11f),
                                     std::bit_cast<std::uint32_t>(0.13f),
                                     std::bit_cast<std::uint32_t>(-25.76f),
                                     0,
                                     0,
                                     0};
    std::copy(std::begin(camera), std::end(camera), room.camera);
    for (std::uint32_t* preset : room.cameraPreset) {
        const std::uint32_t values[8] = {
            0, std::bit_cast<std::uint32_t>(1.3f), std::bit_cast<std::uint32_t>(1.4f), 0, 0, 0, 45, 0};
        std::copy(std::begin(values), std::end(values), preset);
    }
}

} // namespace

void SetupStaticDefaults() {
    GameWork& game = GetGameWork();
    PlayWork& play = GetPlayWork();
    play.gameMode = -1;
    play.selected16422 = -1;
    // Play records get a fully empty dress here, while the saved records below have only some of
    // their fields reset.
    for (PlayCharaRecord& record : play.chara) {
        EmptyDress(&record.dress);
    }

    for (std::int32_t r = 0; r < kCharaRecordCount; ++r) {
        for (AccessorySlot& slot : game.chara[r].dress.slot) {
            slot = EmptySlot();
        }
        // Records beyond the playable ones have no row in the character table, so their lingerie
        // is set to none by hand.
        if (r >= kPlayableCount) {
            game.chara[r].dress.lingerie[0] = game.chara[r].dress.lingerie[1] = -1;
        }
    }
    game.chara[97].dress.costume[0] = 239;
    // Copies the table's outfit field by field rather than the whole dress, so skin keeps its
    // value. Characters past charaCount keep the costume and hairstyle they had.
    for (std::int32_t c = 0; c < g_tables.charaCount; ++c) {
        CharaDressData fallback;
        GetDefaultDress(&fallback, c);
        CharaDressData& dress = game.chara[c].dress;
        std::copy(fallback.costume, fallback.costume + 2, dress.costume);
        std::copy(fallback.lingerie, fallback.lingerie + 2, dress.lingerie);
        std::fill(std::begin(dress.hairColour), std::end(dress.hairColour), 0);
        std::copy(fallback.hairstyle, fallback.hairstyle + 3, dress.hairstyle);
        std::copy(std::begin(fallback.slot), std::end(fallback.slot), dress.slot);
    }

    // These steps only add unlock bits, so running the defaults again does not lock what is
    // already obtained.
    ApplyCatalogueBits();
    for (const std::int32_t bit : {10612, 10613, 10653, 10654}) {
        SetUnlock(bit, true);
    }
    SetStaticObtainedItems();
    for (std::int32_t k = 0; k < kMysetCount; ++k) {
        ResetMyset(k);
    }
    for (RoomRecord& room : game.room) {
        room = RoomRecord{};
    }
    ResetDressRoomSettings(game.dressRoom);
    // Both work areas are stamped with the same data version.
    game.version = CFileNameInfo::GetDataVersion();
    GetSystemWork().version = CFileNameInfo::GetDataVersion();
    DebugPrint("CGameCom::SetupStaticData: items %s, characters %d, catalogue %d, weighted %u, points %u\n",
               g_tables.items != nullptr ? "bound" : "missing", g_tables.charaCount, g_tables.catalogueCount,
               g_tables.weighted.count, g_tables.points.count);
}

} // namespace CGameCom
