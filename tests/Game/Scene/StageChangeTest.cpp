// The background change around a cut-in: behind the second wipe the field moves to the new stage
// number with no stage update from the covered frame to the new field's set-up (nothing registered,
// nothing drawn, no sync hand-over), the old stage files freed except for stage ids from 131; the same
// stage number skips the rebuild; both orders of cut-in and change, as phases and on a caller's counter.
// The area swap and the play-phase productions that leave play and come back to it share the fixture.
#include "Engine/Effect/ScreenFade.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Placement/PlacementFileId.h"
#include "Game/Scene/StageFiles.h"
#include "Game/Sound/ActTalkManager.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Task.h"
#include "tests/support/IdleStageFiles.h"
#include "tests/support/PlainMission.h"
#include "tests/support/PopupMissionHud.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/datakit/StageFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

class ChangeFiles : public IdleStageFiles {
public:
    bool IsLoadEnd() override { return busyPolls <= 0 || --busyPolls < 0; }
    void FreeData(FileId id) override { freed.push_back(id); }
    void RequestLoad(FileId id, std::int32_t) override { requested.push_back(id); }
    int Requested(FileId id) const { return static_cast<int>(std::count(requested.begin(), requested.end(), id)); }
    bool Freed(FileId id) const { return std::find(freed.begin(), freed.end(), id) != freed.end(); }
    const std::uint8_t* GetData(FileId id, std::uint64_t* size) override {
        const auto it = data.find(id);
        *size = it != data.end() ? it->second.size() : 0;
        return it != data.end() ? it->second.data() : nullptr;
    }
    int busyPolls = 0;
    std::vector<FileId> freed;
    std::vector<FileId> requested;
    std::map<FileId, std::vector<std::uint8_t>> data;
};

// Counts the stage's updates (the characters' step of each UpdateObjects).
class CountingScene : public CGameActionScene {
public:
    void UpdateCharacters(Vyxlib::CCamera*) override { ++updates; }
    int updates = 0;
};

int g_wipes = 0;
bool g_covering = false;

class StageChange : public testing::Test {
protected:
    StageChange() {
        MemoryCtrl::Init();
        ScreenFade::Init();
        GetPlayWork() = PlayWork{};
        CMissionCtrl::Init();
        m_block = BindPlainMission();
        g_wipes = 0;
        g_covering = false;
        ActionStageUiHooks hooks;
        hooks.openWipe2 = [] { ++g_wipes; };
        hooks.isWipeCovering = [] { return g_covering; };
        SetActionStageUiHooks(hooks);
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
        m_host.m_sync = 1;
    }
    ~StageChange() override {
        m_scene->Exit();
        m_scene.reset();
        SetActionStageUiHooks({});
        CMissionCtrl::Exit();
        ScreenFade::Exit();
        MemoryCtrl::Exit();
    }
    // Frames until the phase is back in play; -1 past the cap.
    int RunToPlay(int cap) {
        for (int frame = 0; frame < cap; ++frame) {
            m_scene->Update(&m_host);
            if (m_scene->GetPhase() == PLAY_PHASE_UPDATE) {
                return frame;
            }
        }
        return -1;
    }

    std::vector<std::uint8_t> m_block;
    ChangeFiles m_files;
    Vyxlib::CTask m_host;
    std::unique_ptr<CountingScene> m_scene = std::make_unique<CountingScene>();
};

