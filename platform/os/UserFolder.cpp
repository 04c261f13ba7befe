/*
 * Finds the user's data folder from the environment and, on top of it, creates a folder for one
 * program. Failures come back as an empty optional, not as an exception.
 */
#include "platform/os/UserFolder.h"

#include "platform/os/DebugLog.h"

#include <cstdlib>
#include <system_error>

namespace platform::os {

std::optional<std::filesystem::path> UserDataFolder() {
    // The XDG rules say a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / ".local" / "share";
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> ProgramDataFolder(const std::string& name) {
    const std::filesystem::path component(name);
    // Joining an absolute name would replace the base path, and ".." or a slash could lead out of
    // it, so "saves" passes but "a/b" does not.
    if (name.empty() || name == "." || name == ".." || component.has_parent_path() ||
        name.find('/') != std::string::npos) {
        DebugPrint("ProgramDataFolder: refused folder name \"%s\"\n", name.c_str());
        return std::nullopt;
    }
    auto base = UserDataFolder();
    if (!base) {
        DebugPrint("ProgramDataFolder: no user data folder (HOME unset)\n");
        return std::nullopt;
    }
    std::filesystem::path folder = *base / component;
    std::error_code error;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, error);
    if (error) {
        DebugPrint("ProgramDataFolder: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return std::nullopt;
    }
    return folder;
}

} // namespace platform::os
