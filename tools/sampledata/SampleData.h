#pragma once
// The generated data set: every file the program reads at run time, made from code.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sampledata {

// Writes <root>/GameData/...; false (with a message on standard error) on failure.
bool WriteSampleData(const std::filesystem::path& root);

// The block of the action scenes' colour-grading tables (resident file 14211).
std::vector<std::uint8_t> GradingPackBlock();

} // namespace sampledata
