#pragma once
// The field objects and items of the sample stage: the common object file 9301 (one model per id of the
// common list, in list order), stage 0's object file 9302, the item packs 9298 and 9300 and the lottery
// table the barrels draw from.

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/GimmickParamWriter.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/datakit/StageFileWriter.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kCommonObjectFile = 9301;
inline constexpr std::int32_t kStage0ObjectFile = 9302;
inline constexpr std::int32_t kItemPackFile = 9298;
inline constexpr std::int32_t kValueItemPackFile = 9300;
// The sample's object ids past the stage issue's three.
inline constexpr std::int16_t kSampleBarrel = 3;
inline constexpr std::int16_t kSampleSign = 4;
inline constexpr std::int16_t kSamplePhysicsBarrel = 5;
inline constexpr std::int16_t kSampleBomb = 6;
inline constexpr std::int16_t kSampleBox = 7;
inline constexpr std::int16_t kSampleStatue = 70;

// The records from id 3 to 70 (fillers between), and the common list's ids, appended.
void AddSampleObjectRecords(std::vector<datakit::GimmickRecordDesc>& records,
                            std::vector<std::int16_t>& common);
// Stage 0's objects (category 1) and items (category 2): a barrel that drops a healing item, a physics
// barrel, a sign, a box and a bomb; a respawning healing item, a fire bomb and collection piece 0.
inline constexpr std::int32_t kSampleObjectPlacements = 5;
inline constexpr std::int32_t kSampleItemPlacements = 3;
void AddSampleObjectPlacements(datakit::PlacementWriter& writer);
// Stage file C's own object table: a sign by the right wall, placed after the placement's objects.
inline constexpr std::int32_t kSampleStageTableObjects = 1;
void AddSampleStageTableObjects(datakit::StageFileWriter& writer);
// The block of 9298 (the nine item models); nothing for other ids.
std::optional<datakit::Bytes> SampleObjectBlock(std::int32_t id);
bool WriteSampleObjects(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
