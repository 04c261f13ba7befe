// The area swap on the sample stage through the real frame loop: the leader stands in area 0's exit (a
// type-23 area) for a second, play leaves for the swap, the stage is neither drawn nor updated while the
// next area is set up, and play comes back in area 1 on the same field with the party at the start and
// area 1's group coming in round it. With VALKOR_SHOT_DIR set the exit and area 1 are saved for a person
// to look at.
#include "Engine/Effect/ScreenFade.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Scene/FieldCtrl.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Sound/ActTalkManager.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/StagePadProgram.h"
#include "tools/sampledata/SampleAreas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kFrameCap = 3000;

class AreaSwapProgram : public StagePadProgram {
protected:
    AreaSwapProgram() : StagePadProgram(kFrameCap) {}
};

TEST_F(AreaSwapProgram, theExitMovesPlayToAreaOneOnTheSameFieldWithThePartyAtTheStart) {
    ASSERT_TRUE(StartToPlay(kFrameCap)) << Log();
    auto* scene = dynamic_cast<CGameActionScene*>(sMsnWrk.stage);
    CActPlayable* leader = CPlayerCtrl::GetInstance()->GetPlayable(0);
    const CFieldCtrl* fields = CFieldCtrl::GetActive();
    ASSERT_TRUE(scene != nullptr && leader != nullptr && fields != nullptr && fields->GetCurrent() != nullptr);
    const CField* field = fields->GetCurrent();
    ASSERT_EQ(scene->GetStageIndex(), 0);
    Vector4 start;
    leader->GetPos(&start);
    Vector4 at = start;
    leader->SetPos(Vector4{sampledata::kAreaExitX, at.y, sampledata::kAreaExitZ, 1.0f});
    ASSERT_TRUE(RunUntil([scene] { return scene->GetPhase() == PLAY_PHASE_SWAP_AREA; }, 300))
        << "a second in the exit leaves play\n"
        << Log();
    readback::SaveFrameShot("area_swap_exit");
    // A talk still held when the area is left is cut: the swap does not wait on it.
    CActTalkManager& talk = scene->Work().talk;
    (void)talk.Activate(1);
    talk.SetHalted(true);
    ASSERT_TRUE(talk.IsTalking());

    // While the rebuild flag is up the render worker draws nothing of the stage.
    ASSERT_TRUE(RunUntil([scene] { return (scene->GetSceneFlags() & kSceneRebuilding) != 0; }, 300)) << Log();
    Frame(); // a frame already begun may still draw
    const std::uint32_t drawn = scene->GetDrawnFrames();
    int hiddenFrames = 0;
    while ((scene->GetSceneFlags() & kSceneRebuilding) != 0 && hiddenFrames < 600) {
        Frame();
        ++hiddenFrames;
    }
    EXPECT_LT(hiddenFrames, 600) << Log();
    EXPECT_FALSE(talk.IsTalking());
    EXPECT_LE(scene->GetDrawnFrames(), drawn + 1) << "the stage is not drawn while its area is rebuilt";

    ASSERT_TRUE(RunUntil([scene] { return scene->GetPhase() == PLAY_PHASE_UPDATE; }, 600)) << Log();
    EXPECT_TRUE(Logged("CGameActionScene::SceneSwapArea: area 1 on stage number 0")) << Log();
    EXPECT_EQ(scene->GetStageIndex(), 1);
    EXPECT_EQ(CEventCtrl::GetInstance()->GetStageIndex(), 1);
    EXPECT_EQ(CEventCtrl::GetInstance()->CountAreaType(23), 0) << "area 0's exit is gone with its events";
    EXPECT_EQ(fields->GetCurrent(), field) << "the same stage number keeps the field";
    leader->GetPos(&at);
    EXPECT_LT(std::hypot(at.x - start.x, at.z - start.z), 1.0f)
        << "the leader is back where play started: " << at.x << " " << at.z;

    // Area 1's group comes in round the start.
    const auto areaOneEnemies = [] {
        const CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
        int count = 0;
        for (std::int32_t i = 0; enemies != nullptr && i < enemies->GetNum(); ++i) {
            const CActCharacter* enemy = enemies->GetActor(i);
            Vector4 pos;
            if (enemy != nullptr && enemy->IsActive()) {
                enemy->GetPos(&pos);
                count += std::fabs(pos.z - 2.0f) < 3.0f && std::fabs(pos.x) < 5.0f ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_TRUE(RunUntil([&] { return areaOneEnemies() >= sampledata::kSecondAreaEnemies; }, 600)) << Log();
    EXPECT_GT(scene->GetDrawnFrames(), drawn + 1) << "the new area is drawn";
    // Half a second on, play is out of the swap's fade.
    for (int frame = 0; frame < 35; ++frame) {
        Frame();
    }
    readback::SaveFrameShot("area_swap_area1");
    EXPECT_LT(ScreenFade::GetFadeChannels().value[0], 0.01f) << "play comes back out of the swap's fade";
}

} // namespace
