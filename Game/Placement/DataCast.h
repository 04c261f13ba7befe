#pragma once
// One placement block bound in place in its loaded file (records are not copied), with the distinct kind
// numbers its records use. Consumers copy records out and keep run-time done bytes in the records.
// Update worker only.

#include "Game/Placement/PlacementRecord.h"

#include <cstdint>

class CDataCast {
public:
    static constexpr std::int32_t kMaxKinds = 64;
    static constexpr std::int32_t kGroupListSize = 32;

    CDataCast() = default;
    ~CDataCast() { Exit(); }
    CDataCast(const CDataCast&) = delete;
    CDataCast& operator=(const CDataCast&) = delete;

    // Borrows `block` (`size` bytes: a 16-byte head and the records) until Exit or the next bind, and
    // builds the kind list. A null block leaves the object as it is; a record count that passes `size`
    // logs and leaves the object unbound. The previous kind list is freed first.
    bool SetData(void* block, std::uint64_t size);
    // Frees the kind list and clears every field.
    void Exit();
    // Forgets the block without freeing (the owner clears without touching the heap).
    void Clear();

    bool IsBound() const { return m_pBound != nullptr; }
    std::int32_t GetRecordNum() const;
    std::int32_t GetKindNum() const { return m_pBound == nullptr ? 0 : m_KindNum; }
    // Null when unbound or when the block uses no kind.
    const std::uint16_t* GetKinds() const { return m_pBound == nullptr ? nullptr : m_pKinds; }

    // Copies record `index`; false (and `out` untouched) outside 0..count-1.
    bool GetData(PlacementRecord* out, std::int32_t index) const;
    // Merges the kinds into a list of 32 entries (negative = free): each kind not yet listed takes the
    // first negative entry; a full list takes nothing.
    void CollectGroupIds(std::int16_t* list) const;
    void SetDone(std::int32_t index, std::uint8_t value);
    std::uint8_t IsDone(std::int32_t index) const;
    // 0 when unbound; 1 when every record is excluded or done (or there are none).
    std::int32_t IsAllDone() const;

private:
    std::uint8_t* Record(std::int32_t index) const;

    std::uint8_t* m_pHeader = nullptr;
    std::uint8_t* m_pRecords = nullptr;
    std::uint16_t* m_pKinds = nullptr; // engine heap
    std::int32_t m_KindNum = 0;
    std::uint8_t* m_pBound = nullptr;
};
