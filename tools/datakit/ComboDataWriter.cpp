/*
 * Builds two nested levels of the same indexed layout: style records are gathered into a
 * character's block, and the character blocks into the outer one. Work runs from the inside out,
 * since a block must be finished before its bytes can be placed in its parent. Absent entries keep
 * their slot with offset 0, so positions in the input remain the lookup numbers.
 */
#include "tools/datakit/ComboDataWriter.h"

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"

namespace datakit {
namespace {

// Words 0..4 (an empty list), the offsets from word 5, then the parts, each at its offset.
Bytes IndexedSection(const std::vector<std::optional<Bytes>>& parts) {
    ByteWriter section;
    section.Zeros(5 * 4);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        section.U32(0);
    }
    // Offsets count from the start of this section. With two parts and the first absent, the data
    // starts at 20 + 8 = 28, so word 5 stays 0 and word 6 becomes 28. A part that is present but
    // empty still gets an offset.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].has_value()) {
            continue;
        }
        // Aligning must come before the offset is recorded, or the offset would point at the
        // padding.
        section.AlignTo(4);
        section.PatchU32(4 * (5 + i), static_cast<std::uint32_t>(section.Size()));
        section.Bytes(parts[i]->data(), parts[i]->size());
    }
    section.AlignTo(4);
    return section.Take();
}

Bytes Block(Bytes section) {
    BinBlockWriter block;
    block.AddSection(0, std::move(section));
    return block.Build();
}

// A step takes 32 bytes: 4 for the button, 4 single bytes, 8 zeros and 16 for the links. Three
// records of 18 steps make 1728 bytes, with no count stored.
Bytes StyleRecords(const ComboStyle& style) {
    ByteWriter bytes;
    for (const auto& record : style) {
        for (const ComboStep& step : record) {
            bytes.I32(step.button);
            bytes.U8(step.mark);
            bytes.U8(step.hold);
            bytes.U8(step.rapid);
            bytes.U8(step.unlock);
            bytes.Zeros(8);
            for (const auto& link : step.link) {
                bytes.I32(link[0]);
                bytes.I32(link[1]);
            }
        }
    }
    return bytes.Take();
}

} // namespace

std::vector<std::uint8_t> BuildComboData(const std::vector<std::optional<ComboChara>>& charas) {
    std::vector<std::optional<Bytes>> blocks;
    for (const auto& chara : charas) {
        if (!chara.has_value()) {
            // Skipping the entry instead would shift the characters after it to lower numbers.
            blocks.emplace_back();
            continue;
        }
        std::vector<std::optional<Bytes>> styles;
        for (const auto& style : chara->styles) {
            styles.push_back(style.has_value() ? std::optional<Bytes>(StyleRecords(*style)) : std::nullopt);
        }
        blocks.emplace_back(Block(IndexedSection(styles)));
    }
    return Block(IndexedSection(blocks));
}

} // namespace datakit
