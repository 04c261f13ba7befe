#pragma once
// Settings files in the Windows profile shape: "[section]" lines followed by "key=value" lines.
// Sections and keys match without regard to case; a missing file reads as empty.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::os {

using ProfileEntries = std::vector<std::pair<std::string, std::string>>;

// The value's leading decimal number (optional sign); 0 when it does not start with one; `fallback`
// when the key is missing.
int ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   int fallback);
// The value as written; nullopt when the key is missing.
std::optional<std::string> ReadProfileString(const std::filesystem::path& file, std::string_view section,
                                             std::string_view key);
// The leading decimal number (optional sign) of a value; nullopt when it does not start with one or
// the number does not fit an int.
std::optional<int> ParseProfileInt(std::string_view value);

// Replaces the key's value, adding the section and key when missing. False when the file cannot be written.
bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value);

// Replaces the whole section with the entries, in their order.
bool WriteProfileSection(const std::filesystem::path& file, std::string_view section,
                         const ProfileEntries& entries);

} // namespace platform::os
