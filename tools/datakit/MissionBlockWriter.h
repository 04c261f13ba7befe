#pragma once
// Writes a mission block: the mission count, one index record per mission, then each mission's info,
// flow and story records.

#include "Game/Global/MissionCtrl.h"

#include <cstdint>
#include <vector>

namespace datakit {

struct MissionData {
    std::vector<MissionInfo> info;
    std::vector<MissionFlowRecord> flow;
    std::vector<MissionStoryRecord> story;
};

// An info record whose values are all "none" (-1), with no time limit, no failure (3) and no reward.
MissionInfo BlankMissionInfo();

std::vector<std::uint8_t> MissionBlock(const std::vector<MissionData>& missions);

} // namespace datakit
