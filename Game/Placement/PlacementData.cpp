/*
 * Binds the blocks of a loaded placement file to a fixed array of casts and answers queries about
 * their records, kinds and done marks. Load fetches the file's bytes and passes them to Bind,
 * which walks them through a temporary CPlacementFile and hands each block it finds to the
 * matching cast. Later queries go to that cast, and a category or block out of range yields zero
 * or null.
 */
#include "Game/Placement/PlacementData.h"

#include "Engine/File/ResManager.h"
#include "Game/Placement/PlacementFile.h"
#include "platform/os/DebugLog.h"

#include <algorithm>

namespace {

using platform::os::DebugPrint;

// Both bounds matter: category 0 with block 16 would otherwise land on element 16, which is block
// 0 of category 1.
bool ValidBlock(std::int32_t category, std::int32_t block) {
    return category >= 0 && category < CPlacementData::kCategoryCount && block >= 0 &&
           block < CPlacementData::kBlockCount;
}

} // namespace

std::int32_t CPlacementData::Init() {
    for (CDataCast& cast : m_casts) {
        cast.Clear();
    }
    std::fill(std::begin(m_blockCounts), std::end(m_blockCounts), 0);
    m_fileId = -1;
    return 0;
}

void CPlacementData::Load(FileId file) {
    // Returning before Bind leaves the earlier binding in place when the new file is not ready.
    if (file < 0 || !CResManager::IsBuilt(file)) {
        return;
    }
    std::uint64_t size = 0;
    void* data = CResManager::GetData(file, &size);
    Bind(file, data, size);
}

void CPlacementData::Bind(FileId file, void* data, std::uint64_t size) {
    // Nothing of an earlier file may survive: not its kind lists, nor the counts of a category this file
    // leaves out.
    Release();
    CPlacementFile view;
    // A failed open leaves the object empty: Release has already run, and m_fileId stays -1
    // because it is set only at the end.
    if (!view.Open(file, data, size)) {
        return;
    }
    for (std::int32_t c = 0; c < kCategoryCount; ++c) {
        if (!view.HasCategory(c)) {
            continue;
        }
        const std::int32_t count = view.GetBlockCount(c);
        // The stated count is stored uncut: a list that states 20 blocks stores 20 here, while the
        // loop below binds only blocks 0 to 15.
        m_blockCounts[c] = count;
        if (count > kBlockCount) {
            DebugPrint("CPlacementData::Load: file %d, category %d lists %d blocks; 16 are bound\n", file, c,
                       count);
        }
        for (std::int32_t b = 0; b < std::min(count, kBlockCount); ++b) {
            const PlacementBlockSpan block = view.GetBlock(c, b);
            // Category 2, block 3 goes to element 16 * 2 + 3 = 35. An empty entry is skipped
            // without a log line; only a block that SetData refuses is reported.
            if (block.data != nullptr && !m_casts[kBlockCount * c + b].SetData(block.data, block.size)) {
                DebugPrint("CPlacementData::Load: file %d, category %d, block %d left out\n", file, c, b);
            }
        }
    }
    m_fileId = file;
}

void CPlacementData::Release() {
    for (CDataCast& cast : m_casts) {
        cast.Exit();
    }
    std::fill(std::begin(m_blockCounts), std::end(m_blockCounts), 0);
    m_fileId = -1;
}

std::int32_t CPlacementData::GetBlockNum(std::int32_t category) const {
    return category >= 0 && category < kCategoryCount ? m_blockCounts[category] : 0;
}

CDataCast* CPlacementData::GetCast(std::int32_t index) {
    return index >= 0 && index < kCastCount ? &m_casts[index] : nullptr;
}

const CDataCast* CPlacementData::GetCast(std::int32_t category, std::int32_t block) const {
    return ValidBlock(category, block) ? &m_casts[kBlockCount * category + block] : nullptr;
}

std::int32_t CPlacementData::GetRecordNum(std::int32_t category, std::int32_t block) const {
    const CDataCast* cast = GetCast(category, block);
    return cast == nullptr ? 0 : cast->GetRecordNum();
}

