#pragma once
// The sample pictures of the boot and ending scenes (the three picture logos and the arcade ending's
// backgrounds, each a generated image in a texture pack) and the boot and title screens' texts.

#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/SystemTextWriter.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace sampledata {

// Every picture file id this writes.
std::span<const std::int32_t> SampleBootPictures();

// Writes the pictures below `gameData` and enters them in the table; false (with a message on standard
// error) on failure.
bool WriteSampleBootScreens(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

// The texts of the notice, the title, its information panel and the school select (the same words in
// every language of the sample).
void AddSampleBootTexts(datakit::SystemTextFileWriter& file);

} // namespace sampledata
