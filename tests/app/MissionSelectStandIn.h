#pragma once
// A stand-in for the mission select in scene 0: it binds a block whose mission 0 clears once no enemy
// is left and plays it outside the story list, fills the play work as the select would and takes the hub's
// exit rule.
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Task/Control.h"
#include "Menu/Task/TaskMenuQVX.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <utility>
#include <vector>

namespace actiontest {

// The story block the stand-in binds: mission 0 clears once no enemy is left, within `seconds`, on the
// placement of stage id `stage`, or by another clear kind with its two parameters; with the story
// records `story` (by default one play record, then the result).
inline std::vector<std::uint8_t>& StoryBlock(float seconds, std::uint16_t clearKind = 2, std::int16_t stage = 0,
                                             std::int16_t clearP = 0, std::int16_t clearQ = 0,
                                             std::vector<MissionStoryRecord> story = {{6, 0, 1, 0}}) {
    static std::vector<std::uint8_t> bytes;
    MissionInfo info = datakit::BlankMissionInfo();
    info.stage = stage;
    info.clearKind = clearKind;
    info.clearParam[0] = clearP;
    info.clearParam[1] = clearQ;
    info.failKind = 0;
    info.timeLimit = seconds;
    info.chara[0] = 0;
    info.rule = 0;
    const datakit::MissionData mission{{info}, {{0, 0}}, std::move(story)};
    bytes = datakit::MissionBlock({mission});
    return bytes;
}

// What the mission select does before the hub leaves: the mission, its stage and party in the play
// work, then the hub's exit rule.
// `kClearKind` 8: the mission never clears (a stage that stays in play). `kCategory` 0 plays it as a story
// mission, as the select's school lists do. `kStage`: the stage id of the mission's placement on stage 0's
// field; `kMusic`: the play work's music number.
template <std::uint32_t kExit, std::uint16_t kClearKind = 2, std::uint8_t kCategory = 1, std::int16_t kStage = 0,
          std::int32_t kMusic = 0>
class MissionSelectStandIn : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        const std::vector<std::uint8_t>& block = StoryBlock(180.0f, kClearKind, kStage);
        CMissionCtrl::BindBlock(0, block.data(), block.size());
        CMissionCtrl::SetMission(0);
        // Category 1 plays it as a mission of the select's other lists: the clear's normal production.
        sMsnWrk.category = kCategory;
        PlayWork& play = GetPlayWork();
        play.stageId = kStage;
        play.stageNumber = 0;
        play.musicNumber = kMusic;
        play.party[0] = 0;
        play.missionCleared = 0;
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        SetNextScene(DecideMenuExitScene(kExit, -1));
        return Vyxlib::kTaskEnd;
    }
};

// A mission that never clears with the flow `s_flow`: by default it plays, then, once the leader has
// reached the goal, brings in the group of the type-22 trigger of key 1 (story value 1).
class GroupFlowStandIn : public MissionSelectStandIn<MENU_EXIT_MISSION, 8> {
public:
    std::uint32_t Init() override {
        const std::uint32_t state = MissionSelectStandIn::Init();
        const std::vector<std::uint8_t>& block = StoryBlock(180.0f, 8, 0, 0, 0, s_flow);
        CMissionCtrl::BindBlock(0, block.data(), block.size());
        CMissionCtrl::SetMission(0);
        sMsnWrk.category = 1;
        return state;
    }
    static inline std::vector<MissionStoryRecord> s_flow = {{5, 0, 0, 0}, {6, 0, 1, 0}};
};

} // namespace actiontest
