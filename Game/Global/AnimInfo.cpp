/*
 * Turns loaded binary files into structures that mostly point back into the file bytes. One walker
 * per format does both jobs: a first pass without output checks every count against the file's
 * end, and a second pass over the same bytes fills the caller's structure. The size functions run
 * the checking pass alone, so a caller can allocate a block before the create call. The rest keeps
 * three tables in one shared global: the bind functions set it, the getters read it and answer
 * with a neutral value or null while a table is unbound, and the clear function resets it.
 */
#include "Game/Global/AnimInfo.h"

#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>

namespace {

using platform::os::DebugPrint;

constexpr std::uint64_t kPresenceBytes = 4ull * kMotionSlotCount;
constexpr std::uint64_t kTailBytes = 560;

// Reads a file front to back; every step is checked against the end in 64 bits.
class CFileCursor {
public:
    // A null file is given size zero, so the first read fails its bounds check and the pointer is
    // never read through.
    CFileCursor(const void* file, std::uint64_t size, const char* what)
        : m_base(static_cast<const std::uint8_t*>(file)), m_size(file == nullptr ? 0 : size), m_what(what) {}

    // Copies the bytes with memcpy because a word may start at an unaligned address. On failure
    // neither `out` nor the position changes.
    bool U32(std::uint32_t* out) {
        if (!Has(4)) {
            return Fail("word");
        }
        std::memcpy(out, m_base + m_pos, 4);
        m_pos += 4;
        return true;
    }
    // Passes count x element bytes; `start` gets their first byte.
    bool Skip(std::uint64_t count, std::uint64_t element, const std::uint8_t** start = nullptr) {
        // Divides the remaining bytes instead of multiplying the count, so a huge count cannot
        // overflow past the check. With 100 bytes left and 16-byte elements, 6 pass and 7 are
        // refused.
        if (element != 0 && count > (m_size - m_pos) / element) {
            return Fail("array");
        }
        if (start != nullptr) {
            *start = m_base + m_pos;
        }
        m_pos += count * element;
        return true;
    }
    const std::uint8_t* Here() const { return m_base + m_pos; }
    std::uint64_t Offset() const { return m_pos; }

private:
    // Subtracts from the size rather than adding to the position, because a sum could wrap around
    // and look small.
    bool Has(std::uint64_t bytes) const { return m_pos <= m_size && bytes <= m_size - m_pos; }
    bool Fail(const char* field) const {
        DebugPrint("%s: %s at offset %llu passes the end of %llu bytes\n", m_what, field,
                   static_cast<unsigned long long>(m_pos), static_cast<unsigned long long>(m_size));
        return false;
    }

