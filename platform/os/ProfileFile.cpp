/*
 * Reads and edits settings files by parsing the whole file into an ordered list of sections on
 * each call. Nothing is cached: a read loads the file afresh, and a write loads it, changes the
 * list in memory and saves the full text back. Because the text is rebuilt from that list, the
 * order of sections and entries survives a rewrite, but blank lines, comment lines without an
 * equals sign and spaces around names and values do not.
 */
#include "platform/os/ProfileFile.h"

#include "platform/os/DebugLog.h"
#include "platform/os/DurableFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>

namespace platform::os {
namespace {

struct Section {
    std::string name;
    ProfileEntries entries;
};

// The casts matter: isspace is undefined for negative values, which bytes above 127 become where
// char is signed. Trimming also drops the carriage return that getline leaves on a CRLF line.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Passing both end iterators makes equal compare lengths too, so "Key" matches "KEY" but not
// "Keys". Only single bytes are folded.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Lines before the first section header and lines that are neither header nor entry are dropped.
std::vector<Section> Load(const std::filesystem::path& file) {
    std::vector<Section> sections;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = Trim(line);
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
            sections.push_back({std::string(Trim(text.substr(1, text.size() - 2))), {}});
        } else if (const auto equals = text.find('=');
                   equals != std::string_view::npos && !sections.empty()) {
            // Only the first equals sign splits the line: "path = a=b" gives the key "path" and
            // the value "a=b".
            sections.back().entries.emplace_back(std::string(Trim(text.substr(0, equals))),
                                                 std::string(Trim(text.substr(equals + 1))));
        }
    }
    return sections;
}

// Through a durable replace, and only when the text changed: a kill at any moment leaves the old file or
// the new one, never an empty one.
bool Save(const std::filesystem::path& file, const std::vector<Section>& sections) {
    std::string text;
    for (const Section& section : sections) {
        text += '[' + section.name + "]\n";
        for (const auto& [key, value] : section.entries) {
            text += key + '=' + value + '\n';
        }
    }
    std::ifstream in(file, std::ios::binary);
    const std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.is_open() && current == text) {
        return true;
    }
    if (!ReplaceFileDurably(file, text.data(), text.size())) {
        DebugPrint("WriteProfile: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

// The reference points into the vector, so it holds only until a section is added or removed. A
// section already present keeps its own spelling; a new one goes last with the caller's.
Section& FindOrAdd(std::vector<Section>& sections, std::string_view name) {
    const auto found = std::find_if(sections.begin(), sections.end(),
                                    [&](const Section& s) { return SameName(s.name, name); });
    if (found != sections.end()) {
        return *found;
    }
    return sections.emplace_back(Section{std::string(name), {}});
}

} // namespace

std::optional<std::string> ReadProfileString(const std::filesystem::path& file, std::string_view section,
                                             std::string_view key) {
    for (const Section& s : Load(file)) {
        if (!SameName(s.name, section)) {
            continue;
        }
        // When a section name occurs twice, the search goes on into the later one, and the first
        // matching key in file order wins.
        for (const auto& [name, value] : s.entries) {
            if (SameName(name, key)) {
                return value;
            }
        }
    }
    return std::nullopt;
}

// from_chars accepts a minus but not a plus, so the plus is taken off first. "+12px" gives 12,
// while "px" and "99999999999" give nullopt.
std::optional<int> ParseProfileInt(std::string_view value) {
    if (!value.empty() && value.front() == '+') {
        value.remove_prefix(1);
    }
    int result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    if (error != std::errc()) {
        return std::nullopt;
    }
    return result;
}

int ReadProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   int fallback) {
    const std::optional<std::string> value = ReadProfileString(file, section, key);
    // A present value that does not parse, or overflows, gives 0 and not the fallback.
    return value ? ParseProfileInt(*value).value_or(0) : fallback;
}

bool WriteProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                        std::string_view value) {
    std::vector<Section> sections = Load(file);
    Section& target = FindOrAdd(sections, section);
    const auto found = std::find_if(target.entries.begin(), target.entries.end(),
                                    [&](const auto& entry) { return SameName(entry.first, key); });
    if (found != target.entries.end()) {
        found->second = value;
    } else {
        target.entries.emplace_back(std::string(key), std::string(value));
    }
    return Save(file, sections);
}

bool WriteProfileSection(const std::filesystem::path& file, std::string_view section,
                         const ProfileEntries& entries) {
    std::vector<Section> sections = Load(file);
    // The section keeps its place in the file; empty entries leave just its header.
    FindOrAdd(sections, section).entries = entries;
    return Save(file, sections);
}

} // namespace platform::os
