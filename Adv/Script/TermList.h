#pragma once
// The glossary terms a part names: their texts and ids, handed with each message to the talk window
// and the novel page.

#include <cstdint>

struct TermList {
    static constexpr std::int32_t kCapacity = 16;
    const char* texts[kCapacity] = {};
    std::uint16_t ids[kCapacity] = {};
    std::int32_t count = 0;
};