    const std::uint8_t* m_base;
    std::uint64_t m_size;
    std::uint64_t m_pos = 0;
    const char* m_what;
};

// 328 becomes 336, while 0 and exact multiples of 16 stay as they are.
std::uint64_t RoundUp16(std::uint64_t value) {
    return (value + 15) & ~std::uint64_t{15};
}

// Builds a presence map (running index per present slot, -1 otherwise); refuses more present slots
// than `records`.
bool ReadPresence(CFileCursor& cursor, std::uint32_t records, std::int32_t* map, const char* what) {
    // Takes one word per slot, and any nonzero value counts as present. The words 1, 0, 5 give the
    // indices 0, -1, 1.
    const std::uint8_t* words = nullptr;
    if (!cursor.Skip(kMotionSlotCount, 4, &words)) {
        return false;
    }
    std::int32_t next = 0;
    for (int slot = 0; slot < kMotionSlotCount; ++slot) {
        std::uint32_t present = 0;
        std::memcpy(&present, words + 4 * slot, 4);
        if (present == 0) {
            map[slot] = -1;
            continue;
        }
        // Tested before the index is stored, so each index in a finished map is below `records`.
        // Fewer present slots than records is accepted.
        if (static_cast<std::uint32_t>(next) >= records) {
            DebugPrint("%s: more slots present than its %u records\n", what, records);
            return false;
        }
        map[slot] = next++;
    }
    return true;
}

// The whole walk of an animation-info file; with `out` null it only checks.
bool WalkAnimInfo(const void* file, std::uint64_t size, CAnimInfo* out, sAnimVarRecord* records) {
    constexpr const char* kWhat = "CAnimInfo::CreateAnimInfo";
    CFileCursor cursor(file, size, kWhat);
    // Gives the checking pass somewhere to write its counts and maps, so both passes run the same
    // code.
    CAnimInfo scratch;
    CAnimInfo& info = out != nullptr ? *out : scratch;
    if (!cursor.U32(&info.m_head[0]) || !cursor.U32(&info.m_head[1]) || !cursor.U32(&info.m_motionCount) ||
        !cursor.U32(&info.m_secondCount) || !cursor.U32(&info.m_varCount)) {
        return false;
    }
    if (!ReadPresence(cursor, info.m_motionCount, info.m_motionMap, kWhat) ||
        !cursor.Skip(info.m_motionCount, kMotionRecordSize, &info.m_motion) ||
        !ReadPresence(cursor, info.m_secondCount, info.m_secondMap, kWhat) ||
        !cursor.Skip(info.m_secondCount, kSecondRecordSize, &info.m_second)) {
        return false;
    }
    std::fill(std::begin(info.m_varMap), std::end(info.m_varMap), -1);
    info.m_var = out != nullptr ? records : nullptr;
    // With a count of zero the presence map is not in the file either, and the next word is
    // already the trailing one. The -1 fill above then serves as the map.
    if (info.m_varCount > 0) {
        if (!ReadPresence(cursor, info.m_varCount, info.m_varMap, kWhat)) {
            return false;
        }
        for (std::uint32_t k = 0; k < info.m_varCount; ++k) {
            sAnimVarRecord record;
            for (int j = 0; j < kAnimVarArrayCount; ++j) {
                // The `||` order matters: the count has to be read before it can size the skip.
                // The list itself is not copied, so `data` points into the file.
                if (!cursor.U32(&record.array[j].count) ||
                    !cursor.Skip(record.array[j].count, kAnimVarElementSize[j], &record.array[j].data)) {
                    return false;
                }
            }
            if (!cursor.U32(&record.trailing)) {
                return false;
            }
            if (out != nullptr && records != nullptr) {
                records[k] = record;
            }
        }
    }
    const std::uint8_t* tail = nullptr;
    if (!cursor.U32(&info.m_trailing) || !cursor.Skip(1, kTailBytes, &tail)) {
        return false;
    }
    // The tail is copied, unlike the motion and second records, which stay in the file.
    std::memcpy(info.m_tail, tail, kTailBytes);
    return true;
}

// The category and attack counts of an action-table file; with `out` null it only checks.
bool WalkActionTable(const void* file, std::uint64_t size, sActionTable* out, std::uint8_t* block,
                     std::uint64_t* needed) {
    CFileCursor cursor(file, size, "CreateActionTable");
    std::uint32_t unused = 0;
    if (!cursor.U32(&unused)) {
        return false;
    }
    // `bytes` grows in both passes, while `at` moves only when the block is filled. They must
    // advance by the same steps, or the block would not match the size reported for it.
    std::uint64_t bytes = 0;
    std::uint8_t* at = block;
    for (int c = 0; c < kActionCategoryCount; ++c) {
        std::uint32_t count = 0;
        const std::uint8_t* records = nullptr;
        if (!cursor.U32(&count) || !cursor.Skip(count, kCategoryRecordSize, &records)) {
            return false;
        }
        const std::uint64_t categoryBytes = RoundUp16(std::uint64_t{count} * kCategoryRecordSize);
        if (out != nullptr) {
            out->categoryCount[c] = count;
            out->category[c] = at;
            // Category records are copied into the block, while the attack lists further down keep
            // pointing into the file. The file therefore has to outlive the table.
            std::memcpy(at, records, std::uint64_t{count} * kCategoryRecordSize);
            at += categoryBytes;
        }
        bytes += categoryBytes;
    }
    std::uint32_t values[kActionValueCount];
    for (std::uint32_t& value : values) {
        if (!cursor.U32(&value)) {
            return false;
        }
    }
    std::uint32_t attacks = 0;
    if (!cursor.U32(&attacks)) {
        return false;
    }
    // Each attack record holds at least its 13 counts.
    if (attacks > (size - cursor.Offset()) / (4 * kAttackArrayCount)) {
        DebugPrint("CreateActionTable: %u attack records pass the end of %llu bytes\n", attacks,
                   static_cast<unsigned long long>(size));
        return false;
    }
    // Attack records follow the 13 category areas. They hold pointers, so the caller's block must
    // be aligned for them. In the checking pass this pointer is null and stays unused.
    auto* attackData = reinterpret_cast<sAttackData*>(at);
    if (out != nullptr) {
        std::copy(std::begin(values), std::end(values), out->values);
        out->attackCount = attacks;
        out->attacks = attackData;
        std::memset(static_cast<void*>(attackData), 0, std::uint64_t{attacks} * sizeof(sAttackData));
    }
    for (std::uint32_t a = 0; a < attacks; ++a) {
        for (int j = 0; j < kAttackArrayCount; ++j) {
            CountedArray array;
            if (!cursor.U32(&array.count) || !cursor.Skip(array.count, kAttackElementSize[j], &array.data)) {
                return false;
            }
            if (out != nullptr) {
                attackData[a].array[j] = array;
            }
        }
    }
    // Both record sizes, 400 and 208 bytes, are multiples of 16, so the rounding adds nothing
    // unless one of them changes.
    bytes += RoundUp16(std::uint64_t{attacks} * sizeof(sAttackData));
    if (needed != nullptr) {
        *needed = bytes;
    }
    return true;
}

// Holds pointers into the callers' memory and does not own it. Bound data must stay loaded until
// it is rebound or cleared.
struct ResidentTables {
    ResidentTable proportion; // 10546
    ResidentTable role;       // 10547
    ResidentTable music;      // 10548
    std::uint32_t musicGroupSize = 0;
};
ResidentTables g_resident;

// 70 characters with 16 entries of 24 bytes each, starting right after the joint name offsets, the
// last of which ends at byte 68.
constexpr std::uint64_t kProportionEntries = 70ull * 16;
constexpr std::uint64_t kProportionStart = 68;
constexpr std::uint64_t kMusicRecordSize = 48;

} // namespace

