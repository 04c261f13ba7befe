#pragma once
// A comma-separated list of names turned into a table: index of a name by hash, name by index.

#include <cstdint>

class CCsvManager {
public:
    struct Pair {
        std::uint32_t m_hash;
        std::uint32_t m_index;
    };
    static constexpr std::uint32_t kNameSlot = 64;

    CCsvManager() = default;
    // Only clears the members: the block is released by Exit.
    virtual ~CCsvManager() { Clear(); }
    CCsvManager(const CCsvManager&) = delete;
    CCsvManager& operator=(const CCsvManager&) = delete;

    void Clear();
    // Builds the table from `size` bytes of text; false (and an empty table) when no block could be had.
    bool SetData(const char* text, std::uint32_t size);
    std::int32_t GetIndex(const char* name) const;
    const char* GetString(std::int32_t index) const;
    std::uint32_t GetCount() const { return m_count; }
    void Exit();

private:
    std::uint32_t m_count = 0;
    Pair* m_pairs = nullptr;
    char** m_names = nullptr;
    void* m_block = nullptr;
};