TEST_F(StageChange, behindTheWipeTheFieldMovesWithNoUpdateUntilItsSetUp) {
    CutinField& cutins = m_scene->Work().cutinField;
    cutins.SetChangeBgStage(2);
    m_scene->SetPhase(PLAY_PHASE_CUTIN_AFTER_CHANGE_BG);
    m_scene->Update(&m_host); // start
    m_scene->Update(&m_host); // wipe
    EXPECT_EQ(g_wipes, 1);
    m_scene->Update(&m_host); // waits for the wipe, updating
    const int before = m_scene->updates;
    EXPECT_EQ(before, 3);
    g_covering = true;
    m_files.busyPolls = 20;
    m_scene->Update(&m_host); // covered: sync off
    EXPECT_EQ(m_host.m_sync, 0);
    for (int frame = 0; frame < 22; ++frame) {
        m_scene->Update(&m_host);
        EXPECT_NE(m_scene->GetSceneFlags() & kSceneRebuilding, 0u) << frame;
        EXPECT_EQ(m_scene->updates, before) << frame;
    }
    EXPECT_GE(RunToPlay(10), 0);
    EXPECT_EQ(m_host.m_sync, 1);
    EXPECT_EQ(m_scene->GetSceneFlags() & kSceneRebuilding, 0u);
    EXPECT_EQ(GetPlayWork().stageNumber, 2);
    EXPECT_TRUE(m_files.Freed(StageFileA(0)));
    EXPECT_TRUE(m_files.Freed(StageFileC(0)));
}

// The new field's stage file brings its paths: they are published once the field is set up.
TEST_F(StageChange, theNewFieldsPathsArePublishedOnceItIsSetUp) {
    datakit::PathPointDesc from;
    datakit::PathPointDesc to;
    to.pos = {0.0f, 0.0f, 10.0f};
    datakit::StageFileWriter stage;
    stage.SetPaths({{from, to}, {from, to}});
    m_files.data[StageFileC(2)] = stage.Build();
    m_scene->Work().cutinField.SetChangeBgStage(2);
    m_scene->SetPhase(PLAY_PHASE_CUTIN_AFTER_CHANGE_BG);
    g_covering = true;
    ASSERT_GE(RunToPlay(40), 0);
    EXPECT_EQ(GetPlayWork().stageNumber, 2);
    ASSERT_EQ(CPath::GetCurrent(), &m_scene->Work().path);
    EXPECT_EQ(CPath::GetCurrent()->GetPathNum(), 2);
}

TEST_F(StageChange, theSameStageNumberSkipsTheRebuild) {
    m_scene->Work().cutinField.SetChangeBgStage(0);
    g_covering = true;
    m_scene->SetPhase(PLAY_PHASE_CUTIN_AFTER_CHANGE_BG);
    EXPECT_GE(RunToPlay(20), 0);
    EXPECT_EQ(GetPlayWork().stageNumber, 0);
    EXPECT_TRUE(m_files.freed.empty());
}

TEST_F(StageChange, stageIdsFrom131KeepTheirFiles) {
    GetPlayWork().stageId = 131;
    m_scene->Work().cutinField.SetChangeBgStage(3);
    g_covering = true;
    m_scene->SetPhase(PLAY_PHASE_CHANGE_BG_AFTER_CUTIN);
    EXPECT_GE(RunToPlay(30), 0);
    EXPECT_EQ(GetPlayWork().stageNumber, 3);
    EXPECT_TRUE(m_files.freed.empty());
}

TEST_F(StageChange, aQueuedChangeAfterTheCutinPlaysTheCutinFirstOnTheCallersCounter) {
    CActCast cast;
    CutinField& cutins = m_scene->Work().cutinField;
    ASSERT_TRUE(cutins.RequestChangeBgAfterCutin(50, &cast));
    cutins.SetChangeBgStage(1);
    g_covering = true;
    std::uint32_t step = 0;
    EXPECT_FALSE(m_scene->FuncChangeBgAfterCutin(&m_host, &step));
    EXPECT_FALSE(m_scene->FuncChangeBgAfterCutin(&m_host, &step));
    EXPECT_FALSE(cutins.HasChangeBgAfterCutin()) << "the cut-in went first";
    EXPECT_EQ(g_wipes, 0);
    bool done = false;
    for (int frame = 0; frame < 20 && !done; ++frame) {
        done = m_scene->FuncChangeBgAfterCutin(&m_host, &step);
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(g_wipes, 1);
    EXPECT_EQ(GetPlayWork().stageNumber, 1);
}

TEST_F(StageChange, aQueuedCutinAfterTheChangeLeavesPlayForPhase17) {
    CActCast cast;
    ASSERT_TRUE(m_scene->Work().cutinField.RequestCutinAfterChangeBg(50, &cast));
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    m_scene->Update(&m_host);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_CUTIN_AFTER_CHANGE_BG);
    g_covering = true;
    EXPECT_GE(RunToPlay(20), 0);
    EXPECT_FALSE(m_scene->Work().cutinField.HasCutinAfterChangeBg());
}

