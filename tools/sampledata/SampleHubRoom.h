#pragma once
// The hub's rooms: one generated beach per school (files 14629 to 14632: a ground, a hut, a sea drawn
// after the opaque parts, a glass pane of the alpha pass and a flag on a pole whose looping motion
// swings it), and the animated room models of schools 0 and 1 (files 9217, 9218, 9220, 9221), each one
// model whose motion of the same name runs over frames 0 to 120.

#include "tools/datakit/BinBlockWriter.h"

#include <cstdint>
#include <filesystem>

namespace datakit {
class FileNameTableWriter;
}

namespace sampledata {

inline constexpr std::int32_t kSampleRoomFiles[4] = {14629, 14630, 14631, 14632};
inline constexpr std::int32_t kSampleRoomModelFiles[4] = {9217, 9218, 9220, 9221};
// The flag's motion: frames, and how far (radians) it swings either way about the pole.
inline constexpr std::uint16_t kSampleFlagFrames = 60;
inline constexpr float kSampleFlagSwing = 0.9f;
inline constexpr std::uint16_t kSampleRoomModelFrames = 121;
// The beach members of schools 0 and 2 other than character 0, written with character 0's models.
inline constexpr std::int32_t kSampleMembers[] = {1, 2, 3, 4, 25, 97, 10, 11, 12, 13, 14};

// The room of school 0..3 (the school's colours on the ground and hut).
datakit::Bytes SampleRoomFile(std::int32_t school);
// Room model kind 0..3.
datakit::Bytes SampleRoomModelFile(std::int32_t kind);

// Names and writes the rooms and room models below `gameData`; false (with a message) on failure.
bool WriteSampleHubRoom(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
