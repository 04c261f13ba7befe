// The story on the program with the sample data, through the real frame loop (update worker, sync
// walk, render worker), driven by the test's own pad between frames. School 0's talk window hangs its
// push-button prompt and its auto icon at the window's joints, and the chapter's smoke puff is drawn
// by the story's own effects. A story interlude inside a mission: in play the mission reaches its
// kind-2 story record, the stage's host runs the story task as its child, the senior's line shows in
// the talk window and A moves it on; the task ends without asking for a scene and the stage plays on
// with its own effects.
#include "Adv/MissionEventPlayer.h"
#include "Adv/Obj/AdvShadowCtrl.h"
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Scene/GameActionScene.h"
#include "GameRender/CascadeVariantShadowRender.h"
#include "GameRender/LensFlare.h"
#include "GameRender/VelocityBlurRender.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/StagePadProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kLoadCap = 3000;
constexpr int kWaitCap = 900;

// The mission select's stand-in with mission 0's records as the sample's: play, the interlude
// (chapter 1), the result; the mission never clears by itself.
class InterludeSelect : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION> {
public:
    std::uint32_t Init() override {
        const std::uint32_t run = MissionSelectStandIn::Init();
        const std::vector<std::uint8_t>& block =
            // After the interlude the flow plays on (the sample's goal, under the start point, moves it to
            // its next entry: play again, not a group's entrance).
            actiontest::StoryBlock(180.0f, 8, 0, 0, 0, {{5, 0, 0, 0}, {2, 0, 1, 0}, {5, 0, 1, 0}});
        CMissionCtrl::BindBlock(0, block.data(), block.size());
        CMissionCtrl::SetMission(0);
        return run;
    }
};

// In place of the notice: school 0's chapter at once.
class ChapterShortcut : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        CMissionCtrl::SetMission(0);
        SetNextScene(15);
        return Vyxlib::kTaskEnd;
    }
};

class StoryTalkProgram : public PadDrivenProgram {
protected:
    StoryTalkProgram() : PadDrivenProgram([]() -> Vyxlib::CTask* { return new ChapterShortcut; }, kLoadCap) {}
    ~StoryTalkProgram() override {
        if (m_started) {
            AppExit();
        }
    }
    // The share of the read-back frame's pixels in the box (thousandths of the frame) that `match`
    // picks, and the share of all such pixels that lie inside the box.
    template <typename Match>
    static std::pair<double, double> Shares(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                            std::uint32_t height, const std::uint32_t box[4], Match match) {
        std::uint32_t inside = 0;
        std::uint32_t boxed = 0;
        std::uint32_t all = 0;
        for (std::uint32_t y = 0; y < height; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                const bool in = x >= box[0] * width / 1000 && x < box[2] * width / 1000 &&
                                y >= box[1] * height / 1000 && y < box[3] * height / 1000;
                const bool m = match(p);
                all += m ? 1 : 0;
                inside += in && m ? 1 : 0;
                boxed += in ? 1 : 0;
            }
        }
        return {boxed > 0 ? static_cast<double>(inside) / boxed : 0.0,
                all > 0 ? static_cast<double>(inside) / all : 0.0};
    }
    bool m_started = false;
};

TEST_F(StoryTalkProgram, thePushButtonPromptAndTheAutoIconHangAtTheWindowsJoints) {
    m_started = AppInit() == 0;
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(RunUntil([&] { return Logged("CAdvTalkWindow: state 0 -> 4"); })) << Log();
    // The prompt opens over a few frames.
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels = readback::ReadBackBuffer(&width, &height);
    ASSERT_FALSE(pixels.empty());
    // The prompt's green glyph at the window's bottom right (layout (760, -480)), none elsewhere.
    const auto green = [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 120 && p[2] < 150; };
    const std::uint32_t prompt[4] = {860, 900, 940, 990};
    const auto [promptFill, promptShare] = Shares(pixels, width, height, prompt, green);
    EXPECT_GT(promptFill, 0.05) << "the prompt stands at its joint";
    EXPECT_GT(promptShare, 0.9) << "and nowhere else";

    // Y turns auto mode on: its icon shows at the window's top right (layout (700, -300)).
    const auto yellow = [](const std::uint8_t* p) {
        return p[0] > 200 && p[1] > 160 && p[1] < 220 && p[2] < 90;
    };
    const std::uint32_t icon[4] = {825, 755, 905, 800};
    EXPECT_LT(Shares(pixels, width, height, icon, yellow).first, 0.05) << "no icon before auto mode";
    Hold(platform::input::kXInputY);
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
    }
    pixels = readback::ReadBackBuffer(&width, &height);
    EXPECT_GT(Shares(pixels, width, height, icon, yellow).first, 0.3) << "the auto icon at its joint";

    // The next message, the senior's, puffs smoke on his head: the story's own effects are created,
    // handed over and drawn.
    ASSERT_TRUE(RunUntil([&] { return Logged("CAdvScriptCtrl: message ms00text00001"); })) << Log();
    const auto drawn = [] {
        CEffectCtrl* effects = CEffectCtrl::GetActive();
        return effects != nullptr && effects->GetLiveCount() > 0 && effects->GetDrawCount() > 0;
    };
    EXPECT_TRUE(RunUntil(drawn, 60));
}