// The area swap (phase 12): the mission's next area, behind a fade. A mission of two areas whose second
// names `stage` and `leader` (none below 0).
class AreaSwap : public StageChange {
protected:
    void BindTwoAreas(std::int16_t stage, std::int16_t leader) {
        MissionInfo first = datakit::BlankMissionInfo();
        first.clearKind = 2;
        first.stage = 0;
        MissionInfo second = first;
        second.stage = stage;
        second.chara[0] = leader;
        m_block = datakit::MissionBlock({datakit::MissionData{{first, second}, {{0, 0}}, {{5, 0, 0, 0}}}});
        ASSERT_TRUE(CMissionCtrl::BindBlock(0, m_block.data(), m_block.size()));
        CMissionCtrl::SetMission(0);
    }
    // Runs the swap until play; the frames the stage updated while its rebuild flag was up.
    int SwapToPlay(int cap, int* hiddenUpdates) {
        *hiddenUpdates = 0;
        m_scene->SetPhase(PLAY_PHASE_SWAP_AREA);
        for (int frame = 0; frame < cap; ++frame) {
            const int before = m_scene->updates;
            const bool hidden = (m_scene->GetSceneFlags() & kSceneRebuilding) != 0;
            m_scene->Update(&m_host);
            m_heldControl = m_heldControl || m_scene->Work().playerCtrl.GetControlMode() == kControlModeProduction;
            // The step that lowers the flag updates once, with the sync back on.
            if (hidden && (m_scene->GetSceneFlags() & kSceneRebuilding) != 0 && m_scene->updates != before) {
                ++*hiddenUpdates;
            }
            if (m_scene->GetPhase() != PLAY_PHASE_SWAP_AREA) {
                return frame;
            }
            // The fade covers the screen at once in the tests.
            ScreenFade::GetFadeChannels().flags[0] |= ScreenFade::kFadeRaisingDone;
        }
        return -1;
    }
    bool m_heldControl = false; // the swap took the control (mode 6) on some frame
};

TEST_F(AreaSwap, anExitOfTheAreaLeavesPlayForTheSwap) {
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    m_scene->Work().eventCtrl.SetFlags(kEvType23);
    m_scene->Update(&m_host);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_SWAP_AREA);
}

TEST_F(AreaSwap, theSameStageNumberKeepsTheFieldAndMovesToTheNextArea) {
    BindTwoAreas(0, -1);
    m_scene->Work().playerCtrl.SaveControlMode(2);
    int hidden = 0;
    ASSERT_GE(SwapToPlay(60, &hidden), 0);
    EXPECT_TRUE(m_heldControl);
    EXPECT_EQ(m_scene->Work().playerCtrl.GetControlMode(), 2) << "the mode before the swap";
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE);
    EXPECT_EQ(hidden, 0) << "nothing updates while the area is rebuilt";
    EXPECT_EQ(m_scene->GetStageIndex(), 1);
    EXPECT_EQ(m_scene->GetAreaCount(), 1);
    EXPECT_EQ(m_scene->Work().eventCtrl.GetStageIndex(), 1);
    EXPECT_EQ(m_scene->Work().enemyCtrl.GetStageLinks().stageIndex, 1) << "beaten enemies mark area 1's records";
    EXPECT_EQ(m_scene->Work().eventCtrl.GetFlags() & kEvType23, 0u);
    EXPECT_EQ(GetPlayWork().stageNumber, 0);
    EXPECT_FALSE(m_files.Freed(StageFileA(0))) << "the field stays";
    EXPECT_TRUE(m_files.Freed(10395) && m_files.Freed(15646)) << "the cut-in sets go";
    EXPECT_EQ(m_host.m_sync, 1);
    EXPECT_EQ(m_scene->GetSceneFlags() & (kSceneRebuilding | kSceneStageChanged | kSceneLeaderChanged), 0u);
}

