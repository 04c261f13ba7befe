#pragma once
// Writes the resident character, costume and item tables: 14382 (items), 14383 (characters and
// costumes), 14384 (content catalogue), 14060 (weighted picks), 14205 (point records) and the
// counted record lists 16422, 14469, 14571, 14572, 14411 and 14573.

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

struct ItemRecord {
    std::uint16_t joint = 0;
    std::int16_t link = -1;
    std::uint8_t attrA = 0;
    std::int8_t attrB = 0;
    std::int8_t attrC = 0;
};
// A u32 count, then 900 records of 48 bytes (missing ones zero with link -1).
std::vector<std::uint8_t> BuildItemTable(const std::vector<ItemRecord>& items);

struct CharaTableRecord {
    std::array<std::int16_t, 4> words{}; // costumes of forms 0, 1; lingerie of forms 0, 1
    std::array<std::int16_t, 10> items{};
    std::array<std::int16_t, 10> attach{};
    std::array<std::int16_t, 3> hairstyles{};
};
struct CostumeRecord {
    std::uint32_t lingerieGroup = 0;
    std::uint16_t attrA = 0;
    std::uint16_t attrB = 0;
};
// A 16-byte header (record count at 8), the 56-byte character records, then 290 costume records.
std::vector<std::uint8_t> BuildCharaTable(const std::vector<CharaTableRecord>& charas,
                                          const std::vector<CostumeRecord>& costumes);

struct CatalogueRecord {
    std::uint32_t value = 0;
    std::uint8_t listed = 0;
    std::uint8_t obtained = 0;
    std::uint8_t extra = 0;
    std::uint8_t flag = 0;
};
std::vector<std::uint8_t> BuildCatalogue(const std::vector<CatalogueRecord>& records);

// A u32 count, then per record {i32 entry count, i32 offset from the file start}, then the entries.
struct WeightedEntry {
    std::int16_t value;
    std::int16_t weight;
};
std::vector<std::uint8_t> BuildWeightedTable(const std::vector<std::vector<WeightedEntry>>& records);
struct PointEntry {
    float x, y, z, angle;
};
std::vector<std::uint8_t> BuildPointTable(const std::vector<std::vector<PointEntry>>& records);

// A u32 count then the records' bytes (16422).
std::vector<std::uint8_t> BuildCountedList(std::uint32_t count, const std::vector<std::uint8_t>& records);
// The field-effect table (14207): a u32 count, then one u32 record per stage number, its weather kind
// (0 none, 1 rain, 2 snow, 3 snowstorm).
std::vector<std::uint8_t> BuildFieldEffectTable(const std::vector<std::uint32_t>& weatherByStage);
// A 12-byte header with the count at 8, then the records' bytes (14469, 14571, 14572, 14411, 14573).
std::vector<std::uint8_t> BuildSmallTable(std::uint32_t count, const std::vector<std::uint8_t>& records);

} // namespace datakit
