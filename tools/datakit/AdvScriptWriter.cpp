/*
 * Encodes story scripts, messages, stage data and motion tables as binary, and compiles a
 * line-based text form into a script and its messages. Compilation gathers part specs and
 * messages; AdvPartBytes then encodes each part, and AdvDirectoryBytes wraps the encoded parts in
 * a block with one section. The messages come back as records, which AdvMessageDataBytes can
 * encode separately. Offsets inside a part, a message section or a stage count from the start of
 * that piece. Where an offset is not known in advance, the writer reserves zeros and patches them
 * once the data is laid down.
 */
#include "tools/datakit/AdvScriptWriter.h"

#include "Adv/Script/AdvOpcodeTable.h"
#include "tools/datakit/ByteWriter.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace datakit {

namespace {

// Fills a field of exactly `size` bytes, cutting the text to size - 1 so that at least one zero
// ends it. With size 16, a 20-character text keeps 15 characters and gets one zero. The size must
// be at least 1, because size - 1 would wrap around at zero.
void FixedString(ByteWriter& w, const std::string& text, std::size_t size) {
    const std::size_t n = std::min(text.size(), size - 1);
    w.Bytes(text.data(), n);
    w.Zeros(size - n);
}

} // namespace

// Carries the float's bit pattern in an integer word without converting the value: 1.0f becomes
// 0x3F800000, not 1. This lets float arguments share the one vector of raw words in a command.
std::int32_t AdvFloatArg(float value) {
    std::int32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

// Lays out header, key, markers, commands, string offsets and string text, in that order. The key
// block starts at 32 and takes 24 bytes, so markers start at 56. With one marker and one
// two-argument command, the commands start at 64 and the string offsets at 76.
Bytes AdvPartBytes(const AdvPartSpec& part) {
    ByteWriter w;
    w.Zeros(32);
    const std::uint32_t keyOffset = static_cast<std::uint32_t>(w.Size());
    w.I32(0);
    for (std::int32_t v : part.key) {
        w.I32(v);
    }
    const std::uint32_t markerOffset = static_cast<std::uint32_t>(w.Size());
    for (std::int32_t kind : part.markers) {
        w.I32(0);
        w.I32(kind);
    }
    const std::uint32_t commandOffset = static_cast<std::uint32_t>(w.Size());
    // Commands are packed with no length or argument count, so finding the next one depends on
    // knowing how many arguments each opcode takes.
    for (const AdvCommandSpec& c : part.commands) {
        w.I32(c.opcode);
        for (std::int32_t a : c.args) {
            w.I32(a);
        }
    }
    const std::uint32_t stringOffset = static_cast<std::uint32_t>(w.Size());
    w.Zeros(4 * part.strings.size());
    for (std::size_t i = 0; i < part.strings.size(); ++i) {
        // The size is read just before the text is appended, so it is the offset at which this
        // string begins.
        w.PatchU32(stringOffset + 4 * i, static_cast<std::uint32_t>(w.Size()));
        w.CString(part.strings[i]);
    }
    w.AlignTo(4);
    const std::uint32_t header[8] = {0,
                                     1,
                                     static_cast<std::uint32_t>(part.markers.size()),
                                     static_cast<std::uint32_t>(part.commands.size()),
                                     stringOffset,
                                     keyOffset,
                                     markerOffset,
                                     commandOffset};
    for (int i = 0; i < 8; ++i) {
        w.PatchU32(4 * static_cast<std::size_t>(i), header[i]);
    }
    return w.Take();
}

Bytes AdvDirectoryBytes(const std::vector<Bytes>& entries) {
    BinListWriter list;
    for (const Bytes& e : entries) {
        list.Add(e);
    }
    BinBlockWriter block;
    block.AddSection(0, list.Build());
    return block.Build();
}

Bytes AdvScriptBytes(const std::vector<AdvPartSpec>& parts) {
    std::vector<Bytes> entries;
    for (const AdvPartSpec& p : parts) {
        entries.push_back(AdvPartBytes(p));
    }
    return AdvDirectoryBytes(entries);
}

// Writes the records of all groups first and all texts after them, which keeps each group's
// 48-byte records contiguous. For one group with one message, the group table is at 8, the record
// at 16 and the text at 64. Text offsets are unknown during the first pass, so recordAt remembers
// where each record began.
Bytes AdvMessageDataBytes(const std::vector<std::vector<AdvMessageSpec>>& groups) {
    ByteWriter w;
    w.I32(0);
    w.I32(static_cast<std::int32_t>(groups.size()));
    const std::size_t table = w.Size();
    w.Zeros(8 * groups.size());
    std::vector<std::vector<std::size_t>> recordAt(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        w.PatchU32(table + 8 * g, static_cast<std::uint32_t>(groups[g].size()));
        // An empty group has count 0 but still gets an offset, the place where the following data
        // lands.
        w.PatchU32(table + 8 * g + 4, static_cast<std::uint32_t>(w.Size()));
        for (const AdvMessageSpec& m : groups[g]) {
            recordAt[g].push_back(w.Size());
            w.I32(0);
            w.I32(0);
            w.I32(m.number);
            w.I32(0); // text offset, patched below
            w.Zeros(16);
            FixedString(w, m.key, 16);
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (std::size_t i = 0; i < groups[g].size(); ++i) {
            w.PatchU32(recordAt[g][i] + 12, static_cast<std::uint32_t>(w.Size()));
            w.CString(groups[g][i].text);
        }
    }
    w.AlignTo(4);
    return w.Take();
}

// The remainders keep the numbers within their digit widths: group 3 with number 12 gives
// "ms03text00012", and so does group 103.
std::string AdvLabel(std::int32_t group, std::int32_t number) {
    char text[32];
    std::snprintf(text, sizeof(text), "ms%02dtext%05d", group % 100, number % 100000);
    return text;
}

// The 24-byte header holds the base count at 4 and the offsets of points, cameras, bases and
// effects at 8, 12, 16 and 20. Only the bases have their count stored. Points, cameras and bases
// take 16 bytes each and effects 100, so two points, one camera and one base put the four tables
// at 24, 56, 72 and 88.
Bytes AdvStageDataBytes(const AdvStageSpec& stage) {
    ByteWriter w;
    w.I32(0);
    w.I16(static_cast<std::int16_t>(stage.bases.size()));
    w.I16(0);
    w.Zeros(16);
    w.PatchU32(8, static_cast<std::uint32_t>(w.Size()));
    for (const AdvStagePoint& p : stage.points) {
        w.F32(p.x);
        w.F32(p.y);
        w.F32(p.z);
        w.I16(p.id);
        w.I16(0);
    }
    w.PatchU32(12, static_cast<std::uint32_t>(w.Size()));
    for (const AdvCameraSetup& c : stage.cameras) {
        w.I16(c.motion);
        w.U16(c.loop);
        w.I32(c.start);
        w.I32(c.end);
        w.I32(0);
    }
    w.PatchU32(16, static_cast<std::uint32_t>(w.Size()));
    for (const AdvBasePoint& b : stage.bases) {
        w.F32(b.x);
        w.F32(b.y);
        w.F32(b.z);
        w.F32(b.yaw);
    }
    w.PatchU32(20, static_cast<std::uint32_t>(w.Size()));
    for (const AdvEffectRecord& e : stage.effects) {
        FixedString(w, e.effect, 64);
        FixedString(w, e.bone, 32);
        w.U16(e.screen ? 1 : 0);
        w.U16(e.loop ? 1 : 0);
    }
    return w.Take();
}

// Each record takes 16 bytes after the leading count, so record i starts at 4 + 16 * i.
Bytes AdvTableDataBytes(const std::vector<AdvMotionPhase>& records) {
    ByteWriter w;
    w.I32(static_cast<std::int32_t>(records.size()));
    for (const AdvMotionPhase& r : records) {
        w.I32(r.motion);
        w.I16(r.blend);
        w.I16(0);
        w.I16(r.start);
        w.I16(r.end);
        w.I16(r.loop);
        w.U16(r.toIdle);
    }
    return w.Take();
}

// Stops at the first refused line. Text without any commands or parts is not an error and yields a
// script with an empty directory.
AdvCompiled AdvCompileScript(const std::string& text, std::int32_t group) {
    AdvCompiled out;
    std::vector<AdvPartSpec> parts;
    std::istringstream in(text);
    std::string line;
    std::int32_t lineNo = 0;
    // Clears the partial output, so a result with an error never carries messages from earlier
    // lines. The lambda returns a copy of `out`, which lets callers write `return fail(...)`.
    auto fail = [&](const std::string& why) {
        out.error = "line " + std::to_string(lineNo) + ": " + why;
        out.script.clear();
        out.messages.clear();
        return out;
    };
    // Reuses the index of an equal string already in this part, so duplicates are stored once.
    // Indexes are valid only within the part, as each has its own table.
    auto stringIndex = [](AdvPartSpec& part, const std::string& s) {
        for (std::size_t i = 0; i < part.strings.size(); ++i) {
            if (part.strings[i] == s) {
                return static_cast<std::int32_t>(i);
            }
        }
        part.strings.push_back(s);
        return static_cast<std::int32_t>(part.strings.size() - 1);
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // The cut happens before any parsing, so a '#' inside the text of a "say" line ends that
        // text too.
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) {
            line.resize(hash);
        }
        std::istringstream words(line);
        std::string name;
        if (!(words >> name)) {
            continue;
        }
        if (name == "part") {
            AdvPartSpec part;
            // Only four of the five key words are read; the last keeps its zero.
            for (int i = 0; i < 4; ++i) {
                if (!(words >> part.key[static_cast<std::size_t>(i)])) {
                    return fail("part needs value, sub number, message mode and kind");
                }
            }
            if (part.key[3] < 0 || part.key[3] > 4) {
                return fail("part kind outside 0-4");
            }
            parts.push_back(part);
            continue;
        }
        if (parts.empty()) {
            return fail("command before the first part");
        }
        // The reference stays valid for the rest of this pass, because `parts` grows only in the
        // branch above, which never reaches here.
        AdvPartSpec& part = parts.back();
        if (name == "say") {
            std::int32_t speaker = 0;
            std::string key;
            if (!(words >> speaker >> key)) {
                return fail("say needs a speaker and a key");
            }
            // The key goes into a 16-byte field that must end in a zero; a longer one would be cut
            // silently by FixedString.
            if (key.size() > 15) {
                return fail("key longer than 15 characters");
            }
            std::string rest;
            std::getline(words, rest);
            const std::size_t start = rest.find_first_not_of(' ');
            rest = start == std::string::npos ? std::string() : rest.substr(start);
            // Turns each typed backslash and 'n' into a real newline character.
            for (std::size_t at; (at = rest.find("\\n")) != std::string::npos;) {
                rest.replace(at, 2, "\n");
            }
            // Numbers run on across parts, since `messages` is shared by the whole script. The
            // number must be taken before the push, so that the first message is 0 and its label
            // matches its record.
            const std::int32_t number = static_cast<std::int32_t>(out.messages.size());
            out.messages.push_back({number, rest, key});
            part.commands.push_back({33, {speaker, stringIndex(part, AdvLabel(group, number))}});
            continue;
        }
        std::int32_t opcode = -1;
        for (std::int32_t i = 0; i < kAdvOpcodeCount; ++i) {
            if (name == AdvOpcodeNames[i]) {
                opcode = i;
            }
        }
        if (opcode < 0) {
            return fail("unknown command \"" + name + "\"");
        }
        AdvCommandSpec command{opcode, {}};
        const AdvArgDesc& desc = AdvCommandDescTable[opcode];
        // The table sets how many words are consumed and how each is stored: strings and cues as
        // an index into the part's strings, floats as bits, the rest as integers.
        for (std::uint32_t a = 0; a < desc.count; ++a) {
            const std::uint8_t kind = AdvArgKindTable[desc.types[a]];
            std::string word;
            if (!(words >> word)) {
                return fail(name + " needs " + std::to_string(desc.count) + " arguments");
            }
            try {
                if (kind == kAdvArgString || kind == kAdvArgCue) {
                    command.args.push_back(stringIndex(part, word));
                } else if (kind == kAdvArgFloat) {
                    command.args.push_back(AdvFloatArg(std::stof(word)));
                } else {
                    std::size_t used = 0;
                    command.args.push_back(std::stoi(word, &used));
                    // std::stoi stops quietly at the first character it can't use: "12ab" gives 12
                    // with `used` at 2 of 4, so the lengths are compared to refuse it.
                    if (used != word.size()) {
                        return fail("\"" + word + "\" is not an integer");
                    }
                }
            } catch (const std::exception&) {
                return fail("\"" + word + "\" is not a number");
            }
        }
        std::string extra;
        if (words >> extra) {
            return fail("too many arguments for " + name);
        }
        part.commands.push_back(command);
    }
    out.script = AdvScriptBytes(parts);
    return out;
}

} // namespace datakit