// With the lens flare on and its source where the story camera looks, the story's scene controller
// follows it each update and the sync walk hands a flare at the screen's centre to the draw.
TEST_F(StoryTalkProgram, theLensFlareFollowsTheStoryCamera) {
    m_started = AppInit() == 0;
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(RunUntil([&] { return Logged("CAdvTalkWindow: state 0 -> 4"); })) << Log();
    const CAdvShadowCtrl* scene = CAdvShadowCtrl::GetCurrent();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetSceneCamera(), nullptr);
    const LensFlareState* flare = GetLensFlareState();
    EXPECT_FALSE(flare->m_Drawn.m_Draw) << "the flare is off by default";
    Vector4 target;
    scene->GetSceneCamera()->GetTarget(&target, true);
    Vyxlib::GetRenderSettings().m_Switch.m_LensFlareEnable = 1;
    Vyxlib::GetRenderSettings().m_LensFlareVector = target;
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
    }
    Vyxlib::GetRenderSettings().m_Switch.m_LensFlareEnable = 0;
    EXPECT_TRUE(flare->m_Drawn.m_Draw);
    EXPECT_NEAR(flare->m_Drawn.m_ScreenPos.x, 0.5f, 0.1f);
    EXPECT_NEAR(flare->m_Drawn.m_ScreenPos.y, 0.5f, 0.1f);
}

class StoryInterludeProgram : public StagePadProgram {
protected:
    StoryInterludeProgram()
        : StagePadProgram(kWaitCap, []() -> Vyxlib::CTask* { return new InterludeSelect; }) {}

    CGameActionScene* StartPlay() {
        const bool playing = StartToPlay(kLoadCap);
        const StoryModeHooks& story = GetStoryModeHooks();
        auto* player = story.missionEventPlayer != nullptr
                           ? dynamic_cast<CMissionEventPlayer*>(story.missionEventPlayer())
                           : nullptr;
        return playing && player != nullptr ? player->GetStage() : nullptr;
    }
    // Whether `line` was logged after the first `from` characters of the log.
    bool LoggedAfter(const std::string& line, std::size_t from) {
        const std::string log = Log();
        return log.size() > from && log.find(line, from) != std::string::npos;
    }
};

TEST_F(StoryInterludeProgram, theInterludeTalksOverTheStageAndPlayGoesOnWithoutASceneRequest) {
    CGameActionScene* stage = StartPlay();
    ASSERT_NE(stage, nullptr) << Log();
    CEffectCtrl* stageEffects = &stage->Work().effectCtrl;
    ASSERT_EQ(CEffectCtrl::GetActive(), stageEffects);

    // Between frames both workers wait: the mission reaches its interlude record as the stage would.
    const std::size_t from = Log().size();
    CMissionCtrl::SetCurrentStoryIndex(1);
    stage->SetSceneFlag(kSceneStoryDue);
    // The line is revealed whole and waits for A.
    ASSERT_TRUE(RunUntil([&] { return LoggedAfter("CAdvTalkWindow: state 0 -> 4", from); }))
        << Log().substr(from);
    EXPECT_TRUE(LoggedAfter("CTaskAdventure: mode 4 -> 5\n", from));
    EXPECT_TRUE(LoggedAfter("CAdvScriptCtrl: message ", from)) << "the interlude's part was found";
    // The story's own controller holds the stage's effect list too, over the stage's built file.
    const CEffectCtrl* storyEffects = CEffectCtrl::GetActive();
    ASSERT_NE(storyEffects, nullptr);
    EXPECT_NE(storyEffects, stageEffects);
    EXPECT_GE(storyEffects->FindDataSet(14090), 0) << "the stage's effects are the story's too";

    // The talk window's blue box stands at the bottom of the frame the story draws.
    Frame();
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> pixels = readback::ReadBackBuffer(&width, &height);
    ASSERT_FALSE(pixels.empty());
    readback::SaveShot("story_interlude", pixels, width, height);
    const std::uint8_t* window =
        &pixels[(static_cast<std::size_t>(height * 92 / 100) * width + width / 2) * 4];
    EXPECT_GT(window[2], 90) << "the window's blue";

    // A moves the line on; the part ends, fades and the task ends itself.
    ASSERT_TRUE(PressUntil(platform::input::kXInputA, [&] {
        return LoggedAfter("CTaskAdventure: mode 9 -> 11\n", from);
    })) << Log().substr(from);
    ASSERT_TRUE(RunUntil([&] { return (stage->GetSceneFlags() & kSceneStoryDone) != 0; }))
        << Log().substr(from);
    EXPECT_FALSE(LoggedAfter("TControl: scene", from)) << "an interlude asks for no scene";
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), 1);
    EXPECT_EQ(CEffectCtrl::GetActive(), stageEffects) << "the stage's effects are the current ones again";
    EXPECT_TRUE(CResManager::IsBuilt(14090)) << "the stage keeps its effect list";
    EXPECT_GE(stageEffects->FindDataSet(14090), 0);

    // Play goes on: the stage stays in play for a second more.
    for (int frame = 0; frame < 60; ++frame) {
        Frame();
    }
    EXPECT_EQ(stage->GetPhase(), PLAY_PHASE_UPDATE);
    EXPECT_FALSE(LoggedAfter("TControl: scene", from));
}

