#pragma once
// The layouts of the boot and title screens' pages: the notice's layout file 14366 with its model pack
// 9256 (layout 0 the first notice page, layout 1 the warning), and the title's layout file 14363 with
// its model pack 9254 (layout 0 the logo, 1 the menu, 4 the version; layout 3 is the information panel
// on the common pack 9255).

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/PointerHitAreaWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sampledata {

// The block of one of those files; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleTitleUiBlock(std::int32_t id);

// The information panel's models, which live in the common pack 9255.
void AddTitleInformationModels(std::vector<datakit::UiModelSpec>& commonPack);

// Places the title menu's hit areas over its entries in screen 9's list, whose first area is
// `firstArea`.
void AddTitleMenuHitAreas(std::vector<datakit::PointerAreaSpec>& screen9, std::int32_t firstArea);

// Writes the files below `gameData` and enters them in the table; false (with a message on standard
// error) on failure.
bool WriteSampleTitleUi(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
