// The action scene's frame on a started engine: the order in which Init, Exit, the object update, the
// sync walk and the draw reach the HUD, the story-event player and the scene's own hooks, and what an
// open pause menu keeps out of the effects' hand-over and the screen pass.
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/FxApp.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/Attack/AtkHitCtrl.h"
#include "Game/Scene/GameActionScene.h"
#include "Source_Dx11/System/GameClock.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/fx/QuietRender.h"
#include "tests/support/IdleStageFiles.h"
#include "tests/support/PlainMission.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;

void Record(std::string call) {
    g_calls.push_back(std::move(call));
}

// What each seam's call found published: the globals a step before it set up or took down.
std::string Published() {
    std::string s;
    s += CAtkHitCtrl::GetActive() != nullptr ? " hits" : "";
    s += CCameraCtrl::GetActive() != nullptr ? " cameras" : "";
    s += CEffectCtrl::GetActive() != nullptr ? " effects" : "";
    return s;
}

class RecordingHud : public IActionHud {
public:
    void Init() override { Record("hud Init"); }
    void Release() override { Record("hud Release" + Published()); }
    void BindStage(CActCastThreadCtrl*) override { Record("hud BindStage"); }
    void Update(float factor) override { Record("hud Update " + std::to_string(factor)); }
    void UpdateActionUi(float factor) override { Record("hud UpdateActionUi " + std::to_string(factor)); }
    void UpdateLayout() override { Record("hud UpdateLayout"); }
    void Draw() override { Record("hud Draw"); }
    void DrawActionUi() override { Record("hud DrawActionUi"); }
    bool IsPauseMenuActive() const override { return paused; }
    bool paused = false;
};

class RecordingEventPlayer : public IMissionEventPlayer {
public:
    void Init() override { Record("story Init" + Published()); }
    void Exit() override { Record("story Exit" + Published()); }
    void PreloadFiles() override {}
    void SetData() override {}
    bool CheckTrigger(std::int32_t*) override { return false; }
    void Update(float dt) override { Record("story Update " + std::to_string(dt)); }
    bool IsActive() const override { return true; }
    void Sync() override { Record("story Sync"); }
    void Draw() override { Record("story Draw"); }
};

RecordingHud* g_hud = nullptr;
RecordingEventPlayer g_player;

// The scene's own hooks inside its frame, recorded as they are reached.
class RecordingScene : public CGameActionScene {
public:
    void UpdateCharacters(Vyxlib::CCamera* camera) override {
        Record("UpdateCharacters");
        CGameActionScene::UpdateCharacters(camera);
    }
    void UpdateExtra() override { Record("UpdateExtra"); }
    void DrawCastPass() override {
        Record("DrawCastPass");
        CGameActionScene::DrawCastPass();
    }
};

// The effect library's draws as the screen pass and the world passes hand them over (pass -1: screen).
class PassRecorder : public fxtest::CQuietRender {
public:
    void Draw(const Fx::fxShaderAccessorDx11&, Fx::fxTopology, const Fx::fxStreams&, std::uint32_t) override {
        passes.push_back(fxAppSystem::GetPassNumber());
    }
    bool OnlyScreenPass() const {
        return !passes.empty() && std::all_of(passes.begin(), passes.end(), [](std::int32_t p) { return p == -1; });
    }
    std::vector<std::int32_t> passes;
};

class ActionSceneFrame : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        MemoryCtrl::Init();
        GetPlayWork() = PlayWork{};
        CMissionCtrl::Init();
        m_mission = BindPlainMission();
        ActionHudHooks hud;
        hud.create = []() -> IActionHud* { return g_hud = new RecordingHud; };
        hud.destroy = [](IActionHud* h) { delete h; };
        SetActionHudHooks(hud);
        SetStoryModeHooks({nullptr, []() -> IMissionEventPlayer* { return &g_player; }});
        g_calls.clear();
        m_scene = std::make_unique<RecordingScene>();
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
        m_initCalls = g_calls;
        while (!m_scene->Load(&m_host) && m_loadCalls < 100) {
            ++m_loadCalls;
        }
        g_calls.clear();
    }
    void TearDown() override {
        if (m_scene != nullptr) {
            m_scene->Exit();
            m_scene.reset();
        }
        SetStoryModeHooks({});
        SetActionHudHooks({});
        g_hud = nullptr;
        CMissionCtrl::Exit();
        MemoryCtrl::Exit();
        EngineStart::TearDown();
    }
    // The calls one operation made.
    template <class Op> std::vector<std::string> CallsOf(Op op) {
        g_calls.clear();
        op();
        return g_calls;
    }

    IdleStageFiles m_files;
    Vyxlib::CTask m_host;
    std::vector<std::uint8_t> m_mission;
    std::unique_ptr<RecordingScene> m_scene;
    std::vector<std::string> m_initCalls;
    int m_loadCalls = 0;
};