// The interlude as play reaches it: the stage's phase stops drawing it and lets its effects go, the host
// runs the story, and once it is back the effects load again and the flow's next record (play) goes on.
TEST_F(StoryInterludeProgram, theInterludePhaseHidesTheStageForTheStoryThenTheFlowsNextRecordPlays) {
    CGameActionScene* stage = StartPlay();
    ASSERT_NE(stage, nullptr) << Log();
    const std::size_t from = Log().size();
    CMissionCtrl::SetCurrentStoryIndex(1);
    stage->SetPhase(PLAY_PHASE_RELOAD_EFFECT);
    ASSERT_TRUE(RunUntil([&] { return LoggedAfter("CAdvTalkWindow: state 0 -> 4", from); }))
        << Log().substr(from);
    EXPECT_NE(stage->GetSceneFlags() & kSceneRebuilding, 0u) << "the stage is not drawn under the story";
    EXPECT_EQ(stage->GetPhase(), PLAY_PHASE_RELOAD_EFFECT);
    ASSERT_TRUE(PressUntil(platform::input::kXInputA, [&] {
        return LoggedAfter("CTaskAdventure: mode 9 -> 11\n", from);
    })) << Log().substr(from);
    ASSERT_TRUE(RunUntil([&] { return LoggedAfter("CGameActionScene::SetPhase 5 ", from); })) << Log().substr(from);
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), 2) << "the flow moved past the interlude";
    EXPECT_EQ(stage->GetSceneFlags() & (kSceneRebuilding | kSceneStoryDue | kSceneStoryDone), 0u);
    EXPECT_EQ(CEffectCtrl::GetActive(), &stage->Work().effectCtrl);
    ASSERT_TRUE(RunUntil([&] { return stage->GetPhase() == PLAY_PHASE_UPDATE; })) << Log().substr(from);
    const std::uint32_t drawn = stage->GetDrawnFrames();
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
    }
    EXPECT_GT(stage->GetDrawnFrames(), drawn) << "the stage is drawn again";
    EXPECT_FALSE(LoggedAfter("TControl: scene", from)) << "an interlude asks for no scene";
}

// Benches and program tests end the program during play, where the stage's Exit never runs, and start
// it again: the stage's renderers go with the program, and the next start's chapter draws its shadow
// casters into targets of its own device.
TEST_F(StoryInterludeProgram, aProgramEndedInPlayLeavesTheNextStartsChapterItsOwnShadowTargets) {
    ASSERT_TRUE(StartToPlay(kLoadCap)) << Log();
    ASSERT_NE(PeekSharedCascadeShadowRender(), nullptr);
    AppExit();
    m_started = false;
    EXPECT_EQ(CActCastThreadCtrl::GetInstance(), nullptr);
    EXPECT_EQ(PeekSharedCascadeShadowRender(), nullptr);
    EXPECT_EQ(CVelocityBlurRender::Get(), nullptr);

    ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new ChapterShortcut; });
    const std::size_t from = Log().size();
    m_started = AppInit() == 0;
    ASSERT_TRUE(m_started);
    ASSERT_TRUE(RunUntil([&] { return LoggedAfter("CAdvTalkWindow: state 0 -> 4", from); }, kLoadCap))
        << Log().substr(from);
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
    }
    EXPECT_FALSE(LoggedAfter("cannot be drawn into together", from)) << Log().substr(from);
}

} // namespace
