#pragma once
// The sample layouts of the common widgets that need more than one plain panel: the select panels,
// the tutorial page, the push-button prompt, the two-kind wallpaper, the list board and the save-slot
// list with its texts' anchors.

#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <vector>

namespace sampledata {

// Replaces those layouts of the two layout files and adds their models to the packs they name.
void AddWidgetLayouts(std::vector<datakit::UiModelSpec>& pack9250,
                      std::vector<datakit::UiModelSpec>& pack9255,
                      std::vector<datakit::UiModelSpec>& pack9258,
                      std::vector<datakit::UiLayoutSpec>& layouts14352,
                      std::vector<datakit::UiLayoutSpec>& layouts14369);

} // namespace sampledata
