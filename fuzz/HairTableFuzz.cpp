// Any bytes as either hair table: bound, then every style, mesh, colour and variant the header claims
// (and one past each) read back.
#include "Game/Obj/Cast/HairTable.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    // An exact copy, so that a read past the table's bytes is caught.
    const std::vector<std::uint8_t> block(data, data + size);
    unsigned sum = 0;
    CHairStyleTable styles;
    if (styles.Bind(block.data(), block.size())) {
        for (std::int32_t s = -1; s <= styles.GetStyleCount() && s < 300; ++s) {
            for (std::int32_t m = -1; m <= styles.GetRowLength() && m < 300; ++m) {
                std::uint8_t value = 0;
                if (styles.Get(s, m, &value)) {
                    sum += value;
                }
            }
        }
    }
    CHairHighlightTable highlights;
    if (highlights.Bind(block.data(), block.size())) {
        for (std::int32_t c = -1; c <= highlights.GetColourCount(); ++c) {
            for (std::int32_t v = -1; v <= highlights.GetVariantCount(); ++v) {
                if (const std::uint8_t* entry = highlights.Get(c, v)) {
                    for (std::uint32_t k = 0; k < kHairHighlightParams; ++k) {
                        sum += entry[k];
                    }
                }
            }
        }
    }
    return sum == 0xFFFFFFFFu ? 1 : 0;
}
