#pragma once
// The sample data set's character, costume and item tables, growth, enemy sizes, proportions and room
// music, and the action data of character 0 and enemy kind 70.

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/FinalBattleTableWriter.h"
#include "tools/datakit/WaveTableWriter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sampledata {

// The default dress of playable character c in the sample's character table: its lingerie (both forms),
// its first accessory slot's item (-1 for none) and the lingerie texture group of costume `costume`.
std::int32_t SampleDefaultLingerie(std::int32_t c);
std::int32_t SampleDefaultItem(std::int32_t c);
std::int32_t SampleLingerieGroup(std::int32_t costume);

// The content of a resident game table (before the resource block around it); none for other ids.
std::optional<std::vector<std::uint8_t>> SampleGameTable(std::int32_t id);
// The final battle's two stages: party {0} against {1, 2}, then {0, 10} against {3}.
datakit::FinalBattleTableSpec SampleFinalBattleTable();
// The wave mode's table: waves 0..38 empty, then six of kind 70 (one or two) and kind 83 (one), so a
// retry from wave 45 (back to 39) meets them.
std::vector<datakit::WaveSpec> SampleWaveTable();
// The waves' spawn block: one placement point (group 0, cast 0) the wave mode's enemies appear at.
inline constexpr float kSampleWaveSpawnX = 6.0f;
inline constexpr float kSampleWaveSpawnZ = 8.0f;
std::vector<std::uint8_t> SampleWaveSpawnBlock();

struct SampleActionFile {
    std::int32_t id;
    std::vector<std::uint8_t> bytes;
};
// The action-data files the character sets load (animation info, action table, AI rules, parameters).
std::vector<SampleActionFile> SampleActionFiles();
// Names them in the table and writes them below GameData/ as raw blocks; false on a failed write.
bool WriteSampleActionFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