TEST_F(AreaSwap, anotherStageNumberMovesTheFieldBehindTheFade) {
    BindTwoAreas(2, -1);
    int hidden = 0;
    ASSERT_GE(SwapToPlay(80, &hidden), 0);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(GetPlayWork().stageNumber, 2);
    EXPECT_TRUE(m_files.Freed(StageFileA(0)) && m_files.Freed(StageFileC(0)));
}

TEST_F(AreaSwap, stageIdsFrom131KeepTheirFilesOnTheSwap) {
    BindTwoAreas(3, -1);
    GetPlayWork().stageId = 131;
    int hidden = 0;
    ASSERT_GE(SwapToPlay(80, &hidden), 0);
    EXPECT_EQ(GetPlayWork().stageNumber, 3);
    EXPECT_FALSE(m_files.Freed(StageFileA(0)));
}

TEST_F(AreaSwap, aNewLeaderRestartsPlayInPhaseTwo) {
    BindTwoAreas(0, 5);
    int hidden = 0;
    ASSERT_GE(SwapToPlay(80, &hidden), 0);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_RESTART);
    EXPECT_EQ(GetPlayWork().party[0], 5);
    EXPECT_TRUE(m_files.Freed(568) && m_files.Freed(517)) << "the old leader's character files go";
}

// The productions of play: each leaves the hub and comes back to it.
class WarningHud : public IActionHud {
public:
    void OpenBossWarning() override { ++opened; }
    bool IsBossWarningDone() const override { return done; }
    void CloseBossWarning() override { ++closed; }
    void ShowBattleTutorialTalk() override { ++tutorialTalks; }
    void EnableActionUi() override { actionUi = true; }
    void DisableActionUi() override {
        actionUi = false;
        ++actionUiOffs;
    }
    int opened = 0;
    int closed = 0;
    bool done = false;
    int tutorialTalks = 0;
    bool actionUi = true;
    int actionUiOffs = 0;
};
WarningHud* g_hud = nullptr;