std::uint64_t CAnimInfo::CalcRecordSize(const void* file, std::uint64_t size) {
    if (!WalkAnimInfo(file, size, nullptr, nullptr)) {
        return 0;
    }
    // The variable count is the fifth word, at byte 16; the walk above has proved it is there.
    // Three records need 984 bytes, rounded up to 992. A valid file without variable records also
    // gives 0.
    std::uint32_t count = 0;
    std::memcpy(&count, static_cast<const std::uint8_t*>(file) + 16, 4);
    return RoundUp16(std::uint64_t{count} * sizeof(sAnimVarRecord));
}

bool CAnimInfo::CreateAnimInfo(const void* file, std::uint64_t size, CAnimInfo* out,
                               sAnimVarRecord* records) {
    // Checked whole before anything is written, so a refused file leaves `out` as it was.
    if (!WalkAnimInfo(file, size, nullptr, nullptr)) {
        return false;
    }
    return WalkAnimInfo(file, size, out, records);
}

std::uint64_t CalcActionTableSize(const void* file, std::uint64_t size) {
    std::uint64_t needed = 0;
    return WalkActionTable(file, size, nullptr, nullptr, &needed) ? needed : 0;
}

// `block` must hold the bytes CalcActionTableSize reports for the same file, because the filling
// pass has no block size to check against.
bool CreateActionTable(const void* file, std::uint64_t size, sActionTable* out, void* block) {
    if (!WalkActionTable(file, size, nullptr, nullptr, nullptr)) {
        return false;
    }
    return WalkActionTable(file, size, out, static_cast<std::uint8_t*>(block), nullptr);
}

