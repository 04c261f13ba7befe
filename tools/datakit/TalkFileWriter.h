#pragma once
// Writers of the in-battle talk files: the subtitle tables of file 14061, the talk sets and key list of
// file 14084 and the mode talk sets of files 15712 and 15713. Each file is a sectioned block whose
// section 0 lists its sub-sections.

#include "tools/datakit/BinBlockWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

// One subtitle: the line's name gives its group (characters 2 and 3) and record number (characters 8
// to 12); the text may hold newlines; the cue is the voice's name in the talk bank ("" for none).
struct TalkSubtitleSpec {
    std::string line;
    std::string text;
    std::string cue;
};
Bytes TalkSubtitleTableBytes(const std::vector<TalkSubtitleSpec>& subtitles);

struct TalkLineSpec {
    std::string name;
    std::int32_t speaker = 0;
};
// Five levels of three talk types, each a list of lines.
using TalkSetSpec = std::array<std::array<std::vector<TalkLineSpec>, 3>, 5>;
Bytes TalkSetBytes(const TalkSetSpec& set);
Bytes TalkKeyBytes(const std::vector<std::uint32_t>& keys);

// The file: sub-section k is subSections[k] (none: an empty entry).
Bytes TalkFileBytes(const std::vector<std::optional<Bytes>>& subSections);

} // namespace datakit
