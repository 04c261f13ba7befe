#include "tools/datakit/FinalBattleTableWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

Bytes FinalBattleTableBytes(const FinalBattleTableSpec& spec) {
    ByteWriter w;
    w.Bytes(spec.state.data(), spec.state.size());
    w.U8(static_cast<std::uint8_t>(spec.count));
    for (std::size_t s = 0; s < 10; ++s) {
        const FinalBattleStageSpec stage = s < spec.stages.size() ? spec.stages[s] : FinalBattleStageSpec{};
        w.Bytes(stage.party.data(), 5);
        w.Bytes(stage.opponents.data(), 5);
    }
    return w.Take();
}

Bytes FinalBattleTableFile(const FinalBattleTableSpec& spec, std::uint32_t offset) {
    ByteWriter section;
    section.Zeros(16);
    section.U32(offset);
    const Bytes table = FinalBattleTableBytes(spec);
    section.Bytes(table.data(), table.size());
    BinBlockWriter block;
    block.AddSection(0, section.Take());
    return block.Build();
}

} // namespace datakit
