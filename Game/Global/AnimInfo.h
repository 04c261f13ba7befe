#pragma once
// A fighting character's animation information and action table, built in place over the loaded files
// (the built data points into them, so the files stay loaded while it is used); and the resident
// character proportion and room music tables.

#include <cstddef>
#include <cstdint>

inline constexpr int kMotionSlotCount = 603;
inline constexpr int kAnimVarArrayCount = 20;
inline constexpr int kActionCategoryCount = 13;
inline constexpr int kAttackArrayCount = 13;
inline constexpr int kActionValueCount = 14;
inline constexpr std::uint32_t kMotionRecordSize = 724;
inline constexpr std::uint32_t kSecondRecordSize = 772;
inline constexpr std::uint32_t kCategoryRecordSize = 400;
// The element sizes of a variable record's lists and of an attack record's lists.
inline constexpr std::uint32_t kAnimVarElementSize[kAnimVarArrayCount] = {
    16, 16, 128, 172, 52, 48, 20, 16, 16, 20, 16, 36, 48, 16, 28, 48, 88, 16, 12, 24};
inline constexpr std::uint32_t kAttackElementSize[kAttackArrayCount] = {40, 36, 88, 56, 148, 148, 228,
                                                                        32, 36, 64, 8,  24,  28};

struct CountedArray {
    std::uint32_t count = 0;
    const std::uint8_t* data = nullptr;
};

// One variable record of the animation information, resolved.
struct sAnimVarRecord {
    CountedArray array[kAnimVarArrayCount];
    std::uint32_t trailing = 0;
};
static_assert(sizeof(sAnimVarRecord) == 328);

class CAnimInfo {
public:
    std::uint32_t m_head[2]{};
    std::uint32_t m_motionCount = 0;
    std::uint32_t m_secondCount = 0;
    std::uint32_t m_varCount = 0;
    std::int32_t m_motionMap[kMotionSlotCount]{};
    const std::uint8_t* m_motion = nullptr;
    std::int32_t m_secondMap[kMotionSlotCount]{};
    const std::uint8_t* m_second = nullptr;
    std::int32_t m_varMap[kMotionSlotCount]{};
    sAnimVarRecord* m_var = nullptr; // the binder's block
    std::uint32_t m_trailing = 0;
    std::uint8_t m_tail[560]{};

    // The bytes of the run-time record array (variable count x 328, rounded up to 16); 0 for a file
    // that would be refused.
    static std::uint64_t CalcRecordSize(const void* file, std::uint64_t size);
    // Refuses (with a log line) a file whose counts pass its end or that marks more slots present than it
    // has records; `records` holds CalcRecordSize bytes.
    [[nodiscard]] static bool CreateAnimInfo(const void* file, std::uint64_t size, CAnimInfo* out,
                                             sAnimVarRecord* records);
};

struct sAttackData {
    CountedArray array[kAttackArrayCount];
};
static_assert(sizeof(sAttackData) == 208);

struct sActionTable {
    std::uint32_t attackCount = 0;
    sAttackData* attacks = nullptr;
    const std::uint8_t* category[kActionCategoryCount]{};
    std::uint32_t categoryCount[kActionCategoryCount]{};
    std::uint32_t values[kActionValueCount]{};
};

// The bytes of the action table's data block; 0 for a file that would be refused.
std::uint64_t CalcActionTableSize(const void* file, std::uint64_t size);
[[nodiscard]] bool CreateActionTable(const void* file, std::uint64_t size, sActionTable* out, void* block);

// Resident tables of files 10546 (character proportions), 10547 (published for the roles) and 10548
// (room music); each stays unbound when its file is missing or too short.
void BindCharaProportionTable(const void* data, std::uint64_t size);
// Forgets the proportion, role and room-music tables: their files go with the program's exit.
void ClearResidentAnimTables();
void BindRoomMusicTable(const void* data, std::uint64_t size);
void BindRoleTable(const void* data, std::uint64_t size);
struct ResidentTable {
    const std::uint8_t* data = nullptr;
    std::uint64_t size = 0;
};
ResidentTable GetRoleTable();
// Offset and scale of entry n (0..15) of character id as (x, y, z, 0); ids above 69 (and an unbound
// table) give a zero offset and a unit scale.
void GetCharaProportion(std::int32_t id, std::int32_t n, float offset[4], float scale[4]);
// The name of joint entry n (1..15), null without one.
const char* GetCharaProportionJoint(std::int32_t n);
// Record k of room music group g (48 bytes), null outside the table.
const std::uint8_t* GetRoomMusicRecord(std::int32_t g, std::int32_t k);
std::uint32_t GetRoomMusicGroupSize();
