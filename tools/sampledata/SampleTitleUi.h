#pragma once
// The layouts of the boot and title screens' pages: the notice's layout file 14366 with its model pack
// 9256 (layout 0 the first notice page, layout 1 the warning).

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sampledata {

// The block of one of those files; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleTitleUiBlock(std::int32_t id);

// Writes the files below `gameData` and enters them in the table; false (with a message on standard
// error) on failure.
bool WriteSampleTitleUi(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
