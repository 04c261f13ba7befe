#pragma once
// The option screen's sample files: layout file 14370 (0 the tab panel, 1 sound, 2 operate, 3 perform,
// 4 graphics, 5 keys) whose models join pack 9258, the pointer areas of screen 2 and the screen's texts
// in English and French.

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/PointerHitAreaWriter.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kOptionLayoutFile = 14370;
inline constexpr std::int32_t kOptionPointerScreen = 2;

// The models of the option layouts, added to pack 9258.
void AddOptionModels(std::vector<datakit::UiModelSpec>& pack9258);
std::vector<datakit::UiLayoutSpec> OptionLayouts();
// Areas 12..93: tabs, tab arrows, rows, value arrows, key cells, line labels, scroll bar, decide.
std::vector<datakit::PointerAreaSpec> OptionHitAreas();
// The keyboard keys' names in the order of the key table (ascending DirectInput codes).
std::vector<std::string> SampleKeyNames();
// language: 0 English, 1 French (the others take English).
void AddSampleOptionTexts(datakit::SystemTextFileWriter& file, std::size_t language);
// The block of 14370; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleOptionUiBlock(std::int32_t id);
bool WriteSampleOptionUi(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
