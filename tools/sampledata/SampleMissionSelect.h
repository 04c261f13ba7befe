#pragma once
// The mission select's sample screens: layout file 14354 with the chapter list (layout 0), the carousel
// of seven plates and their scrolling copies (layout 1) and the information panel (layout 2), their
// models in the resident pack 9255, the mission pictures of texture pack 624, and the chapter, mission
// and panel texts.

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/PointerHitAreaWriter.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kMissionSelectLayoutFile = 14354;
inline constexpr std::int32_t kMissionPictureFile = 624;
inline constexpr std::int32_t kMissionPictureCount = 157;
// The carousel's plate spacing and the centre plate's place (layout units, y up).
inline constexpr float kPlateStep = 130.0f;
inline constexpr float kCarouselX = -190.0f;

// Texture pack 634: the pictures of the mission select's tutorial pages (kinds 0 to 2).
inline constexpr std::int32_t kTutorialPictureFile = 634;
std::vector<std::uint8_t> TutorialPicturePack();
void AddMissionSelectModels(std::vector<datakit::UiModelSpec>& pack9255);
// The block of 14354 or 624; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleMissionSelectBlock(std::int32_t id);
// Screen 10's areas 357..369: the middle plate, the plates above and below, the seven chapter rows, the
// previous and next character and the difficulty, in layout pixels.
std::vector<datakit::PointerAreaSpec> MissionSelectHitAreas();
void AddSampleMissionSelectTexts(datakit::SystemTextFileWriter& file);
bool WriteSampleMissionSelect(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
