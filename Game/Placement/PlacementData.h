#pragma once
// The mission's placement data: up to sixteen blocks in each of five categories (0 enemies and groups,
// 1 field objects, 2 items, 3 area events, 4 unused), bound in place in the loaded placement file.
// Block b of category c is element 16c + b. The action scene owns it. Update worker only.

#include "Engine/File/FileNameInfo.h"
#include "Game/Placement/DataCast.h"

#include <cstdint>

class CPlacementData {
public:
    static constexpr std::int32_t kCategoryCount = 5;
    static constexpr std::int32_t kBlockCount = 16;
    static constexpr std::int32_t kCastCount = kCategoryCount * kBlockCount;

    CPlacementData() = default;
    ~CPlacementData() { Release(); }
    CPlacementData(const CPlacementData&) = delete;
    CPlacementData& operator=(const CPlacementData&) = delete;

    // Forgets every block, count and the FileId without freeing; 0.
    std::int32_t Init();
    // Binds the built file `file`; nothing when `file` < 0 or the file is not built. What was bound
    // before is freed first. A damaged list or block is logged and left out; the rest binds.
    void Load(FileId file);
    // Binds a file image directly (`Load` with the file's data): for tools and tests.
    void Bind(FileId file, void* data, std::uint64_t size);
    // Frees every kind list and clears every block, count and the FileId.
    void Release();

    FileId GetFileId() const { return m_fileId; }
    // The count the file states for the category (may pass 16; only 16 blocks exist).
    std::int32_t GetBlockNum(std::int32_t category) const;
    // Element `index` = 16 * category + block; null outside 0..79.
    CDataCast* GetCast(std::int32_t index);
    const CDataCast* GetCast(std::int32_t category, std::int32_t block) const;

    std::int32_t GetRecordNum(std::int32_t category, std::int32_t block) const;
    std::uint32_t GetCategoryRecordNum(std::int32_t category) const;
    std::int32_t GetKindNum(std::int32_t category, std::int32_t block) const;
    // Sets the 32 entries to -1, then merges the kinds of all the category's blocks.
    void CollectKinds(std::int16_t* list, std::int32_t category) const;
    void CollectBlockKinds(std::int16_t* list, std::int32_t category, std::int32_t block) const;
    // Distinct non-negative kinds over the category, counting at most 32.
    std::int32_t CountKinds(std::int32_t category) const;

    // On block `block` of category 0 (enemies).
    void SetRecordDone(std::int32_t block, std::int32_t index, std::uint8_t value);
    std::uint8_t IsRecordDone(std::int32_t block, std::int32_t index) const;
    // Marks the enemy record done unless it is excluded; nothing for a record past the block.
    void SetEnemyRecordDone(std::int32_t block, std::int32_t index);
    std::int32_t IsBlockAllDone(std::int32_t category, std::int32_t block) const;

private:
    CDataCast m_casts[kCastCount];
    std::int32_t m_blockCounts[kCategoryCount] = {};
    FileId m_fileId = -1;
};

// The character kinds of enemy block `group` of `placement` (a CPlacementData), at most `capacity`: the
// character sets' roster service. 0 without data or outside 0..15.
std::int32_t CollectPlacementGroupIds(const void* placement, std::int32_t group, std::int32_t* out,
                                      std::int32_t capacity);
