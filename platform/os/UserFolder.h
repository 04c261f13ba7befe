#pragma once
// The user's local application-data folder: $XDG_DATA_HOME, else ~/.local/share.

#include <filesystem>
#include <optional>
#include <string>

namespace platform::os {

// Empty when neither XDG_DATA_HOME (absolute) nor HOME is usable.
std::optional<std::filesystem::path> UserDataFolder();

// The folder for one program below the data folder, created when missing. Empty on failure.
// `name` must be a single path component.
std::optional<std::filesystem::path> ProgramDataFolder(const std::string& name);

} // namespace platform::os
