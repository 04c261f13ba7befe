#pragma once
// The common widgets' sample files: the layout files 14352 and 14369, their model packs 9250, 9255 and
// 9258, the resident base pack 9227, and the button glyph pictures of the common button texture set.

#include "tools/datakit/UiLayoutWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sampledata {

// Every model of the three packs and every layout of the two layout files, before they are written.
// Layouts no widget has shaped yet hold one plain panel part ("text" at anchor 0, tracks 0, 1, 2, 5, 6
// over the 45 frames of its motion); a widget's own rows replace them.
struct SampleUiFiles {
    std::vector<datakit::UiModelSpec> pack9250, pack9255, pack9258;
    std::vector<datakit::UiLayoutSpec> layouts14352, layouts14369;
};
const SampleUiFiles& SampleUiFileSpecs();

// The block of one of those files; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleCommonUiBlock(std::int32_t id);
// The copy of a language-dependent pack in one language's folder ("en", "fr", ...): pack 9258 holds a
// plate named "cui_language_" + code beside the shared models, so a reload can tell which language's
// copy is in. None for the files every language shares.
inline constexpr const char* kSampleLanguagePlate = "cui_language_";
std::optional<std::vector<std::uint8_t>> SampleCommonUiLanguageBlock(std::int32_t id, const std::string& code);
// The 30 glyph pictures and their names, to stand beside the blob shadow in file 623.
void AddButtonGlyphs(std::vector<std::string>& names, std::vector<std::vector<std::uint8_t>>& images);

} // namespace sampledata
