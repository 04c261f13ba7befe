// Effects while the stage's intro flies: the sample mission's scene 12 loads its effect lists, the
// intro starts the background fire and waterfall and the stage's rain, and the intro's object update runs the effect controller, so a
// request queued during the flight is created and stepped before play begins.
#include "Engine/Effect/EffectCtrl.h"
#include "app/AppMain.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SampleProgram.h"
#include "tests/support/LogText.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int kFrameCap = 3000;

using valkor::test::LogText;

class IntroEffectProgram : public SampleProgram {
protected:
    IntroEffectProgram()
        : SampleProgram(
              []() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>; }) {}
};

TEST_F(IntroEffectProgram, aRequestQueuedDuringTheFlightIsCreatedBeforePlay) {
    LogText log;
    ASSERT_EQ(AppInit(), 0);
    int frame = 0;
    for (; frame < kFrameCap && !log.Has("CGameActionScene::SetPhase 0 SceneStageIntro"); ++frame) {
        RunFrame(false);
    }
    ASSERT_LT(frame, kFrameCap) << log.Text();
    RunFrame(false);
    // Between frames both workers wait, as in the sync walk.
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    ASSERT_NE(effects, nullptr);
    EXPECT_TRUE(effects->IsOwnerEffect(nullptr, "bg_fire")) << "the intro started the background fire";
    EXPECT_TRUE(effects->IsOwnerEffect(nullptr, "bg_waterfall")) << "and the waterfall";
    EXPECT_TRUE(effects->IsOwnerEffect(nullptr, "bg_rain")) << "the stage's weather from the field-effect table";
    const std::int32_t live = effects->GetLiveCount();
    EffectRequest request;
    InitEffectParam(&request, 0);
    std::snprintf(request.name, sizeof request.name, "com_smoke01");
    request.loop = 1;
    ASSERT_TRUE(effects->RequestEffect(request));
    EXPECT_EQ(effects->GetQueueCount(), 1);
    RunFrame(false);
    RunFrame(false);
    EXPECT_FALSE(log.Has("CGameActionScene::SetPhase 1 ")) << "still in the intro";
    EXPECT_EQ(effects->GetQueueCount(), 0) << "the intro's update drained the queue";
    EXPECT_EQ(effects->GetLiveCount(), live + 1);
    EXPECT_TRUE(effects->IsOwnerEffect(nullptr, "com_smoke01"));
    AppExit();
    EXPECT_EQ(CEffectCtrl::GetActive(), nullptr);
}

} // namespace
