#pragma once
// Writes the field objects' parameter file: a block whose section 0 lists the id-list table (a count,
// then entries of stage, count and ids) and the record table (a count, 12 spare bytes, 80-byte records).

#include "tools/datakit/BinBlockWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datakit {

struct GimmickIdList {
    std::int16_t stage = -1; // -1: the common list
    std::vector<std::int16_t> ids;
    std::optional<std::int16_t> statedCount; // bad-data tests
};

struct GimmickRecordDesc {
    std::int32_t kind = 0;
    float vitality = 10.0f;
    std::array<float, 3> size{1.0f, 1.0f, 1.0f};
    std::int32_t breakStages = 0;
    float blastRadius = 0.0f;
    float attackDamage = 0.0f;
    std::int32_t launchRise = 0;
    std::int32_t launchPush = 0;
    std::int32_t bounceClass = 0;
    std::int32_t status = -1;
    std::int32_t reaction = 0;
    std::int32_t knockBack = 0;
    std::int32_t breakEffect = 0;
    std::int32_t breakSound = 0;
    std::int32_t stageEffect = 0;
    std::int32_t stageSound = 0;
    std::int32_t hitSound = 0;
};

struct GimmickParamDesc {
    std::optional<std::vector<GimmickIdList>> lists; // unset: no id-list table
    std::optional<std::vector<GimmickRecordDesc>> records;
    std::optional<std::uint32_t> statedRecordCount;
};

// The parameter block, and the block as a data file.
Bytes GimmickParamBlock(const GimmickParamDesc& desc);
Bytes GimmickParamFile(const GimmickParamDesc& desc);

} // namespace datakit
