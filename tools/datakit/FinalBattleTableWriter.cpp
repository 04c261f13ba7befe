/*
 * Writes the fixed-size battle table and wraps it, behind its small header, in section 0 of a
 * block.
 */
#include "tools/datakit/FinalBattleTableWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

Bytes FinalBattleTableBytes(const FinalBattleTableSpec& table) {
    ByteWriter w;
    w.Bytes(table.state.data(), table.state.size());
    w.U8(static_cast<std::uint8_t>(table.count));
    // Ten stages are written whatever the list holds, which gives 70 + 1 + 10 * 10 = 171 bytes;
    // further stages are dropped.
    for (std::size_t s = 0; s < 10; ++s) {
        const FinalBattleStageSpec stage = s < table.stages.size() ? table.stages[s] : FinalBattleStageSpec{};
        w.Bytes(stage.party.data(), 5);
        w.Bytes(stage.opponents.data(), 5);
    }
    return w.Take();
}

Bytes FinalBattleTableFile(const FinalBattleTableSpec& table, std::uint32_t offset) {
    ByteWriter section;
    section.Zeros(16);
    section.U32(offset);
    const Bytes bytes = FinalBattleTableBytes(table);
    section.Bytes(bytes.data(), bytes.size());
    BinBlockWriter block;
    block.AddSection(0, section.Take());
    return block.Build();
}

} // namespace datakit
