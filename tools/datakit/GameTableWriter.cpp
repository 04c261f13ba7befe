/*
 * Serialises plain record lists into the byte layouts of several game tables. Items and costumes
 * are padded or cut to a fixed number of records, while the other tables grow with their input.
 * The weighted and point tables share BuildOffsetTable, and the field-effect table goes through
 * BuildCountedList.
 */
#include "tools/datakit/GameTableWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

namespace {

constexpr std::size_t kItemCount = 900;
constexpr std::size_t kCostumeCount = 290;

// Writes the count, one 8-byte head per record, then all entries in the same order. Offsets are
// computed ahead from entrySize, so write must emit exactly that many bytes per entry or the later
// offsets miss their data.
template <typename Entry, typename WriteEntry>
std::vector<std::uint8_t> BuildOffsetTable(const std::vector<std::vector<Entry>>& records,
                                           std::size_t entrySize, WriteEntry write) {
    ByteWriter out;
    out.U32(static_cast<std::uint32_t>(records.size()));
    // With 4-byte entries, two records of 3 and 1 entries get offsets 4 + 2 * 8 = 20 and 20 + 12 =
    // 32. An empty record adds nothing, so it shares its offset with the next one.
    std::size_t offset = 4 + records.size() * 8;
    for (const std::vector<Entry>& record : records) {
        out.I32(static_cast<std::int32_t>(record.size()));
        out.I32(static_cast<std::int32_t>(offset));
        offset += record.size() * entrySize;
    }
    for (const std::vector<Entry>& record : records) {
        for (const Entry& entry : record) {
            write(out, entry);
        }
    }
    return out.Take();
}

} // namespace

std::vector<std::uint8_t> BuildItemTable(const std::vector<ItemRecord>& items) {
    ByteWriter out;
    out.U32(kItemCount);
    for (std::size_t n = 0; n < kItemCount; ++n) {
        // Items past the 900th are dropped, so the count above holds for any input.
        const ItemRecord item = n < items.size() ? items[n] : ItemRecord{};
        // The fields fill bytes 24 to 31 of the record, and the zeros on both sides bring it to 48
        // bytes.
        out.Zeros(24);
        out.U16(item.joint);
        out.I16(item.link);
        out.U8(item.attrA);
        out.U8(0);
        out.U8(static_cast<std::uint8_t>(item.attrB));
        out.U8(static_cast<std::uint8_t>(item.attrC));
        out.Zeros(16);
    }
    return out.Take();
}

std::vector<std::uint8_t> BuildCharaTable(const std::vector<CharaTableRecord>& charas,
                                          const std::vector<CostumeRecord>& costumes) {
    ByteWriter out;
    out.U32(0);
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(charas.size()));
    out.U32(0);
    for (const CharaTableRecord& chara : charas) {
        for (const std::int16_t word : chara.words) {
            out.I16(word);
        }
        for (const std::int16_t item : chara.items) {
            out.I16(item);
        }
        for (const std::int16_t attach : chara.attach) {
            out.I16(attach);
        }
        for (const std::int16_t hairstyle : chara.hairstyles) {
            out.I16(hairstyle);
        }
        // Closes the record at 56 bytes: 27 words of fields make 54, and this adds two.
        out.I16(0);
    }
    // Costumes start at byte 16 + 56 * characters and take 290 * 8 = 2320 bytes, however many were
    // passed.
    for (std::size_t n = 0; n < kCostumeCount; ++n) {
        const CostumeRecord costume = n < costumes.size() ? costumes[n] : CostumeRecord{};
        out.U32(costume.lingerieGroup);
        out.U16(costume.attrA);
        out.U16(costume.attrB);
    }
    return out.Take();
}

std::vector<std::uint8_t> BuildCatalogue(const std::vector<CatalogueRecord>& records) {
    ByteWriter out;
    // The count comes second here, at byte 4.
    out.U32(0);
    out.U32(static_cast<std::uint32_t>(records.size()));
    for (const CatalogueRecord& record : records) {
        out.U32(record.value);
        out.U8(record.listed);
        out.U8(record.obtained);
        out.U8(record.extra);
        out.U8(record.flag);
    }
    return out.Take();
}

std::vector<std::uint8_t> BuildWeightedTable(const std::vector<std::vector<WeightedEntry>>& records) {
    // The 4 is the size of the two 16-bit values written below.
    return BuildOffsetTable(records, 4, [](ByteWriter& out, const WeightedEntry& entry) {
        out.I16(entry.value);
        out.I16(entry.weight);
    });
}

std::vector<std::uint8_t> BuildPointTable(const std::vector<std::vector<PointEntry>>& records) {
    // The 16 is the size of the four floats written below.
    return BuildOffsetTable(records, 16, [](ByteWriter& out, const PointEntry& entry) {
        out.F32(entry.x);
        out.F32(entry.y);
        out.F32(entry.z);
        out.F32(entry.angle);
    });
}

std::vector<std::uint8_t> BuildCountedList(std::uint32_t count, const std::vector<std::uint8_t>& records) {
    ByteWriter out;
    // The count is written as given and not compared with the bytes, so the caller must keep the
    // two in step.
    out.U32(count);
    out.Bytes(records.data(), records.size());
    return out.Take();
}

std::vector<std::uint8_t> BuildFieldEffectTable(const std::vector<std::uint32_t>& weatherByStage) {
    ByteWriter records;
    // A stage's number is its index in the list, so stages without weather still need a 0 entry.
    for (const std::uint32_t weather : weatherByStage) {
        records.U32(weather);
    }
    return BuildCountedList(static_cast<std::uint32_t>(weatherByStage.size()), records.Take());
}

std::vector<std::uint8_t> BuildSmallTable(std::uint32_t count, const std::vector<std::uint8_t>& records) {
    ByteWriter out;
    out.U32(0);
    out.U32(0);
    out.U32(count);
    out.Bytes(records.data(), records.size());
    return out.Take();
}

} // namespace datakit
