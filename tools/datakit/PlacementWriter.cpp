/*
 * Collects placement records in memory and turns them into nested binary blocks. Each typed Add
 * method serialises its record at once through Head and Finish and appends it to the block that At
 * finds or creates in m_blocks; the nesting is laid out only when Build walks categories and block
 * numbers in ascending order. Calls for different blocks may therefore come in any sequence, while
 * records within one block keep their call order. Build changes nothing, so it can run between
 * additions.
 */
#include "tools/datakit/PlacementWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <algorithm>

namespace datakit {
namespace {

constexpr std::size_t kRecordSize = 128;
constexpr std::int32_t kCategories = 5;

// Emits the 48 bytes that open every typed record: nine floats, then three 32-bit words. The kind
// is a separate argument because AddGroup puts a fixed value there in place of head.kind.
void Head(ByteWriter& out, const PlacementHead& head, std::uint32_t kind) {
    for (float v : head.pos) {
        out.F32(v);
    }
    for (float v : head.rot) {
        out.F32(v);
    }
    for (float v : head.scale) {
        out.F32(v);
    }
    out.U32(head.excluded);
    out.U32(kind);
    out.U32(0);
}

Bytes Finish(ByteWriter& out) {
    Bytes bytes = out.Take();
    // Records carry no length of their own, so each must fill its fixed slot. An event, for
    // example, stops at byte 88 (48 of head, 40 of payload) and gets 40 zero bytes.
    bytes.resize(kRecordSize, 0);
    return bytes;
}

} // namespace

Bytes PlacementBlockHead(std::int32_t count) {
    ByteWriter out;
    out.Zeros(12);
    out.I32(count);
    return out.Take();
}

PlacementWriter::Block& PlacementWriter::At(std::int32_t category, std::int32_t block) {
    // The map's operator[] creates a missing block, so merely asking for one makes it exist for
    // Build.
    return m_blocks[{category, block}];
}

void PlacementWriter::AddEnemy(std::int32_t category, std::int32_t block, const EnemyPlacement& r) {
    ByteWriter out;
    Head(out, r.head, r.head.kind);
    out.I16(r.enemy);
    out.I16(r.appearFlg);
    out.I16(r.appearPat);
    out.I16(r.dropItem);
    out.U16(r.subKind);
    out.I16(r.groupId);
    out.I16(r.level);
    // The zero runs hold later fields at their offsets: optionA lands at byte 68 of the record and
    // done at byte 80.
    out.Zeros(6);
    out.I16(r.optionA);
    out.Zeros(10);
    out.U8(r.done);
    At(category, block).records.push_back(Finish(out));
}

void PlacementWriter::AddGroup(std::int32_t category, std::int32_t block, const GroupPlacement& r) {
    ByteWriter out;
    Head(out, r.head, 255);
    out.I16(r.appearFlg);
    out.I16(r.appearPat);
    out.I16(r.groupId);
    out.I16(0);
    out.U16(r.areaType);
    out.I16(r.dropItem);
    out.I16(r.areaSize[0]);
    out.I16(r.areaSize[1]);
    out.I16(r.value);
    out.I16(r.optionA);
    for (const auto& [kind, count] : r.members) {
        // A negative kind wraps in the cast: the default -1 is stored as 255.
        out.U8(static_cast<std::uint8_t>(kind));
        out.U8(count);
    }
    At(category, block).records.push_back(Finish(out));
}

void PlacementWriter::AddEvent(std::int32_t category, std::int32_t block, const EventPlacement& r) {
    ByteWriter out;
    Head(out, r.head, r.head.kind);
    out.I16(r.eventType);
    out.I16(r.eventRelease);
    out.I16(r.groupId);
    out.I16(r.linkEvent);
    for (std::int16_t id : r.barrierId) {
        out.I16(id);
    }
    for (std::int16_t v : r.values) {
        out.I16(v);
    }
    out.I16(r.eventCount);
    out.I16(r.key);
    out.I16(0);
    out.U8(r.hasHeight);
    out.U8(r.releaseAtOnce);
    out.U8(r.barrierSlot);
    // This byte brings the record to 80 bytes, so the two floats after it start on a 4-byte
    // boundary.
    out.U8(0);
    out.F32(r.width);
    out.F32(r.depth);
    At(category, block).records.push_back(Finish(out));
}

void PlacementWriter::AddItem(std::int32_t category, std::int32_t block, const ItemPlacement& r) {
    ByteWriter out;
    Head(out, r.head, r.head.kind);
    out.I16(r.item);
    out.I16(r.scatterRadius);
    At(category, block).records.push_back(Finish(out));
}

void PlacementWriter::AddObject(std::int32_t category, std::int32_t block, const ObjectPlacement& r) {
    ByteWriter out;
    Head(out, r.head, r.head.kind);
    out.I16(r.object);
    out.I16(r.item);
    out.I16(r.enemy);
    At(category, block).records.push_back(Finish(out));
}

void PlacementWriter::AddEffect(std::int32_t category, std::int32_t block, const EffectPlacement& r) {
    ByteWriter out;
    Head(out, r.head, r.head.kind);
    out.U32(r.effectKind);
    At(category, block).records.push_back(Finish(out));
}

void PlacementWriter::AddRecord(std::int32_t category, std::int32_t block, Bytes record) {
    record.resize(kRecordSize, 0);
    At(category, block).records.push_back(std::move(record));
}

void PlacementWriter::AddEmptyBlock(std::int32_t category, std::int32_t block) {
    // The lookup alone is the work: Build then writes a head with count 0 for this block, whereas
    // a block number never touched gets an empty list entry.
    At(category, block);
}

void PlacementWriter::SetBlockBytes(std::int32_t category, std::int32_t block, Bytes bytes) {
    At(category, block).whole = std::move(bytes);
}

void PlacementWriter::SetStatedCount(std::int32_t category, std::int32_t block, std::int32_t count) {
    At(category, block).statedCount = count;
}

Bytes PlacementWriter::Build() const {
    BinListWriter root;
    for (std::int32_t c = 0; c < kCategories; ++c) {
        std::int32_t blockCount = 0;
        for (const auto& [key, block] : m_blocks) {
            if (key.first == c) {
                // The highest block number used sets the list length. With only blocks 0 and 3
                // present it is 4, and 1 and 2 become empty entries, which keeps list position
                // equal to block number.
                blockCount = std::max(blockCount, key.second + 1);
            }
        }
        if (blockCount == 0) {
            root.AddEmpty();
            continue;
        }
        BinListWriter list;
        for (std::int32_t b = 0; b < blockCount; ++b) {
            const auto found = m_blocks.find({c, b});
            if (found == m_blocks.end()) {
                list.AddEmpty();
                continue;
            }
            const Block& block = found->second;
            // Bytes given whole win over everything else: records and a stated count set for the
            // same block are ignored.
            if (block.whole.has_value()) {
                list.Add(*block.whole);
                continue;
            }
            // A stated count alters the head alone. Two records with a stated count of 9 still
            // give 16 + 2 * 128 = 272 bytes.
            Bytes bytes = PlacementBlockHead(
                block.statedCount.value_or(static_cast<std::int32_t>(block.records.size())));
            for (const Bytes& record : block.records) {
                bytes.insert(bytes.end(), record.begin(), record.end());
            }
            list.Add(std::move(bytes));
        }
        BinBlockWriter category;
        category.AddSection(0, list.Build());
        root.Add(category.Build());
    }
    BinBlockWriter file;
    file.AddSection(0, root.Build());
    return file.Build();
}

EventPlacement SquareEvent(std::int16_t type, std::int16_t release, float x, float z, float size) {
    EventPlacement e;
    e.eventType = type;
    e.eventRelease = release;
    e.head.pos = {x, 0.0f, z};
    e.width = size;
    e.depth = size;
    // Must be set here, since the struct's default is 0 and not -1.
    e.key = -1;
    return e;
}

Bytes PlacementWriter::BuildFile() const {
    return RawBlock(Build());
}

} // namespace datakit
