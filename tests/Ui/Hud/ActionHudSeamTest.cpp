// The action scene drives whatever HUD the UI registered: its load steps, its frame steps, the preset
// of the ending phases, the pause that holds the stage still, and a retire that ends the scene.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Scene/GameActionScene.h"
#include "Source_Dx11/System/Task.h"
#include "tests/support/IdleStageFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Calls around loading and release append their names to one list, so a test can compare their
// order as a whole, while the frame calls only raise counters. CreateActionUiAfterLoad answers
// true without leaving an entry, so an expected list must not name it.
class RecordingHud : public IActionHud {
public:
    void Init() override { calls.emplace_back("Init"); }
    void Release() override { calls.emplace_back("Release"); }
    void SetBossPictureList(const CPlacementData*) override { calls.emplace_back("SetBossPictureList"); }
    void RequestLoad(IStageFiles&) override { calls.emplace_back("RequestLoad"); }
    bool CreateAfterLoad(IStageFiles&) override {
        calls.emplace_back("CreateAfterLoad");
        return true;
    }
    void RequestActionUiLoad(IStageFiles&, const CPlacementData*) override {
        calls.emplace_back("RequestActionUiLoad");
    }
    bool CreateActionUiAfterLoad(IStageFiles&) override { return true; }
    void Update(float) override { ++updates; }
    void UpdateLayout() override { ++layouts; }
    void SetVisiblePreset(std::int32_t preset) override { lastPreset = preset; }
    // Both pause queries answer from the same flag, so a test cannot have the menu active without
    // it also being open.
    bool IsPauseMenuActive() const override { return paused; }
    bool IsPauseMenuOpen() const override { return paused; }
    bool IsTalkAllowed() const override { return talkAllowed; }

    std::vector<std::string> calls;
    int updates = 0;
    int layouts = 0;
    // Starts at -1 so that "no preset set yet" differs from preset 0, which is a real one.
    std::int32_t lastPreset = -1;
    bool paused = false;
    bool talkAllowed = true;
};

// The create hook captures nothing and hands its HUD to the tests through this global; each
// further run of the hook overwrites it.
RecordingHud* g_made = nullptr;

using IdleFiles = IdleStageFiles;

class ActionHudSeam : public testing::Test {
protected:
    // The hook is registered before the scene's Init because the tests expect the HUD to exist as
    // soon as the fixture is built. Play work is global and is reset here so that no test inherits
    // another's party.
    ActionHudSeam() {
        MemoryCtrl::Init();
        GetPlayWork() = PlayWork{};
        CMissionCtrl::Init();
        ActionHudHooks hooks;
        hooks.create = []() -> IActionHud* { return g_made = new RecordingHud; };
        SetActionHudHooks(hooks);
        m_scene = std::make_unique<CGameActionScene>();
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
    }
    // Undoes the constructor in reverse: the scene exits and is destroyed while the memory and
    // mission globals it was built on still stand.
    ~ActionHudSeam() override {
        m_scene->Exit();
        m_scene.reset();
        SetActionHudHooks({});
        CMissionCtrl::Exit();
        MemoryCtrl::Exit();
    }
    // Load is polled until it returns true. The cap of 100 keeps a load that never finishes from
    // hanging the run; the expectations after it fail instead.
    void LoadAll() {
        for (int k = 0; k < 100 && !m_scene->Load(&m_host); ++k) {
        }
    }
    RecordingHud& Hud() { return *g_made; }

    IdleFiles m_files;
    Vyxlib::CTask m_host;
    std::unique_ptr<CGameActionScene> m_scene;
};

TEST_F(ActionHudSeam, theSceneMakesPublishesLoadsAndReleasesItsHud) {
    EXPECT_EQ(&m_scene->Hud(), g_made);
    EXPECT_EQ(&GetActionHud(), g_made) << "published while the stage lives";
    LoadAll();
    const std::vector<std::string> order = {"Init", "RequestActionUiLoad", "SetBossPictureList",
                                            "RequestLoad", "CreateAfterLoad"};
    EXPECT_EQ(Hud().calls, order);
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    m_scene->Update(&m_host);
    m_scene->Sync();
    EXPECT_GE(Hud().updates, 1);
    // One Sync must lay out exactly once, whereas the update count above has only a lower bound.
    EXPECT_EQ(Hud().layouts, 1);
    m_scene->SetPhase(PLAY_PHASE_MISSION_FAILED);
    EXPECT_EQ(Hud().lastPreset, 7);
    m_scene->Exit();
    EXPECT_EQ(Hud().calls.back(), "Release");
    EXPECT_FALSE(HasActionHud());
    // The test has already called Exit, so the scene is started again to give the destructor's own
    // Exit a matching Init.
    m_scene->Init();
}

TEST_F(ActionHudSeam, whilePausedThePlayPhaseRunsOnlyTheHud) {
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    Hud().paused = true;
    // Read after the phase is set and before any paused frame, so a change in the step could only
    // come from the ten updates below.
    const float before = m_scene->GetLastFrameStep();
    for (int k = 0; k < 10; ++k) {
        EXPECT_TRUE(m_scene->Update(&m_host));
    }
    EXPECT_EQ(Hud().updates, 10) << "the HUD alone moves";
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE);
    EXPECT_FLOAT_EQ(m_scene->GetLastFrameStep(), before);
}

TEST_F(ActionHudSeam, aRetireBehindBlackEndsThePlayPhaseWithTheRetireFlag) {
    LoadAll();
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    EXPECT_TRUE(m_scene->Update(&m_host));
    EXPECT_EQ(m_scene->GetSceneFlags() & kSceneRetire, 0u);
    // The one thing that changes between the two updates. The first returned true with the flag
    // clear, so both the false result and the retire flag come from this answer.
    Hud().talkAllowed = false;
    EXPECT_FALSE(m_scene->Update(&m_host)) << "the scene ends";
    EXPECT_NE(m_scene->GetSceneFlags() & kSceneRetire, 0u);
}

} // namespace
