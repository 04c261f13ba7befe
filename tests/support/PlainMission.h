#pragma once
// Binds a one-record mission (clear kind 2, one play step) as mission 0 of the story block: the stages
// of the tests then play without the resident mission data. Keep the returned bytes while it is bound.
#include "Game/Global/MissionCtrl.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

inline std::vector<std::uint8_t> BindPlainMission(float timeLimit = 0.0f) {
    MissionInfo info = datakit::BlankMissionInfo();
    info.clearKind = 2;
    info.timeLimit = timeLimit;
    std::vector<std::uint8_t> block =
        datakit::MissionBlock({datakit::MissionData{{info}, {{0, 0}}, {{5, 0, 0, 0}}}});
    EXPECT_TRUE(CMissionCtrl::BindBlock(0, block.data(), block.size()));
    CMissionCtrl::SetMission(0);
    return block;
}
