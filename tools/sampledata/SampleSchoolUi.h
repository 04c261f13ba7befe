#pragma once
// The school screens' sample layouts. The school select: layout 0 of layout file 14359 (two panels of
// the pair, 24 carousel slots, the frame with the six place joints and the arrows, the turning frame),
// its models in the resident pack 9255, and the pointer areas 464-467 over the middle panels and the
// arrows. The start demo: layout 0 of layout file 14372 (one part per school, the demo its close track)
// with its own model pack 9260.

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/PointerHitAreaWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kSchoolSelectPointerScreen = 12;

// The part models, added to the resident pack's list.
void AddSchoolSelectModels(std::vector<datakit::UiModelSpec>& pack9255);
// The block of 14359, 9260 or 14372; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleSchoolUiBlock(std::int32_t id);
// Areas 464, 465 (left and right middle panel) and 466, 467 (left and right arrow), in layout pixels.
std::vector<datakit::PointerAreaSpec> SchoolSelectHitAreas();
// Writes those three files below `gameData` and enters them in the table; false (with a message on standard
// error) on failure.
bool WriteSampleSchoolUi(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
