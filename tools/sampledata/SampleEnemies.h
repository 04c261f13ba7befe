#pragma once
// The common enemies of kinds 70 and 83 and the boss 95 of the sample data: their model files (with the
// texture names their roles redirect) and their own motion files (10208 + kind; the boss's 10323 + id with
// its visibility animations at 10325 + id).

#include "tools/datakit/BinBlockWriter.h"
#include "tools/sampledata/SampleCharacter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {
class FileNameTableWriter;
}

namespace sampledata {

inline constexpr std::int32_t kSampleEnemyKinds[2] = {70, 83};
inline constexpr std::int32_t kSampleBoss = 95;
// The boss's phase that brings in its two tentacles (kind 94).
inline constexpr std::int32_t kSampleTentaclePhase = 1;
inline constexpr std::int32_t kSampleTentacles = 2;
inline constexpr std::int32_t kSampleEnemyMotionBase = 10208;
inline constexpr std::int32_t kSampleBossMotionFile = 10323 + kSampleBoss;
inline constexpr std::int32_t kSampleBossVisibilityFile = 10325 + kSampleBoss;
// Kind 70's body: mesh 0 always, one of meshes 1..3 and one of 4..5 chosen at creation.
inline constexpr std::int32_t kSampleKind70Meshes = 6;
// The boss's parts, in its file's model order: a body, an arm drawn in the alpha pass and a cloth in
// the outline pass.
inline constexpr const char* kSampleBossParts[3] = {"body", "arm_a", "cloth_o"};

std::vector<SampleFileBytes> SampleEnemyFiles();
// A common enemy's body file: one model of kind 70's panels (`meshes` of them, `height` high) with a pack
// of the given texture names.
datakit::Bytes ZakoBodyFile(const char* model, int meshes, float height, const std::vector<std::string>& textures,
                            std::uint8_t seed);
// A common enemy's own motion file: the "idle" and "wave" its own set names, and the sample sway under
// each of the given names.
datakit::Bytes ZakoMotionFile(const std::vector<std::string>& swayNames);
// The file name the sample data gives an enemy file.
std::string EnemyFileName(std::int32_t id);
// Writes them below `gameData` and names them in the table; false (with a message) on failure.
bool WriteSampleEnemies(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
