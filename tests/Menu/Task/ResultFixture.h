#pragma once
// A finished mission for the result: a mission block of missions 0..42 whose mission 5 gives clear
// experience 500 and money 1000 with a par time of 120 s, two reward items, reward condition rows of
// kinds 0..5 (reward ids 0..5, character unlock bits 0..5), mission 6 as its next; level tables
// (LevelTableBlock).
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Ui/LevelTableBlock.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace valkor::test {

inline constexpr std::int32_t kResultMission = 5;

class ResultFixture : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        CGameCom::InitGameWork();
        CMissionCtrl::Init();
        GetGameWork().difficulty = 0;
        std::vector<datakit::MissionData> missions(43);
        for (datakit::MissionData& mission : missions) {
            mission.info.push_back(datakit::BlankMissionInfo());
            mission.flow.push_back({0, 0});
        }
        std::vector<MissionInfo>& info = missions[kResultMission].info;
        info[0].count56 = 500;
        info[0].count60 = 1000;
        info[0].secondTime = 120.0f;
        info[0].timeLimit = 300.0f;
        info[0].rule = 2;
        info[0].collection[0] = 3;
        info[0].collection[1] = 250; // no item
        info[0].collection3 = 7;
        for (std::int16_t kind = 0; kind <= 5; ++kind) {
            MissionInfo row = info[0];
            row.rewardKind = kind;
            row.rewardId = kind;
            row.nextMission = kind == 2 ? 6 : -1;
            if (kind == 0) {
                info[0] = row;
            } else {
                info.push_back(row);
            }
        }
        // Mission 5 starts with a story scene before its battle; mission 6 as well; mission 7 has no
        // next mission; mission 8's next lies outside the block; mission 9 goes on to 41, on stage 7.
        missions[kResultMission].story = {{0, 0, 0, 0}, {5, 0, 0, 0}};
        missions[6].story = {{0, 0, 0, 0}, {5, 0, 0, 0}};
        missions[6].flow = {{0, 5}};
        // Mission 10 opens on its first battle, a second one after it.
        missions[10].story = {{5, 0, 0, 0}, {6, 0, 0, 0}};
        missions[8].info[0].nextMission = 50;
        missions[9].info[0].nextMission = 41;
        missions[41].info[0].stage = 7;
        m_block = datakit::MissionBlock(missions);
        ASSERT_TRUE(CMissionCtrl::BindBlock(0, m_block.data(), m_block.size()));
        CMissionCtrl::SetMission(kResultMission);

        m_growth = valkor::test::LevelTableBlock(2);
        CGameCom::BindStaticTable(14408, m_growth.data(), m_growth.size());
    }
    void TearDown() override {
        CGameCom::ResetStaticTables();
        CMissionCtrl::Exit();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }

    // Character c's record of the fight.
    static void SetFight(std::int32_t c, std::uint32_t kills, std::uint32_t damage, float maxHp,
                         std::uint32_t experience) {
        ProfileEntry& entry = GetProfileWork().entry[c];
        entry.word[0] = kills;
        entry.word[2] = damage;
        entry.word[3] = experience;
        entry.word[5] = std::bit_cast<std::uint32_t>(maxHp);
    }
    static void SetClear(bool cleared, float seconds) {
        GetProfileWork().cleared = cleared ? 1 : 0;
        GetProfileWork().totalA = static_cast<std::uint32_t>(seconds * 60.0f);
    }

    std::vector<std::uint8_t> m_block;
    std::vector<std::uint8_t> m_growth;
};

} // namespace valkor::test
