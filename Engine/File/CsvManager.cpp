/*
 * Splits comma-separated text into names and finds them by index or by hash. SetData builds
 * pointers, hash pairs and name slots in one block; GetIndex searches the sorted pairs, while
 * GetString uses the untouched text order. Exit has to run before the table is built again,
 * because SetData forgets the old block without freeing it.
 */
#include "Engine/File/CsvManager.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/StrCrc.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>

void CCsvManager::Clear() {
    m_count = 0;
    m_pairs = nullptr;
    m_names = nullptr;
    m_block = nullptr;
}

bool CCsvManager::SetData(const char* text, std::uint32_t size) {
    Clear();
    if (text == nullptr) {
        return false;
    }
    // Each comma ends one name, so text after the last comma is not stored: "a,b,c" gives two
    // names.
    const auto count = static_cast<std::uint32_t>(std::count(text, text + size, ','));
    if (count == 0) {
        return true;
    }
    // Each name takes 80 bytes: an 8-byte pointer, an 8-byte pair and a 64-byte slot.
    const std::uint64_t bytes = 80ull * count;
    void* block = MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 16, bytes);
    if (block == nullptr) {
        platform::os::DebugPrint("CCsvManager::SetData: no block for %u names\n", count);
        return false;
    }
    auto* names = static_cast<char**>(block);
    auto* pairs = reinterpret_cast<Pair*>(names + count);
    auto* slots = reinterpret_cast<char*>(pairs + count);
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        char* slot = slots + static_cast<std::uint64_t>(i) * kNameSlot;
        std::uint32_t length = 0;
        for (; at < size && text[at] != ','; ++at) {
            const char c = text[at];
            // Line breaks are dropped and names are cut at 63 characters, leaving room for the
            // terminator.
            if (c != '\r' && c != '\n' && length < kNameSlot - 1) {
                slot[length++] = c;
            }
        }
        slot[length] = '\0';
        ++at; // the comma
        names[i] = slot;
        // Hashed as the string it is read back as (a zero byte in the text ends it).
        pairs[i] = {CalcStrCrc(slot), i};
    }
    std::sort(pairs, pairs + count, [](const Pair& a, const Pair& b) { return a.m_hash < b.m_hash; });
    m_count = count;
    m_pairs = pairs;
    m_names = names;
    m_block = block;
    return true;
}

std::int32_t CCsvManager::GetIndex(const char* name) const {
    if (m_count == 0 || name == nullptr) {
        return -1;
    }
    const std::uint32_t key = CalcStrCrc(name);
    // Signed, because high becomes -1 when the key is below the first hash.
    std::int64_t low = 0;
    std::int64_t high = static_cast<std::int64_t>(m_count) - 1;
    while (low <= high) {
        const std::int64_t middle = (low + high) / 2;
        const Pair& pair = m_pairs[middle];
        if (pair.m_hash == key) {
            return static_cast<std::int32_t>(pair.m_index);
        }
        if (pair.m_hash < key) {
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return -1;
}

const char* CCsvManager::GetString(std::int32_t index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_count) {
        return nullptr;
    }
    return m_names[index];
}

void CCsvManager::Exit() {
    // The block has to be freed before Clear drops the pointer to it.
    MemoryCtrl::Free(MemoryRegion::kGameCpu, m_block);
    Clear();
}
