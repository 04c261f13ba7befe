#pragma once
// The sample story: school 0's first chapter (a talk) and school 1's (novel pages), compiled from
// story/*.story when the project is configured; their banks, messages, stage, motion and face data, the
// story layout and its model pack, the story's sound banks and the speakers' names.

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/sampledata/SampleCharacter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sampledata {

// The story's script sources, as the build embedded them.
extern const char* const kSampleStorySchool0;
extern const char* const kSampleStorySchool1;

// The blocks of the story files that stand among the resident files (14061, 14081 to 14083); none for
// other ids.
std::optional<datakit::Bytes> SampleStoryBlock(std::int32_t id);
void AddSampleStoryTexts(datakit::SystemTextFileWriter& file);
// The story layouts (9246: auto icons, talk window, page-wait icon, scroll bar, wipes 0 to 4 as layouts
// 5 to 9), their model pack (14356), the effect layouts (9234: effects 0 to 9 as layouts 10 to 19),
// demo picture 0 (layout file 9268, pack 14340) and the model pictures' pack (14341); the names are left
// to the writer.
std::vector<SampleFileBytes> SampleStoryLayoutFiles();
bool WriteSampleStory(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
