/*
 * Serialises the two parameter tables as entries of one list, id lists at entry 0 and records at
 * entry 1, and stores that list as section 0 of a block. An unset table still adds an empty entry,
 * so the records stay at index 1. GimmickParamFile passes the finished block through RawBlock.
 */
#include "tools/datakit/GimmickParamWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

Bytes GimmickParamBlock(const GimmickParamDesc& desc) {
    BinListWriter section;
    if (desc.lists.has_value()) {
        ByteWriter out;
        out.U32(static_cast<std::uint32_t>(desc.lists->size()));
        for (const GimmickIdList& list : *desc.lists) {
            out.I16(list.stage);
            // A stated count changes only this number; every id is still written after it, so the
            // two can disagree on purpose.
            out.I16(list.statedCount.value_or(static_cast<std::int16_t>(list.ids.size())));
            for (std::int16_t id : list.ids) {
                out.I16(id);
            }
        }
        section.Add(out.Take());
    } else {
        section.AddEmpty();
    }
    if (desc.records.has_value()) {
        ByteWriter out;
        out.U32(desc.statedRecordCount.value_or(static_cast<std::uint32_t>(desc.records->size())));
        out.Zeros(12);
        for (const GimmickRecordDesc& r : *desc.records) {
            out.I32(r.kind);
            out.F32(r.vitality);
            for (float v : r.size) {
                out.F32(v);
            }
            // A zero word at byte 20 of the record, behind kind, vitality and the three sizes (4 +
            // 4 + 12); the fourteen fields below bring it to 80 bytes.
            out.U32(0);
            out.I32(r.breakStages);
            out.F32(r.blastRadius);
            out.F32(r.attackDamage);
            out.I32(r.launchRise);
            out.I32(r.launchPush);
            out.I32(r.bounceClass);
            out.I32(r.status);
            out.I32(r.reaction);
            out.I32(r.knockBack);
            out.I32(r.breakEffect);
            out.I32(r.breakSound);
            out.I32(r.stageEffect);
            out.I32(r.stageSound);
            out.I32(r.hitSound);
        }
        section.Add(out.Take());
    } else {
        section.AddEmpty();
    }
    BinBlockWriter block;
    block.AddSection(0, section.Build());
    return block.Build();
}

Bytes GimmickParamFile(const GimmickParamDesc& desc) {
    return RawBlock(GimmickParamBlock(desc));
}

} // namespace datakit
