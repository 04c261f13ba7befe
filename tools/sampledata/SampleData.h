#pragma once
// The generated data set: every file the program reads at run time, made from code.

#include <filesystem>

namespace sampledata {

// Writes <root>/GameData/...; false (with a message on standard error) on failure.
bool WriteSampleData(const std::filesystem::path& root);

} // namespace sampledata
