#pragma once
// The battle HUD's sample files: the HUD's model pack 9249 and layout file 14358 (layouts 0-12, one a
// part id; layout 10, the pause menu, takes its models from the resident pack 9255: the hub menu's and its own panels), the
// number pictures 626, and the in-battle
// UI's pack 9247 with layout file 14357 (layout 1 the enemy gauge, 3 the message window). Each part
// holds the joints, objects and picture slots its screen part looks up.

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/PointerHitAreaWriter.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sampledata {

// The block of 9249, 14358, 9247, 14357 or 626; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleHudBlock(std::int32_t id);
// Writes those files below `gameData` and enters them in the table; false (with a message on standard
// error) on failure.
bool WriteSampleHud(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);
// The pause menu's own panels in the resident pack 9255.
void AddPauseMenuModels(std::vector<datakit::UiModelSpec>& pack9255);
// The pause menu's pointer areas: screen 15 its entries, 17 and 18 the training pages' rows and arrows.
void AddPauseMenuAreas(std::array<std::vector<datakit::PointerAreaSpec>, 20>& screens);
// The pause menu's entries, labels, training page texts and help lines.
void AddSamplePauseTexts(datakit::SystemTextFileWriter& file);

} // namespace sampledata
