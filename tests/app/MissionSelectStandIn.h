#pragma once
// A stand-in for the mission select in scene 0: it binds a block whose mission 0 clears once no enemy
// is left and plays it outside the story list, fills the play work as the select would and takes the hub's
// exit rule.
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Task/Control.h"
#include "Menu/Task/TaskMenuQVX.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <vector>

namespace actiontest {

// The story block the stand-in binds: mission 0 clears once no enemy is left, within `seconds`.
inline std::vector<std::uint8_t>& StoryBlock(float seconds) {
    static std::vector<std::uint8_t> bytes;
    MissionInfo info = datakit::BlankMissionInfo();
    info.stage = 0;
    info.clearKind = 2;
    info.failKind = 0;
    info.timeLimit = seconds;
    info.chara[0] = 0;
    info.rule = 0;
    const datakit::MissionData mission{{info}, {{0, 0}}, {{5, 0, 0, 0}, {6, 0, 1, 0}}};
    bytes = datakit::MissionBlock({mission});
    return bytes;
}

// What the mission select does before the hub leaves: the mission, its stage and party in the play
// work, then the hub's exit rule. Category 0 plays it as a story mission, as the select's school lists do.
template <std::uint32_t kExit, std::uint8_t kCategory = 1> class MissionSelectStandIn : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        const std::vector<std::uint8_t>& block = StoryBlock(180.0f);
        CMissionCtrl::BindBlock(0, block.data(), block.size());
        CMissionCtrl::SetMission(0);
        // Category 1 plays it as a mission of the select's other lists: the clear's normal production.
        sMsnWrk.category = kCategory;
        PlayWork& play = GetPlayWork();
        play.stageId = 0;
        play.stageNumber = 0;
        play.party[0] = 0;
        play.missionCleared = 0;
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        SetNextScene(DecideMenuExitScene(kExit, -1));
        return Vyxlib::kTaskEnd;
    }
};

} // namespace actiontest
