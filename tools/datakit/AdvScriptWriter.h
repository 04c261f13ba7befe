#pragma once
// Writes the story's script files: compiled scripts (parts with key, marker and command records and a
// string table), the script banks that list them, the message data with its label lookup, the stage,
// table and face-lookup data; and compiles a text form of our own into a script and its messages.

#include "tools/datakit/BinBlockWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct AdvCommandSpec {
    std::int32_t opcode = 0;
    std::vector<std::int32_t> args; // raw words; floats by AdvFloatArg
};
std::int32_t AdvFloatArg(float value);

struct AdvPartSpec {
    // story value, sub number, message mode, part kind, spare
    std::array<std::int32_t, 5> key{};
    std::vector<std::int32_t> markers; // marker kinds
    std::vector<AdvCommandSpec> commands;
    std::vector<std::string> strings;
};

Bytes AdvPartBytes(const AdvPartSpec& part);
Bytes AdvScriptBytes(const std::vector<AdvPartSpec>& parts);
// A bank (or any directory block): section 0 lists the given entries.
Bytes AdvDirectoryBytes(const std::vector<Bytes>& entries);

struct AdvMessageSpec {
    std::int32_t number = 0;
    std::string text;
    std::string key; // voice cue name, at most 15 characters
};
// One message-data section: its groups of records.
Bytes AdvMessageDataBytes(const std::vector<std::vector<AdvMessageSpec>>& groups);
// The label naming message `number` of `group`.
std::string AdvLabel(std::int32_t group, std::int32_t number);

struct AdvStagePoint {
    float x = 0, y = 0, z = 0;
    std::int16_t id = 0;
};
struct AdvCameraSetup {
    std::int16_t motion = 0;
    std::uint16_t loop = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
};
struct AdvBasePoint {
    float x = 0, y = 0, z = 0, yaw = 0;
};
struct AdvEffectRecord {
    std::string effect;
    std::string bone;
    bool screen = false;
    bool loop = false;
};
struct AdvStageSpec {
    std::vector<AdvStagePoint> points;
    std::vector<AdvCameraSetup> cameras;
    std::vector<AdvBasePoint> bases;
    std::vector<AdvEffectRecord> effects;
};
Bytes AdvStageDataBytes(const AdvStageSpec& stage);

struct AdvMotionPhase {
    std::int32_t motion = -1;
    std::int16_t blend = 0, start = 0, end = 0, loop = 0;
    std::uint16_t toIdle = 0;
};
Bytes AdvTableDataBytes(const std::vector<AdvMotionPhase>& records);

// The text form: one command a line, "#" comments. "part VALUE SUB MODE KIND" starts a part;
// "say SPEAKER KEY TEXT..." writes a message (numbered in order, key = voice cue) and its message
// command; any other line is an opcode name and its arguments in table order (floats where the
// argument is a float; a cue argument a string). A line the reader would refuse fails with its number.
struct AdvCompiled {
    Bytes script;
    std::vector<AdvMessageSpec> messages; // group `group`
    std::string error;                    // "line N: ..." when refused
};
AdvCompiled AdvCompileScript(const std::string& text, std::int32_t group);

} // namespace datakit
