#pragma once
// The smallest screen in a test's data home: the software rasteriser draws the stage's post effects four
// times faster.
#include <filesystem>
#include <fstream>

namespace actiontest {

inline void WriteSmallScreenConfig(const std::filesystem::path& home) {
    const std::filesystem::path folder = home / "Valkor Quilax Vorne OvDarel";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "config.ini") << "[version_param]\nversion_number=100\n[screen_param]\n"
                                            "screen_type=0\nscreen_size=0\n";
}

} // namespace actiontest
