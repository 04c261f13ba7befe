#pragma once
// The sample mission's story event files: event 0's commands (one of each kind), its motion table and
// its messages.

#include "tools/datakit/BinBlockWriter.h"

#include <cstdint>
#include <optional>

namespace sampledata {

// The party leader of the sample missions, the event's first cast member.
inline constexpr std::int16_t kSampleEventLeader = 0;
// A player body of the event stage, the event's second cast member: found among the stage's player
// bodies, it waves beside the leader.
inline constexpr std::int16_t kSampleEventRival = 1;
// The motions of file 16424 that event motion 1 plays: the wave, then the idle.
inline constexpr std::int32_t kSampleEventWave = 2;
inline constexpr std::int32_t kSampleEventIdle = 1;

// 16423, 16424, 16425 or 16426; none for any other file.
std::optional<datakit::Bytes> SampleMissionEventFile(std::int32_t id);

} // namespace sampledata