class PlayProduction : public StageChange {
protected:
    // The scene again, with the warning HUD, on a heap (1/64 of the program's) its placement lists use.
    void RemakeWithHud() {
        m_scene->Exit();
        MemoryCtrl::Exit();
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
        ActionHudHooks hooks;
        hooks.create = []() -> IActionHud* { return g_hud = new WarningHud; };
        hooks.destroy = [](IActionHud* hud) { delete hud; };
        SetActionHudHooks(hooks);
        m_scene = std::make_unique<CountingScene>();
        m_scene->SetStageFiles(&m_files);
        m_scene->Init();
    }
    ~PlayProduction() override {
        m_scene->Exit();
        m_scene.reset();
        m_scene = std::make_unique<CountingScene>();
        m_scene->Init();
        SetActionHudHooks({});
        g_hud = nullptr;
    }
    void BindFlow(std::vector<MissionStoryRecord> story) {
        MissionInfo info = datakit::BlankMissionInfo();
        info.clearKind = 2;
        m_block = datakit::MissionBlock({datakit::MissionData{{info}, {{0, 0}}, std::move(story)}});
        ASSERT_TRUE(CMissionCtrl::BindBlock(0, m_block.data(), m_block.size()));
        CMissionCtrl::SetMission(0);
    }
    int RunUntilPhaseLeaves(std::int32_t phase, int cap) {
        for (int frame = 0; frame < cap; ++frame) {
            m_scene->Update(&m_host);
            if (m_scene->GetPhase() != phase) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(PlayProduction, aBossInTheAreaHoldsTheGroupUntilItsWarningHasPlayed) {
    RemakeWithHud();
    datakit::PlacementWriter writer;
    datakit::EnemyPlacement boss;
    boss.head.kind = 95;
    writer.AddEnemy(0, 0, boss);
    std::vector<std::uint8_t> file = writer.Build();
    m_scene->Work().placement.Bind(PlacementFileId(0), file.data(), file.size());
    ASSERT_EQ(m_scene->Work().placement.GetKindNum(0, 0), 1);
    m_scene->SetPhase(PLAY_PHASE_GROUP_APPEAR);
    for (int frame = 0; frame < 30; ++frame) {
        m_scene->Update(&m_host);
    }
    ASSERT_NE(g_hud, nullptr);
    EXPECT_EQ(g_hud->opened, 1);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_GROUP_APPEAR) << "the group waits for the warning";
    g_hud->done = true;
    EXPECT_GE(RunUntilPhaseLeaves(PLAY_PHASE_GROUP_APPEAR, 10), 0);
    // No group trigger of the story value in the area: play goes on without a group.
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE);
    EXPECT_EQ(g_hud->closed, 1);
    m_scene->Work().placement.Release();
}

// A production's phase, by name.
struct ProductionRow {
    const char* name;
    std::int32_t phase;
};

// The in-battle UI is off while a production has the screen and on again when play comes back.
TEST_F(PlayProduction, aProductionTurnsTheActionUiOffAndPlayBringsItBack) {
    const ProductionRow rows[] = {
        {"groupEntrance", PLAY_PHASE_GROUP_APPEAR},
        {"backgroundChange", PLAY_PHASE_CUTIN_AFTER_CHANGE_BG},
    };
    RemakeWithHud();
    g_covering = true;
    for (const ProductionRow& row : rows) {
        g_hud->actionUiOffs = 0;
        m_scene->SetPhase(row.phase);
        EXPECT_GE(RunToPlay(40), 0) << row.name;
        EXPECT_GE(g_hud->actionUiOffs, 1) << row.name;
        EXPECT_TRUE(g_hud->actionUi) << row.name;
    }
}

// A boss's group that comes in with a background change closes its warning behind the change, whichever
// of the change and the cut-in goes first.
TEST_F(PlayProduction, aBackgroundChangeClosesTheBossWarningInEitherOrder) {
    const ProductionRow rows[] = {
        {"changeFirst", PLAY_PHASE_CUTIN_AFTER_CHANGE_BG},
        {"cutinFirst", PLAY_PHASE_CHANGE_BG_AFTER_CUTIN},
    };
    RemakeWithHud();
    g_covering = true;
    for (const ProductionRow& row : rows) {
        g_hud->closed = 0;
        m_scene->SetPhase(row.phase);
        EXPECT_GE(RunToPlay(40), 0) << row.name;
        EXPECT_EQ(g_hud->closed, 1) << row.name;
    }
}

// A group's talk held for the start of play is let go by it, also on a retry, which starts no talk itself.
TEST_F(PlayProduction, theStartOfPlayLetsAHeldTalkGoAlsoOnARetry) {
    for (const std::int32_t entryMode : {0, 1}) {
        GetPlayWork().entryMode = entryMode;
        CActTalkManager& talk = m_scene->Work().talk;
        talk.SetHalted(true);
        m_scene->SetPhase(PLAY_PHASE_HUD_ON);
        m_scene->Update(&m_host);
        EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE) << entryMode;
        EXPECT_EQ(talk.GetFlags() & CActTalkManager::kFlagHalted, 0u) << entryMode;
    }
}