using Calls = std::vector<std::string>;

TEST_F(ActionSceneFrame, initUpdateSyncDrawAndExitReachTheirNeighboursInOrder) {
    ASSERT_LT(m_loadCalls, 100);
    ASSERT_NE(g_hud, nullptr);
    // The UI comes up with the controllers; the story player last, with the pools already published.
    EXPECT_EQ(m_initCalls, (Calls{"hud Init", "hud BindStage", "story Init hits cameras effects"}));
    EXPECT_EQ(CallsOf([&] { m_scene->UpdateObjects(); }),
              (Calls{"UpdateCharacters", "story Update " + std::to_string(m_scene->GetLastFrameStep()), "UpdateExtra",
                     "hud UpdateActionUi " + std::to_string(Vyxlib::GetGameTime().frameFactorCopy), "hud Update 1.000000"}));
    EXPECT_EQ(CallsOf([&] { m_scene->Sync(); }), (Calls{"story Sync", "hud UpdateLayout"}));
    EXPECT_EQ(CallsOf([&] { m_scene->Draw(); }),
              (Calls{"DrawCastPass", "hud Draw", "hud DrawActionUi", "story Draw"}));
    // A stage being rebuilt draws nothing at all, its shadow pass neither; update and sync go on.
    m_scene->SetSceneFlag(kSceneRebuilding);
    EXPECT_EQ(CallsOf([&] { m_scene->Draw(); }), Calls{});
    EXPECT_EQ(CallsOf([&] { m_scene->Sync(); }), (Calls{"story Sync", "hud UpdateLayout"}));
    m_scene->ClearSceneFlag(kSceneRebuilding);
    // The HUD goes before the effects and the cameras; the story player after both.
    EXPECT_EQ(CallsOf([&] {
                  m_scene->Exit();
                  m_scene.reset();
              }),
              (Calls{"hud Release hits cameras effects", "story Exit"}));
}

TEST_F(ActionSceneFrame, anOpenPauseMenuKeepsTheEffectsOutOfTheSyncAndTheScreenPass) {
    ASSERT_LT(m_loadCalls, 100);
    CEffectCtrl& effects = m_scene->Work().effectCtrl;
    fxgametest::ImageArray textures{4};
    const std::vector<std::uint8_t> block = fxgametest::EffectBlock({fxgametest::Named("fx_screen")});
    EffectFileParts parts;
    parts.texture = &textures;
    ASSERT_EQ(effects.CreateEffectData(block.data(), block.size(), 901, nullptr, 0, -1, parts), 0);
    const auto screenEffect = [&effects] {
        EffectRequest r = fxgametest::Request("fx_screen", 2);
        r.loop = 1;
        r.position[0] = 960.0f;
        r.position[1] = 540.0f;
        return effects.CreateEffect(r);
    };
    PassRecorder render;
    const auto frame = [&] {
        render.passes.clear();
        m_scene->UpdateObjects();
        m_scene->Sync();
        m_scene->Draw();
    };
    const EffectHandle first = screenEffect();
    ASSERT_GT(first, 0);
    frame();
    frame();
    EXPECT_EQ(effects.GetScreenCount(), 1);
    EXPECT_TRUE(render.OnlyScreenPass()) << "the screen pass draws the screen effect's particles";

    // Paused: the stop is not handed over (the stopped effect still shows and stays live), the new one is
    // never sorted, nothing is drawn in the screen pass.
    g_hud->paused = true;
    effects.StopEffect(first, true);
    ASSERT_GT(screenEffect(), 0);
    frame();
    ASSERT_NE(effects.GetEffect(first), nullptr);
    EXPECT_TRUE(effects.GetEffect(first)->IsDrawShown()) << "the effects' sync did not run";
    EXPECT_EQ(effects.GetLiveCount(), 2);
    EXPECT_EQ(effects.GetScreenCount(), 1) << "the sort did not run";
    EXPECT_EQ(render.passes, std::vector<std::int32_t>{});

    g_hud->paused = false;
    frame();
    frame();
    EXPECT_EQ(effects.GetEffect(first), nullptr) << "the sync released the stopped effect";
    EXPECT_EQ(effects.GetLiveCount(), 1);
    EXPECT_EQ(effects.GetScreenCount(), 1);
    EXPECT_TRUE(render.OnlyScreenPass());
}

} // namespace
