#pragma once
// Stage 0's area events: area 0's enemy group, the barrier event that closes the fight, music, a tip, a
// camera event and a trigger group; the stage file's walls, start marker, sound point, effect trigger and
// zone; and the common barrier model pack with one panel per kind.

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/FileNameTableWriter.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/datakit/StageFileWriter.h"

#include <cstdint>
#include <filesystem>

namespace sampledata {

inline constexpr std::int32_t kBarrierPackFile = 9347;
// Area 0's fight: the group and barrier events span this square around (0, kAreaFightZ).
inline constexpr float kAreaFightZ = 12.0f;
inline constexpr float kAreaFightSize = 8.0f;
inline constexpr std::int16_t kAreaFightGroup = 1;
// The fight's second wave once its group is down, and its last enemy, a brute, once that wave is down;
// their events span a wider square round the fight, so a wave comes wherever the last one fell.
inline constexpr std::int16_t kAreaSecondWaveGroup = 6;
inline constexpr std::int16_t kAreaLastEnemyGroup = 7;
inline constexpr float kAreaWaveSize = 30.0f;
// The boss's lair in the near right corner: stepping into its square brings boss 95 in, alone.
inline constexpr float kBossLairX = 13.0f;
inline constexpr float kBossLairZ = -13.0f;
inline constexpr float kBossLairSize = 6.0f;
inline constexpr std::int16_t kBossGroup = 3;
// The boss mission's arena: the same stage with the boss alone, its group event over the whole floor.
inline constexpr float kBossArenaSize = 36.0f;

// The group start point of area 0 (an area of kind 3).
inline constexpr float kGroupStartX = -8.0f;
inline constexpr float kGroupStartZ = 0.0f;
inline constexpr float kGroupStartYaw = 1.5707964f;
// The set field of area 0's cut-in set event (set field - 1 = set 0, file 10395).
inline constexpr std::int16_t kSampleCutinSetField = 1;

// The yard on the right: stepping into its square brings in the other common enemies: six group enemies
// in a ring, three dancers, a gimmick carrier, a tentacle, a ride waiting for a rider and a hostile one.
inline constexpr float kZakoYardX = 13.0f;
inline constexpr float kZakoYardZ = 9.0f;
inline constexpr float kZakoYardSize = 6.0f;
inline constexpr std::int16_t kZakoYardGroup = 4;
inline constexpr int kZakoYardGroupEnemies = 6;

// Area 0's exit in the far left corner: standing in it for a second moves the mission to area 1, on the
// same field, whose group comes in round the start as soon as the party is placed there.
inline constexpr float kAreaExitX = -13.0f;
inline constexpr float kAreaExitZ = -13.0f;
inline constexpr float kAreaExitSize = 4.0f;
inline constexpr std::int16_t kSecondAreaGroup = 8;
inline constexpr int kSecondAreaEnemies = 2;

// A boss group of area 0 whose soldier would stand inside the zone: its event lies in the far left corner,
// off every road, so it never comes, and its spot in the zone carries the zone marker.
inline constexpr std::int16_t kZoneBossGroup = 9;
inline constexpr float kZoneBossX = 5.0f;
inline constexpr float kZoneBossZ = 17.0f;
inline constexpr float kZoneBossEventX = -17.0f;
inline constexpr float kZoneBossEventZ = 17.0f;

// Mission 112 on stage 0's field: one group event over the whole floor brings everything in as play
// begins: a ride waiting for a rider a few steps behind the start, a ring of three dancers on their
// spot ahead on the left, six group enemies and a gimmick carrier over on the right, a hostile ride behind the
// start and boss 95 in its lair.
inline constexpr std::int16_t kYardMissionGroup = 10;
inline constexpr float kYardRideX = -2.5f;
inline constexpr float kYardRideZ = -3.0f;
inline constexpr float kYardRingX = -2.2f;
inline constexpr float kYardRingZ = 7.0f;
inline constexpr std::int16_t kYardRingRadius = 2;
inline constexpr int kYardRingDancers = 3;
void AddYardMissionRecords(datakit::PlacementWriter& writer);

// Area 0's records of the placement file (enemy records in category 0, events in category 3).
void AddSampleAreaRecords(datakit::PlacementWriter& writer);
// The boss arena's records: boss 95 at its lair and the group event that brings it in.
void AddBossArenaRecords(datakit::PlacementWriter& writer);
// The event stage's story event area: a few steps ahead of where the party starts, playing event 0.
inline constexpr float kEventAreaX = 0.0f;
inline constexpr float kEventAreaZ = 5.0f;
inline constexpr float kEventAreaSize = 3.0f;
// The event's second cast member, a player body standing away on the right from the start on.
inline constexpr float kEventRivalX = 9.0f;
inline constexpr float kEventRivalZ = 14.0f;
inline constexpr std::int16_t kEventRivalGroup = 3;
void AddEventStageRecords(datakit::PlacementWriter& writer);
// The stage file's stage-wide areas.
void AddSampleStageAreas(datakit::StageFileWriter& writer);
datakit::Bytes BarrierPackFile();

bool WriteSampleAreas(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