std::uint32_t CPlacementData::GetCategoryRecordNum(std::int32_t category) const {
    std::uint32_t sum = 0;
    // Walks all sixteen slots whatever count the file states; a bad category adds 0 each time,
    // since GetRecordNum checks it.
    for (std::int32_t b = 0; b < kBlockCount; ++b) {
        sum += static_cast<std::uint32_t>(GetRecordNum(category, b));
    }
    return sum;
}

std::int32_t CPlacementData::GetKindNum(std::int32_t category, std::int32_t block) const {
    const CDataCast* cast = GetCast(category, block);
    return cast == nullptr ? 0 : cast->GetKindNum();
}

void CPlacementData::CollectKinds(std::int16_t* list, std::int32_t category) const {
    std::fill(list, list + CDataCast::kGroupListSize, static_cast<std::int16_t>(-1));
    for (std::int32_t b = 0; b < kBlockCount; ++b) {
        CollectBlockKinds(list, category, b);
    }
}

// Does not reset `list`, so the caller fills it with -1 first; this lets CollectKinds gather
// sixteen blocks into one list.
void CPlacementData::CollectBlockKinds(std::int16_t* list, std::int32_t category, std::int32_t block) const {
    const CDataCast* cast = GetCast(category, block);
    if (cast != nullptr) {
        cast->CollectGroupIds(list);
    }
}

std::int32_t CPlacementData::CountKinds(std::int32_t category) const {
    std::int16_t list[CDataCast::kGroupListSize];
    CollectKinds(list, category);
    return static_cast<std::int32_t>(
        std::count_if(std::begin(list), std::end(list), [](std::int16_t kind) { return kind >= 0; }));
}

void CPlacementData::SetRecordDone(std::int32_t block, std::int32_t index, std::uint8_t value) {
    if (ValidBlock(0, block)) {
        // In category 0 the element index equals the block number, so no offset is added.
        m_casts[block].SetDone(index, value);
    }
}

void CPlacementData::SetEnemyRecordDone(std::int32_t block, std::int32_t index) {
    if (!ValidBlock(0, block)) {
        return;
    }
    CDataCast& cast = m_casts[block];
    PlacementRecord placed;
    // The order matters: `placed` is uninitialized until GetData has filled it, so its head may be
    // read only after that call succeeds.
    if (cast.IsBound() && index >= 0 && index < cast.GetRecordNum() && cast.GetData(&placed, index) &&
        placed.head.excluded == 0) {
        cast.SetDone(index, 1);
    }
}

std::uint8_t CPlacementData::IsRecordDone(std::int32_t block, std::int32_t index) const {
    const CDataCast* cast = GetCast(0, block);
    return cast == nullptr ? 0 : cast->IsDone(index);
}

std::int32_t CPlacementData::IsBlockAllDone(std::int32_t category, std::int32_t block) const {
    const CDataCast* cast = GetCast(category, block);
    // A block out of range reads as not all done.
    return cast == nullptr ? 0 : cast->IsAllDone();
}

std::int32_t CollectPlacementGroupIds(const void* placement, std::int32_t group, std::int32_t* out,
                                      std::int32_t capacity) {
    if (placement == nullptr || out == nullptr || group < 0 || group >= CPlacementData::kBlockCount) {
        return 0;
    }
    std::int16_t list[CDataCast::kGroupListSize];
    std::fill(std::begin(list), std::end(list), static_cast<std::int16_t>(-1));
    // `placement` must really point to a CPlacementData, as the cast from void cannot check it.
    static_cast<const CPlacementData*>(placement)->CollectBlockKinds(list, 0, group);
    std::int32_t count = 0;
    for (const std::int16_t kind : list) {
        // Packs the non-negative kinds to the front of `out`: a list starting 5, -1, 9 with
        // capacity 2 or more gives 5, 9. Kinds beyond the capacity are dropped, and the result
        // counts only those written.
        if (kind >= 0 && count < capacity) {
            out[count++] = kind;
        }
    }
    return count;
}
