#pragma once
// The character select's sample screens: layout file 14365 with the background (layout 0), the wheel of
// seven character rows and their scrolling copies (1), the level panel (2) and the standing picture (4);
// their models in the resident pack 9255 and in pack 9257; the standing pictures 568 + c and 517 + c of
// the sample's characters, the group emblems of 629, the level digits of 628 and the panel's texts.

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

inline constexpr std::int32_t kCharaSelectLayoutFile = 14365;
inline constexpr std::int32_t kStandPackFile = 9257;
inline constexpr std::int32_t kStandPictureFile = 568;
inline constexpr std::int32_t kStandSecondFile = 517;
inline constexpr std::int32_t kEmblemPictureFile = 629;
inline constexpr std::int32_t kLevelDigitFile = 628;
// The wheel's row spacing and the middle row's place (layout units, y up).
inline constexpr float kCharaRowStep = 100.0f;
inline constexpr float kCharaListX = 420.0f;
inline constexpr float kStandX = -450.0f;

void AddCharaSelectModels(std::vector<datakit::UiModelSpec>& pack9255);
// The colour of variant v (0..2) of character c's standing picture.
std::array<std::uint8_t, 3> SampleStandColour(std::int32_t chara, std::int32_t variant);
// The blocks of 14365, 9257, 629, 628 and the standing pictures; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleCharaSelectBlock(std::int32_t id);
// Pointer screen 6's areas: the rows above and below the middle, the wheel's top and bottom rows, the
// standing picture's left and right halves, in layout pixels.
std::vector<datakit::PointerAreaSpec> CharaSelectHitAreas();
void AddSampleCharaSelectTexts(datakit::SystemTextFileWriter& file);
bool WriteSampleCharaSelect(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
