#include "tools/sampledata/SampleMissions.h"

#include "tools/datakit/MissionBlockWriter.h"
#include "tools/sampledata/SampleStage.h"

namespace sampledata {
namespace {

constexpr std::int32_t kStoryBlock = 14198;
constexpr std::int32_t kLastBlock = 14202;
constexpr std::int32_t kStoryMissions = 131;
constexpr std::int32_t kSchool2First = 111;
constexpr std::int32_t kSchool3First = 121;

// Defeat everything on the stage within `seconds`, opened by clearing `after` (none below 0). The sample
// has one stage of its own: every battle plays stage 0 but the boss's.
datakit::MissionData Battle(float seconds, std::int16_t after, std::int16_t reward, std::int16_t stage = 0) {
    MissionInfo info = datakit::BlankMissionInfo();
    info.chapter = 0;
    info.stage = stage;
    info.clearKind = 2;
    info.failKind = seconds > 0.0f ? 0 : 3;
    info.timeLimit = seconds;
    if (after >= 0) {
        info.openKind = 0;
        info.openValue = after;
    }
    info.chara[0] = 0;
    info.rewardKind = 3;
    info.rewardId = reward;
    info.rule = 0;
    // One play record: the goal under the start point ends no group entrance.
    datakit::MissionData mission{{info}, {{0, 0}}, {{6, 0, 1, 0}}};
    return mission;
}

} // namespace

std::optional<std::vector<std::uint8_t>> SampleMissionBlock(std::int32_t id) {
    if (id < kStoryBlock || id > kLastBlock) {
        return std::nullopt;
    }
    if (id != kStoryBlock) {
        return datakit::MissionBlock({});
    }
    std::vector<datakit::MissionData> missions(kStoryMissions);
    missions[0] = Battle(180.0f, -1, 0);
    // School 0 opens with its story part, then plays, with a story interlude inside the mission.
    missions[0].story = {{0, 0, 0, 0}, {5, 0, 0, 0}, {2, 0, 1, 0}, {6, 0, 1, 0}};
    // School 1's first mission is its story alone.
    missions[41] = Battle(0.0f, -1, -1);
    missions[41].story = {{0, 41, 41, 0}};
    missions[1] = Battle(0.0f, 0, 1);
    missions[40] = Battle(300.0f, 1, 70);
    missions[81] = Battle(300.0f, 40, 140);
    // The extra schools' first missions, each played by the school's start character; 112 opens once
    // 111 is cleared.
    missions[kSchool2First] = Battle(180.0f, -1, 2);
    missions[kSchool2First].info[0].chara[0] = 10;
    missions[kSchool2First].info[0].collection[0] = 5;
    missions[kSchool2First].info[0].collection[1] = 6;
    // Its clear pays: experience and money on top of the fight's.
    missions[kSchool2First].info[0].count56 = 1000;
    missions[kSchool2First].info[0].count60 = 500;
    missions[kSchool2First + 1] = Battle(240.0f, kSchool2First, -1, kYardStage);
    missions[kSchool2First + 1].info[0].chara[0] = 10;
    // The boss's own mission opens with 112: the boss alone on its stage.
    missions[kBossMission] = Battle(240.0f, kSchool2First, -1, kBossStage);
    missions[kBossMission].info[0].chara[0] = 10;
    missions[kSchool3First] = Battle(180.0f, -1, 3);
    missions[kSchool3First].info[0].chara[0] = 15;
    for (std::int16_t m = 82; m < 86; ++m) {
        missions[static_cast<std::size_t>(m)] = Battle(0.0f, 81, -1);
    }
    return datakit::MissionBlock(missions);
}

} // namespace sampledata
