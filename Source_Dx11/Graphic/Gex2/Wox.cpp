/*
 * Unpacks a packed table into fixed arrays inside the object and answers lookups from those
 * copies, so the caller's buffer is not needed afterwards. SetData checks each count and the bytes
 * behind it before reading further, and writes members only once every check has passed. The
 * lookups stop at the stored counts, so entries left over from a longer earlier table are never
 * reported.
 */
#include "Source_Dx11/Graphic/Gex2/Wox.h"

#include "Source_Dx11/System/ByteRead.h"
#include "platform/os/DebugLog.h"

#include <cstring>

bool CWox::SetData(const void* data, std::uint64_t size) {
    if (data == nullptr) {
        platform::os::DebugPrint("CWox::SetData pData is NULL \n");
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (size < 4) {
        platform::os::DebugPrint("CWox::SetData: %llu bytes hold no id count\n",
                                 static_cast<unsigned long long>(size));
        return false;
    }
    const std::int32_t ids = Vyxlib::ReadAs<std::int32_t>(bytes, 0);
    if (ids < 0 || ids > kMaxIds) {
        platform::os::DebugPrint("CWox::SetData out of range \n");
        return false;
    }
    const std::uint64_t slotsAt = 4 + 4 * static_cast<std::uint64_t>(ids);
    // The extra 4 bytes are the slot count itself: with 3 ids it sits at 4 + 12 = 16, so at least
    // 20 bytes are needed.
    if (size < slotsAt + 4) {
        platform::os::DebugPrint("CWox::SetData: %llu bytes end inside the %d ids\n",
                                 static_cast<unsigned long long>(size), ids);
        return false;
    }
    const std::int32_t slots = Vyxlib::ReadAs<std::int32_t>(bytes, slotsAt);
    if (slots < 0 || slots > kMaxSlots) {
        platform::os::DebugPrint("CWox::SetData out of range \n");
        return false;
    }
    // With 3 ids and 5 slots the values start at 16 + 4 + 5 = 25 and the data must reach 25 + 20 =
    // 45 bytes.
    const std::uint64_t valuesAt = slotsAt + 4 + static_cast<std::uint64_t>(slots);
    if (size < valuesAt + 4 * static_cast<std::uint64_t>(slots)) {
        platform::os::DebugPrint("CWox::SetData: %llu bytes end inside the %d slots\n",
                                 static_cast<unsigned long long>(size), slots);
        return false;
    }
    m_IdCount = ids;
    std::memcpy(m_Ids, bytes + 4, 4 * static_cast<std::size_t>(ids));
    m_SlotCount = slots;
    std::memcpy(m_SlotBytes, bytes + slotsAt + 4, static_cast<std::size_t>(slots));
    // The values follow the bytes directly, unaligned when the slot count is not a multiple of 4.
    std::memcpy(m_SlotValues, bytes + valuesAt, 4 * static_cast<std::size_t>(slots));
    return true;
}

std::uint32_t CWox::GetSlotByte(std::int32_t slot) const {
    // In an empty table the upper bound is -1, so slot 0 already counts as outside.
    return slot < 0 || slot > m_SlotCount - 1 ? 255u : m_SlotBytes[slot];
}

std::uint32_t CWox::GetSlotValue(std::int32_t slot) const {
    return slot < 0 || slot > m_SlotCount - 1 ? 0u : m_SlotValues[slot];
}

bool CWox::HasId(std::uint32_t id) const {
    return FindId(id) != 0xFFFFFFFFu;
}

std::uint32_t CWox::FindId(std::uint32_t id) const {
    for (std::int32_t i = 0; i < m_IdCount; ++i) {
        if (m_Ids[i] == id) {
            return static_cast<std::uint32_t>(i);
        }
    }
    return 0xFFFFFFFFu;
}