// The tutorial's line is spoken once its pop-up has gone, not while the picture shows.
TEST_F(PlayProduction, thePopupSpeaksItsTutorialLineOnceItHasClosed) {
    RemakeWithHud();
    PopupMissionHud popup;
    SetMissionHud(&popup);
    m_scene->SetPhase(PLAY_PHASE_POPUP);
    for (int frame = 0; frame < 10; ++frame) {
        m_scene->Update(&m_host);
    }
    ASSERT_EQ(m_scene->GetPhase(), PLAY_PHASE_POPUP);
    EXPECT_EQ(g_hud->tutorialTalks, 0);
    popup.open = false;
    EXPECT_GE(RunUntilPhaseLeaves(PLAY_PHASE_POPUP, 5), 0);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE);
    EXPECT_EQ(g_hud->tutorialTalks, 1);
    SetMissionHud(nullptr);
}

TEST_F(PlayProduction, anAreaWithoutABossBringsItsGroupWithoutTheWarning) {
    RemakeWithHud();
    m_scene->SetPhase(PLAY_PHASE_GROUP_APPEAR);
    EXPECT_GE(RunUntilPhaseLeaves(PLAY_PHASE_GROUP_APPEAR, 10), 0);
    EXPECT_EQ(g_hud->opened, 0);
}

struct InterludeCase {
    const char* name;
    std::vector<MissionStoryRecord> story;
    std::int32_t phase;
};
const InterludeCase kInterludeCases[] = {
    {"playAfter", {{2, 0, 0, 0}, {5, 0, 0, 0}}, PLAY_PHASE_UPDATE},
    {"groupAfter", {{2, 0, 0, 0}, {6, 0, 0, 0}}, PLAY_PHASE_GROUP_APPEAR},
};
class PlayInterlude : public PlayProduction, public testing::WithParamInterface<InterludeCase> {};