void BindCharaProportionTable(const void* data, std::uint64_t size) {
    // Cleared first, so a refused table leaves nothing bound rather than the previous one.
    g_resident.proportion = {};
    // The least size is 68 + 1120 * 24 = 26948 bytes, which lets GetCharaProportion read an entry
    // without checking the size again.
    if (data == nullptr || size < kProportionStart + kProportionEntries * 24) {
        DebugPrint("BindCharaProportionTable: table 10546 of %llu bytes is short\n",
                   static_cast<unsigned long long>(size));
        return;
    }
    g_resident.proportion = {static_cast<const std::uint8_t*>(data), size};
}

// Only null is handled here; no least size is asked for, so readers must check the size
// themselves.
void BindRoleTable(const void* data, std::uint64_t size) {
    g_resident.role = {static_cast<const std::uint8_t*>(data), data == nullptr ? 0 : size};
}

ResidentTable GetRoleTable() {
    return g_resident.role;
}

void BindRoomMusicTable(const void* data, std::uint64_t size) {
    g_resident.music = {};
    g_resident.musicGroupSize = 0;
    if (data == nullptr || size < 8) {
        DebugPrint("BindRoomMusicTable: table 10548 has no header\n");
        return;
    }
    g_resident.music = {static_cast<const std::uint8_t*>(data), size};
    // The second header word is the number of records per group. The records start at byte 8.
    std::memcpy(&g_resident.musicGroupSize, g_resident.music.data + 4, 4);
}

// The neutral values are written first, so every early return leaves usable output.
void GetCharaProportion(std::int32_t id, std::int32_t n, float offset[4], float scale[4]) {
    offset[0] = offset[1] = offset[2] = offset[3] = 0.0f;
    scale[0] = scale[1] = scale[2] = 1.0f;
    scale[3] = 0.0f;
    if (id < 0 || id > 69 || n < 0 || n > 15 || g_resident.proportion.data == nullptr) {
        return;
    }
    float values[6];
    // Character 2, entry 3 is entry 35 and starts at byte 68 + 35 * 24 = 908. Three offset floats
    // come first, then three scale floats; the fourth components keep their zero.
    std::memcpy(values, g_resident.proportion.data + kProportionStart + (std::uint64_t(id) * 16 + n) * 24,
                sizeof(values));
    std::copy(values, values + 3, offset);
    std::copy(values + 3, values + 6, scale);
}

const char* GetCharaProportionJoint(std::int32_t n) {
    const ResidentTable& table = g_resident.proportion;
    if (table.data == nullptr || n < 1 || n > 15) {
        return nullptr;
    }
    std::uint32_t offset = 0;
    std::memcpy(&offset, table.data + 4 * (n + 1), 4);
    // The name must start past the offset words and end with a zero byte inside the table, so
    // callers can treat it as a C string.
    if (offset < kProportionStart || offset >= table.size ||
        std::memchr(table.data + offset, '\0', static_cast<std::size_t>(table.size - offset)) == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(table.data + offset);
}

const std::uint8_t* GetRoomMusicRecord(std::int32_t g, std::int32_t k) {
    const ResidentTable& table = g_resident.music;
    if (table.data == nullptr || g < 0 || k < 0 ||
        static_cast<std::uint32_t>(k) >= g_resident.musicGroupSize) {
        return nullptr;
    }
    // With 5 records per group, group 2 and record 3 give record 13, at byte 8 + 13 * 48 = 632.
    // Computed in 64 bits so the product cannot wrap.
    const std::uint64_t record = std::uint64_t(g) * g_resident.musicGroupSize + std::uint64_t(k);
    // The subtraction cannot go below zero, since binding refuses a table under 8 bytes. A partial
    // record at the end does not count.
    if (record >= (table.size - 8) / kMusicRecordSize) {
        return nullptr;
    }
    return table.data + 8 + record * kMusicRecordSize;
}

std::uint32_t GetRoomMusicGroupSize() {
    return g_resident.musicGroupSize;
}

// Drops the pointers and sizes but frees no memory.
void ClearResidentAnimTables() {
    g_resident = ResidentTables{};
}
