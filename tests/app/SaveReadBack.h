#pragma once
// The newest game save a program run left under its data home, read back for the tests.
#include "Game/Global/GameWork.h"
#include "Game/Global/PcSaveSystem.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace readback {

// The path of the game save under `home`; empty without one.
inline std::filesystem::path FindGameSave(const std::filesystem::path& home) {
    for (const auto& file : std::filesystem::recursive_directory_iterator(home)) {
        if (file.path().filename().string().rfind("savedata", 0) == 0) {
            return file.path();
        }
    }
    return {};
}

// The game work in the game save under `home`; false without one.
inline bool ReadSavedGameWork(const std::filesystem::path& home, GameWork* out) {
    const std::filesystem::path path = FindGameSave(home);
    if (path.empty()) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    in.seekg(kSaveHeaderBlock);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out), sizeof(GameWork)));
}

// The whole game save file under `home`; empty without one.
inline std::vector<std::uint8_t> ReadSaveBytes(const std::filesystem::path& home) {
    const std::filesystem::path path = FindGameSave(home);
    if (path.empty()) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a save folder by name, with its bytes.
inline std::map<std::string, std::vector<std::uint8_t>> SavedFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        if (file.is_regular_file()) {
            std::ifstream in(file.path(), std::ios::binary);
            files[file.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                      std::istreambuf_iterator<char>()};
        }
    }
    return files;
}

} // namespace readback