// The story interlude: behind the fade nothing updates, draws or hands over while the host runs the
// story; once it is back the flow moves on.
TEST_P(PlayInterlude, theStageWaitsHiddenForTheStoryAndGoesOnByTheNextEntry) {
    BindFlow(GetParam().story);
    m_scene->SetPhase(PLAY_PHASE_RELOAD_EFFECT);
    int frames = 0;
    while ((m_scene->GetSceneFlags() & kSceneStoryDue) == 0 && frames++ < 120) {
        m_scene->Update(&m_host);
        ScreenFade::GetFadeChannels().flags[0] |= ScreenFade::kFadeRaisingDone;
    }
    ASSERT_NE(m_scene->GetSceneFlags() & kSceneStoryDue, 0u) << "the host is asked for the story";
    EXPECT_NE(m_scene->GetSceneFlags() & kSceneRebuilding, 0u);
    EXPECT_EQ(m_host.m_sync, 0);
    const int updates = m_scene->updates;
    for (int frame = 0; frame < 5; ++frame) {
        m_scene->Update(&m_host);
    }
    EXPECT_EQ(m_scene->updates, updates) << "the stage waits for the story";
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_RELOAD_EFFECT);
    m_scene->SetSceneFlag(kSceneStoryDone);
    EXPECT_GE(RunUntilPhaseLeaves(PLAY_PHASE_RELOAD_EFFECT, 10), 0);
    EXPECT_EQ(m_scene->GetPhase(), GetParam().phase);
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), 1);
    EXPECT_EQ(m_scene->GetSceneFlags() & (kSceneRebuilding | kSceneStoryDue | kSceneStoryDone), 0u);
    EXPECT_EQ(m_host.m_sync, 1);
}
INSTANTIATE_TEST_SUITE_P(Rows, PlayInterlude, testing::ValuesIn(kInterludeCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A production armed again at its end waits for the talk's next countdown instead of playing again.
TEST_F(PlayProduction, theCharacterProductionPlaysOncePerCountdown) {
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    GetPlayWork().charaProductionRequest = 1;
    m_scene->Update(&m_host);
    ASSERT_EQ(m_scene->GetPhase(), PLAY_PHASE_CHARA_PRODUCTION);
    EXPECT_GE(RunUntilPhaseLeaves(PLAY_PHASE_CHARA_PRODUCTION, 20), 0);
    EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE);
    EXPECT_EQ(GetPlayWork().charaProductionRequest, 1) << "armed again";
    for (int frame = 0; frame < 10; ++frame) {
        m_scene->Update(&m_host);
        EXPECT_EQ(m_scene->GetPhase(), PLAY_PHASE_UPDATE) << frame;
    }
}

// Each production takes the control (mode 6) while it plays and gives the mode before it back at its end.
TEST_F(PlayProduction, aProductionHoldsTheControlModeAndGivesTheOldOneBack) {
    const ProductionRow rows[] = {
        {"groupEntrance", PLAY_PHASE_GROUP_APPEAR},
        {"appeal", PLAY_PHASE_CHARA_PRODUCTION},
        {"tutorialPopup", PLAY_PHASE_POPUP},
    };
    PopupMissionHud popup;
    SetMissionHud(&popup);
    CPlayerCtrl& player = m_scene->Work().playerCtrl;
    for (const ProductionRow& row : rows) {
        popup.open = true;
        player.SaveControlMode(2);
        m_scene->SetPhase(row.phase);
        m_scene->Update(&m_host);
        ASSERT_EQ(m_scene->GetPhase(), row.phase) << row.name;
        EXPECT_EQ(player.GetControlMode(), kControlModeProduction) << row.name;
        popup.open = false;
        EXPECT_GE(RunUntilPhaseLeaves(row.phase, 20), 0) << row.name;
        EXPECT_EQ(player.GetControlMode(), 2) << row.name << ": the mode before it";
    }
    SetMissionHud(nullptr);
}

TEST_F(PlayProduction, theNextEntrysStageFilesLoadAheadOnlyForAnotherStageNumber) {
    MissionInfo first = datakit::BlankMissionInfo();
    first.clearKind = 2;
    MissionInfo second = first;
    second.stage = 4;
    m_block = datakit::MissionBlock({datakit::MissionData{{first, second}, {{0, 0}}, {{5, 0, 0, 0}}}});
    ASSERT_TRUE(CMissionCtrl::BindBlock(0, m_block.data(), m_block.size()));
    CMissionCtrl::SetMission(0);
    m_scene->PreloadNextStage();
    EXPECT_EQ(m_files.Requested(StageFileA(4)) + m_files.Requested(StageFileC(4)), 2);
    second.stage = 0;
    m_block = datakit::MissionBlock({datakit::MissionData{{first, second}, {{0, 0}}, {{5, 0, 0, 0}}}});
    ASSERT_TRUE(CMissionCtrl::BindBlock(0, m_block.data(), m_block.size()));
    CMissionCtrl::SetMission(0);
    m_scene->PreloadNextStage();
    EXPECT_EQ(m_files.Requested(StageFileA(0)), 0) << "the shown stage is not asked again";
}

// A type-28 event in play loads the next entry's sets in the background, once.
TEST_F(PlayProduction, aType28EventLoadsTheNextEntrysSetsOnce) {
    BindFlow({{5, 0, 0, 0}, {6, 0, 0, 0}});
    m_scene->SetPhase(PLAY_PHASE_UPDATE);
    m_scene->Work().eventCtrl.SetFlags(kEvType28);
    m_files.busyPolls = 100;
    m_scene->Update(&m_host);
    EXPECT_EQ(m_scene->Work().eventCtrl.GetFlags() & kEvType28, 0u);
    EXPECT_NE(m_scene->GetSceneFlags() & kSceneCharaSetLoading, 0u) << "the sets load in the background";
    m_files.busyPolls = 0;
    m_scene->Update(&m_host);
    EXPECT_EQ(m_scene->GetSceneFlags() & kSceneCharaSetLoading, 0u) << "cleared once the load is idle";
}

} // namespace
