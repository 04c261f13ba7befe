#pragma once
// A level table (file 14408) for characters 0 .. count - 1: row n holds vitality 100 + n, attack
// 10 + n, defence 20 + n, and needs 1000 x (n + 1) experience for the next level.
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"

#include <cstdint>
#include <vector>

namespace valkor::test {

inline std::vector<std::uint8_t> LevelTableBlock(std::int32_t count) {
    datakit::BinBlockWriter block;
    for (std::int32_t c = 0; c < count; ++c) {
        datakit::ByteWriter section;
        section.I32(0);
        section.Zeros(128);
        for (std::int32_t n = 0; n < 49; ++n) {
            section.I16(static_cast<std::int16_t>(100 + n));
            section.I16(static_cast<std::int16_t>(10 + n));
            section.I16(static_cast<std::int16_t>(20 + n));
            section.Zeros(18);
            section.U32(static_cast<std::uint32_t>(1000 * (n + 1)));
        }
        block.AddSection(c, section.Take());
    }
    return block.Build();
}

} // namespace valkor::test
