#pragma once
// The result screens' sample files: the result screen (layout file 14367) and the reward windows and
// point gauge (layout file 14368, layouts 0 medal, 1 bonus, 2 unlock list, 3 gauge), whose models join
// pack 9255 with every text joint the screens look up.

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/datakit/UiPackWriter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kResultLayoutFile = 14367;
inline constexpr std::int32_t kResultWindowLayoutFile = 14368;
inline constexpr std::int32_t kResultModelPackFile = 9255;

// Pack 9255 as the program's data holds it: the common UI pack with the mission select's and the
// result's models (the common UI block alone stays without them: the UI tests' halved resource regions
// have no room for more); and the result's picture pack 628 (medals, grades, stamps, rank marks).
std::optional<std::vector<std::uint8_t>> SampleResultPack(std::int32_t id);
// The block of 14367, 14368 or picture pack 610; none for any other id.
std::optional<std::vector<std::uint8_t>> SampleResultBlock(std::int32_t id);
bool WriteSampleResult(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);
// The result screens' texts: titles, record labels, the question, skills, medals and unlock headings.
void AddSampleResultTexts(datakit::SystemTextFileWriter& file);
// The names the result's unlock pages print for what the sample's missions can unlock: costumes (text
// table 2 from 158), the run pictures (2377), the stages and accessories the clears of missions 40 and
// 81 open (3176 and 3311), the items of table 8 and the missions 82 to 110 of table 4. Written before
// the other texts, so a text another screen sets at the same number stands.
void AddSampleUnlockNames(datakit::SystemTextFileWriter& file);

} // namespace sampledata
