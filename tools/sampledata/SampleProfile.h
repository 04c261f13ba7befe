#pragma once
// The profile pages' sample screens: the tab page (layout 6 of 14365) and the yin-yang page (8) with
// their models in the resident pack 9255, the combo list page (9) with its models in pack 9259, the
// move lists of file 14409, pointer screen 13's areas and the pages' texts.

#include "tools/datakit/PointerHitAreaWriter.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kComboPackFile = 9259;

void AddProfileModels(std::vector<datakit::UiModelSpec>& pack9255);
// Layouts 5 to 9 of 14365: the pause menu's standing picture (5, the select's), the tab page (6), a
// status page no screen opens (7), the yin-yang page (8) and the combo list page (9).
void AddProfileLayouts(std::vector<datakit::UiLayoutSpec>& layouts14365, const datakit::UiLayoutSpec& stand);
// Pack 9259; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleProfileBlock(std::int32_t id);
// Every playable character's three styles: three rows of steps that open by level (style 0) or by rank
// (styles 1 and 2), with links, marks, held and rapid steps.
std::vector<std::uint8_t> SampleComboData();
// Pointer screen 13: the style arrows (468, 469), the tab's LB/RB (470, 471), the page heads (472, 473).
std::vector<datakit::PointerAreaSpec> ProfileHitAreas();
void AddSampleProfileTexts(datakit::SystemTextFileWriter& file);

} // namespace sampledata
