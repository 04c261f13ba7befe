/*
 * Binds a placement block in place, scans its records once for the distinct kinds they use, and
 * then answers lookups by record index. SetData checks the block's count against its size; the
 * later accessors lean on that check but take the count afresh from the block's head. The block
 * therefore has to stay loaded, with its head unchanged, while it is bound. Done flags are written
 * into the block itself, so they outlive Exit and are still there if the same memory is bound
 * again.
 */
#include "Game/Placement/DataCast.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

using platform::os::DebugPrint;

constexpr std::uint64_t kBlockHeadSize = 16;
constexpr std::uint64_t kCountOffset = 12;

// Copies the bytes instead of casting the pointer, so the field needs no particular alignment.
std::uint32_t ReadU32(const std::uint8_t* bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof(value));
    return value;
}

std::int32_t ReadCount(const std::uint8_t* header) {
    return static_cast<std::int32_t>(ReadU32(header + kCountOffset));
}

struct KindList {
    std::uint16_t kinds[CDataCast::kMaxKinds];
    std::int32_t count = 0;

    // Keeps first-seen order and ignores repeats: kinds 7, 3, 7 give 7, 3. Once kMaxKinds distinct
    // kinds are held, a further one is dropped without a log, though its records can still be read
    // by index.
    void Add(std::uint16_t kind) {
        for (std::int32_t i = 0; i < count; ++i) {
            if (kinds[i] == kind) {
                return;
            }
        }
        if (count < CDataCast::kMaxKinds) {
            kinds[count++] = kind;
        }
    }
};

} // namespace

bool CDataCast::SetData(void* block, std::uint64_t size) {
    if (block == nullptr) {
        return false;
    }
    auto* header = static_cast<std::uint8_t*>(block);
    if (size < kBlockHeadSize) {
        DebugPrint("CDataCast::SetData: a block of %llu bytes has no head; left out\n",
                   static_cast<unsigned long long>(size));
        Exit();
        return false;
    }
    const std::int32_t count = ReadCount(header);
    // Divide, don't multiply: a huge count must not wrap.
    if (count > 0 && static_cast<std::uint64_t>(count) > (size - kBlockHeadSize) / kPlacementRecordSize) {
        DebugPrint("CDataCast::SetData: %d records pass the block's %llu bytes; left out\n", count,
                   static_cast<unsigned long long>(size));
        Exit();
        return false;
    }
    // A rebind must not keep the old list (a leak) nor the old records (stale for an empty block).
    Exit();
    m_pHeader = header;
    m_pBound = header;
    if (count <= 0) {
        return true;
    }
    m_pRecords = header + kBlockHeadSize;

    KindList list;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = m_pRecords + static_cast<std::uint64_t>(i) * kPlacementRecordSize;
        const std::uint32_t kind = ReadU32(record + offsetof(stPlacementHead, kind));
        if (kind != kPlacementGroupKind) {
            list.Add(static_cast<std::uint16_t>(kind));
            continue;
        }
        // A group record contributes its members' kinds, not its own marker. The members are
        // signed bytes two apart; a negative one is an empty slot, while 0 counts as a kind.
        for (std::int32_t m = 0; m < 8; ++m) {
            const auto member = static_cast<std::int8_t>(record[offsetof(stGroupData, Member) + 2 * m]);
            if (member >= 0) {
                list.Add(static_cast<std::uint16_t>(member));
            }
        }
    }
    if (list.count == 0) {
        return true;
    }
    const std::uint64_t bytes = sizeof(std::uint16_t) * static_cast<std::uint64_t>(list.count);
    // The kinds were gathered on the stack first, so this block can be sized to the exact number
    // found. If it fails, the records stay bound and usable.
    m_pKinds = static_cast<std::uint16_t*>(MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, bytes));
    if (m_pKinds == nullptr) {
        DebugPrint("CDataCast::SetData: no GAME_CPU room for %d kinds; the block lists none\n", list.count);
        return true;
    }
    std::memcpy(m_pKinds, list.kinds, bytes);
    m_KindNum = list.count;
    return true;
}

void CDataCast::Exit() {
    // Has to come before Clear, which drops the pointer to the list.
    MemoryCtrl::Free(MemoryRegion::kGameCpu, m_pKinds);
    Clear();
}

void CDataCast::Clear() {
    m_pHeader = nullptr;
    m_pRecords = nullptr;
    m_pKinds = nullptr;
    m_KindNum = 0;
    m_pBound = nullptr;
}

std::int32_t CDataCast::GetRecordNum() const {
    if (m_pBound == nullptr || m_pRecords == nullptr) {
        return 0;
    }
    const std::int32_t count = ReadCount(m_pHeader);
    return count < 0 ? 0 : count;
}

// Bounds check shared by GetData, SetDone and IsDone. An unbound object has a count of 0, so any
// index fails here.
std::uint8_t* CDataCast::Record(std::int32_t index) const {
    if (index < 0 || index >= GetRecordNum()) {
        return nullptr;
    }
    return m_pRecords + static_cast<std::uint64_t>(index) * kPlacementRecordSize;
}

bool CDataCast::GetData(PlacementRecord* out, std::int32_t index) const {
    const std::uint8_t* record = Record(index);
    if (record == nullptr || out == nullptr) {
        return false;
    }
    std::memcpy(out->bytes, record, kPlacementRecordSize);
    return true;
}

void CDataCast::CollectGroupIds(std::int16_t* list) const {
    if (m_pBound == nullptr || m_pKinds == nullptr || list == nullptr) {
        return;
    }
    for (std::int32_t k = 0; k < m_KindNum; ++k) {
        const auto kind = static_cast<std::int16_t>(m_pKinds[k]);
        std::int32_t free = -1;
        bool listed = false;
        // The scan goes on past the first free slot, because the kind may be listed further along.
        // With 5, -1, 9 in the list, kind 9 is found and adds nothing, while kind 4 goes into slot
        // 1.
        for (std::int32_t i = 0; i < kGroupListSize; ++i) {
            if (list[i] == kind) {
                listed = true;
                break;
            }
            if (free < 0 && list[i] < 0) {
                free = i;
            }
        }
        if (!listed && free >= 0) {
            list[free] = kind;
        }
    }
}

// An excluded record takes no done value. IsDone reports 0 for it whatever the byte holds, yet
// IsAllDone passes over it, so it cannot hold the block back.
void CDataCast::SetDone(std::int32_t index, std::uint8_t value) {
    std::uint8_t* record = Record(index);
    if (record == nullptr || ReadU32(record + offsetof(stPlacementHead, excluded)) != 0) {
        return;
    }
    record[kPlacementDoneOffset] = value;
}

std::uint8_t CDataCast::IsDone(std::int32_t index) const {
    const std::uint8_t* record = Record(index);
    if (record == nullptr || ReadU32(record + offsetof(stPlacementHead, excluded)) != 0) {
        return 0;
    }
    return record[kPlacementDoneOffset];
}

std::int32_t CDataCast::IsAllDone() const {
    if (m_pBound == nullptr) {
        return 0;
    }
    const std::int32_t count = GetRecordNum();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* record = m_pRecords + static_cast<std::uint64_t>(i) * kPlacementRecordSize;
        if (ReadU32(record + offsetof(stPlacementHead, excluded)) == 0 && record[kPlacementDoneOffset] == 0) {
            return 0;
        }
    }
    return 1;
}
