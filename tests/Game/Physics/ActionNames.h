/*
 * Builds an action table in memory from short rows: each row takes the next record of the first or
 * the second array, chosen by its action number, and the map entry of that action gets the
 * record's index. The table holds raw pointers into the arrays of the same object, so the object
 * has to live as long as a reader uses the table.
 */
#pragma once
// An action table in code whose records name only a body (slot 0) and a hair (slot 1) motion: what
// the physics' anim info reads of a character's action data.

#include "Game/Global/AnimInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace phystest {

inline constexpr std::int32_t kMotionRecordBytes = 724;
inline constexpr std::int32_t kSecondRecordBytes = 772;
inline constexpr std::int32_t kFirstSecondAction = 442;
inline constexpr std::int32_t kNameEntryBytes = 64;

struct ActionNames {
    std::int32_t action;
    const char* body;
    const char* hair;
};
class NamedActions {
public:
    explicit NamedActions(const std::vector<ActionNames>& rows)
        : m_first(rows.size() * kMotionRecordBytes), m_second(rows.size() * kSecondRecordBytes) {
        std::fill(std::begin(table.m_motionMap), std::end(table.m_motionMap), -1);
        std::fill(std::begin(table.m_secondMap), std::end(table.m_secondMap), -1);
        for (const ActionNames& row : rows) {
            // Action 441 goes to the first records and 442 to the second, but both maps are
            // indexed by the full action number.
            const bool second = row.action >= kFirstSecondAction;
            std::uint32_t& count = second ? table.m_secondCount : table.m_motionCount;
            std::uint8_t* record = (second ? m_second.data() + count * kSecondRecordBytes
                                           : m_first.data() + count * kMotionRecordBytes);
            // The records start zeroed, so a copy of at most 31 characters leaves a terminating
            // zero.
            std::strncpy(reinterpret_cast<char*>(record), row.body, 31);
            std::strncpy(reinterpret_cast<char*>(record + kNameEntryBytes), row.hair, 31);
            (second ? table.m_secondMap : table.m_motionMap)[row.action] = static_cast<std::int32_t>(count++);
        }
        table.m_motion = m_first.data();
        table.m_second = m_second.data();
    }
    CAnimInfo table;

private:
    std::vector<std::uint8_t> m_first;
    std::vector<std::uint8_t> m_second;
};

} // namespace phystest
