/*
 * Serialises talk data into byte blocks that TalkFileBytes then gathers as sub-sections of one
 * file. The subtitle and talk set writers reserve a zeroed index at the front, append the variable
 * part behind it and fill in counts and offsets by position. Offsets count from the start of the
 * table being built, so a table can be placed anywhere in the file unchanged.
 */
#include "tools/datakit/TalkFileWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace datakit {
namespace {

constexpr std::size_t kRecordBytes = 48;
constexpr std::size_t kLineBytes = 32;
constexpr std::size_t kGroupBytes = 16;

// Gives 0 when the name is too short to hold the whole field. A field that starts with a letter
// makes std::stoul throw.
std::uint32_t Digits(const std::string& name, std::size_t from, std::size_t count) {
    return name.size() >= from + count ? static_cast<std::uint32_t>(std::stoul(name.substr(from, count))) : 0;
}

// Copies no terminator: the field must already be zeroed, and stopping at bytes - 1 leaves its
// last byte zero. A 16-byte field holds 15 characters.
void FixedName(Bytes& out, std::size_t at, const std::string& name, std::size_t bytes) {
    std::memcpy(out.data() + at, name.data(), std::min(name.size(), bytes - 1));
}

void Put32(Bytes& out, std::size_t at, std::uint32_t value) {
    std::memcpy(out.data() + at, &value, 4);
}

} // namespace

Bytes TalkSubtitleTableBytes(const std::vector<TalkSubtitleSpec>& subtitles) {
    // The map points into the caller's vector, and keeps subtitles of one group in their given
    // order.
    std::map<std::uint32_t, std::vector<const TalkSubtitleSpec*>> groups;
    std::uint32_t groupCount = 0;
    for (const TalkSubtitleSpec& s : subtitles) {
        const std::uint32_t group = Digits(s.line, 2, 2);
        groups[group].push_back(&s);
        groupCount = std::max(groupCount, group + 1);
    }
    // Groups are indexed by number, gaps included: lines in groups 0 and 3 give a count of 4, so
    // the records start at 8 + 32 = 40 and, with two subtitles, the texts at 40 + 96 = 136.
    const std::size_t indexEnd = 8 + 8 * static_cast<std::size_t>(groupCount);
    const std::size_t textStart = indexEnd + kRecordBytes * subtitles.size();
    Bytes out(textStart, 0);
    Put32(out, 0, static_cast<std::uint32_t>(subtitles.size()));
    Put32(out, 4, groupCount);
    std::size_t record = indexEnd;
    for (std::uint32_t g = 0; g < groupCount; ++g) {
        const auto found = groups.find(g);
        const std::size_t count = found != groups.end() ? found->second.size() : 0;
        Put32(out, 8 + 8 * g, static_cast<std::uint32_t>(count));
        Put32(out, 12 + 8 * g, static_cast<std::uint32_t>(record));
        // An unused group keeps its index entry, with count 0 and the offset where the next record
        // goes.
        if (found == groups.end()) {
            continue;
        }
        for (const TalkSubtitleSpec* s : found->second) {
            Put32(out, record + 4, g);
            Put32(out, record + 8, Digits(s->line, 8, 5));
            // The text is appended at the current end, so its offset is taken before the insert.
            // The insert can move the buffer, which is why records are addressed by offset.
            Put32(out, record + 12, static_cast<std::uint32_t>(out.size()));
            FixedName(out, record + 32, s->cue, 16);
            out.insert(out.end(), s->text.begin(), s->text.end());
            out.push_back(0);
            record += kRecordBytes;
        }
    }
    while (out.size() % 4 != 0) {
        out.push_back(0);
    }
    return out;
}

Bytes TalkSetBytes(const TalkSetSpec& set) {
    const std::size_t head = 5 * 3 * kGroupBytes;
    Bytes out(head, 0);
    for (std::size_t level = 0; level < 5; ++level) {
        for (std::size_t type = 0; type < 3; ++type) {
            const std::vector<TalkLineSpec>& lines = set[level][type];
            // Level 2, type 1 is group 7, at byte 112 of the 240-byte head.
            const std::size_t group = (level * 3 + type) * kGroupBytes;
            Put32(out, group, static_cast<std::uint32_t>(out.size()));
            Put32(out, group + 4, static_cast<std::uint32_t>(lines.size()));
            for (const TalkLineSpec& line : lines) {
                const std::size_t at = out.size();
                // Zero filling the new line clears the name field for FixedName and the 12 bytes
                // after the speaker.
                out.resize(at + kLineBytes, 0);
                FixedName(out, at, line.name, 16);
                Put32(out, at + 16, static_cast<std::uint32_t>(line.speaker));
            }
        }
    }
    return out;
}

Bytes TalkKeyBytes(const std::vector<std::uint32_t>& keys) {
    ByteWriter out;
    for (const std::uint32_t key : keys) {
        out.U32(key);
    }
    return out.Take();
}

Bytes TalkFileBytes(const std::vector<std::optional<Bytes>>& subSections) {
    BinListWriter list;
    for (const std::optional<Bytes>& sub : subSections) {
        if (sub.has_value()) {
            list.Add(*sub);
        } else {
            list.AddEmpty();
        }
    }
    BinBlockWriter block;
    block.AddSection(0, list.Build());
    return block.Build();
}

} // namespace datakit
