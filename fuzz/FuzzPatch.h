#pragma once
// Fuzz input over a valid file: an even first byte takes the input itself as the file; an odd one
// takes the seed, cut to the length the second byte chooses, with (u16 offset, u8 value) patches from
// the rest. Random bytes rarely form a valid header, so most runs start from one and break it.

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> PatchedInput(const std::vector<std::uint8_t>& seed, const std::uint8_t* data,
                                              std::size_t size) {
    if (size == 0 || (data[0] & 1) == 0) {
        return std::vector<std::uint8_t>(data + (size == 0 ? 0 : 1), data + size);
    }
    std::vector<std::uint8_t> bytes = seed;
    if (size >= 2 && data[1] != 0) {
        bytes.resize(bytes.size() * data[1] / 255);
    }
    for (std::size_t i = 2; i + 3 <= size && !bytes.empty(); i += 3) {
        const std::size_t offset = (std::size_t{data[i]} | std::size_t{data[i + 1]} << 8) % bytes.size();
        bytes[offset] = data[i + 2];
    }
    return bytes;
}
