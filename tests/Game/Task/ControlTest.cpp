/*
 * Checks how the top controller, TControl, creates scene tasks on request and owns the services
 * and children that live under it. SceneSwitch replaces some scene factories with fakes that count
 * their creation and deletion, then walks the controller's task tree by hand. A request stays in
 * one global slot until the controller's update consumes it, so tests set a scene, run a frame and
 * inspect the child list. The remaining tests cover the controller's construction and destruction,
 * and small helpers for scene flags, file ids and factories.
 */
#include "Game/Task/Control.h"

#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Task/TaskCommon.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Vyxlib::CTask;

// A stand-in scene task that knows its scene number and ends when told.
class FakeScene : public CTask {
public:
    // Counts by scene number, so a test can tell that a scene was created or deleted even after
    // the object is gone.
    explicit FakeScene(SCENE_ID id) : m_id(id) { ++s_created[id]; }
    ~FakeScene() override { ++s_deleted[m_id]; }
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override { return m_end ? Vyxlib::kTaskEnd : Vyxlib::kTaskRun; }

    SCENE_ID m_id;
    bool m_end = false;
    // Static, and so shared by all tests in the program; the SceneSwitch constructor sets them
    // back to zero.
    static inline int s_created[kSceneCount + 1] = {};
    static inline int s_deleted[kSceneCount + 1] = {};
};

// A factory takes no arguments, so the scene number is built into a separate function for each id.
template <SCENE_ID Id> CTask* MakeFake() {
    return new FakeScene(Id);
}

class SceneSwitch : public testing::Test {
protected:
    // The controller member already exists when this body runs, but it creates its first scene in
    // its second frame, so the fakes are in place in time.
    SceneSwitch() {
        std::fill(std::begin(FakeScene::s_created), std::end(FakeScene::s_created), 0);
        std::fill(std::begin(FakeScene::s_deleted), std::end(FakeScene::s_deleted), 0);
        Install(0, MakeFake<0>);
        Install(1, MakeFake<1>);
        Install(2, MakeFake<2>);
        Install(12, MakeFake<12>);
        Install(22, MakeFake<22>);
        Install(23, MakeFake<23>);
    }
    ~SceneSwitch() override {
        // The factory table is global, so the earlier entries go back for later tests. Each id was
        // installed once, which makes the order unimportant.
        for (const auto& [id, previous] : m_saved) {
            ReplaceSceneTaskFactory(id, previous);
        }
    }
    void Install(SCENE_ID id, SceneTaskFactory factory) {
        m_saved.emplace_back(id, ReplaceSceneTaskFactory(id, factory));
    }

    // One frame in the order the tasks expect: sync, update, draw, then removal of ended tasks.
    // Reaping starts from the first child, so the controller itself is not considered.
    void Frame() {
        CTask::SyncTree(&m_control);
        CTask::UpdateTree(&m_control);
        CTask::DrawTree(&m_control);
        CTask::ReapTree(m_control.m_child);
    }
    // Frames until the boot loader (scene 0) has been created.
    void Boot() {
        // The first frame only requests scene 0; the second one creates it.
        Frame();
        Frame();
    }
    // Lists priorities in child order, so the tests check the ordering of the tasks as well as
    // their presence.
    std::vector<std::uint32_t> Priorities() const {
        std::vector<std::uint32_t> result;
        for (const CTask* task = m_control.m_child; task != nullptr; task = task->m_sibling) {
            result.push_back(task->m_priority);
        }
        return result;
    }
    template <typename T> int Count() const {
        int count = 0;
        for (const CTask* task = m_control.m_child; task != nullptr; task = task->m_sibling) {
            count += dynamic_cast<const T*>(task) != nullptr ? 1 : 0;
        }
        return count;
    }
    // Gives the first match in the child list, or null once the scene has been reaped.
    FakeScene* Scene(SCENE_ID id) const {
        for (CTask* task = m_control.m_child; task != nullptr; task = task->m_sibling) {
            if (auto* scene = dynamic_cast<FakeScene*>(task); scene != nullptr && scene->m_id == id) {
                return scene;
            }
        }
        return nullptr;
    }

    std::vector<std::pair<SCENE_ID, SceneTaskFactory>> m_saved;
    TControl m_control;
};

TEST_F(SceneSwitch, bootCreatesTheLoaderAtPrioritySixteenWithoutTheCommonTasks) {
    Frame();
    EXPECT_EQ(GetNextScene(), 0);
    EXPECT_EQ(GetCurrentScene(), -1);
    Frame();
    EXPECT_EQ(FakeScene::s_created[0], 1);
    EXPECT_EQ(Priorities(), (std::vector<std::uint32_t>{16}));
    EXPECT_EQ(GetCurrentScene(), 0);
    EXPECT_EQ(GetPreviousScene(), -1);
    // Creating the scene empties the request slot back to -1, so the next frame does not create it
    // again.
    EXPECT_EQ(GetNextScene(), -1);
}

TEST_F(SceneSwitch, theFirstSwitchAwayFromTheLoaderAddsTheTwoCommonTasksOnce) {
    Boot();
    // The loader ends in the same frame as the switch, which leaves a single task at priority 16
    // in the list below.
    Scene(0)->m_end = true;
    SetNextScene(2);
    Frame();
    EXPECT_EQ(FakeScene::s_deleted[0], 1);
    // Children run from high priority to low: the back task at 31, the scene at 16 and the common
    // task at 0. The cast of m_child below relies on the back task being first.
    EXPECT_EQ(Priorities(), (std::vector<std::uint32_t>{31, 16, 0}));
    EXPECT_EQ(Count<CTaskCommonBack>(), 1);
    EXPECT_EQ(Count<CTaskCommon>(), 1);
    EXPECT_EQ(dynamic_cast<CTaskCommonBack*>(m_control.m_child)->m_sync, 1u);
    SetNextScene(12);
    Frame();
    EXPECT_EQ(Count<CTaskCommon>(), 1);
    EXPECT_EQ(Count<CTaskCommonBack>(), 1);
    EXPECT_EQ(GetPreviousScene(), 2);
    EXPECT_EQ(GetCurrentScene(), 12);
}

TEST_F(SceneSwitch, theOldSceneStaysUntilItEndsItself) {
    Boot();
    SetNextScene(2);
    Frame();
    // A switch adds the new scene without ending the old one, so both exist until the old task
    // reports its end.
    EXPECT_NE(Scene(0), nullptr);
    EXPECT_NE(Scene(2), nullptr);
    Scene(0)->m_end = true;
    Frame();
    EXPECT_EQ(Scene(0), nullptr);
    EXPECT_EQ(FakeScene::s_deleted[0], 1);
}

TEST_F(SceneSwitch, aSceneTaskThatEndsIsReapedAfterTheFrameNotDuringIt) {
    Boot();
    FakeScene* loader = Scene(0);
    loader->m_end = true;
    // Runs the walks of Frame separately, to look at the task between its end and its removal.
    CTask::SyncTree(&m_control);
    CTask::UpdateTree(&m_control);
    CTask::DrawTree(&m_control);
    EXPECT_EQ(loader->m_state, Vyxlib::kTaskEnd);
    EXPECT_EQ(FakeScene::s_deleted[0], 0);
    // The loader pointer dangles after this call, so only the static counter is read.
    CTask::ReapTree(m_control.m_child);
    EXPECT_EQ(FakeScene::s_deleted[0], 1);
}

TEST_F(SceneSwitch, onlyTheLastRequestBeforeTheUpdateIsCreated) {
    Boot();
    // There is one request slot, so the second call overwrites the first before any task is made.
    SetNextScene(12);
    SetNextScene(2);
    Frame();
    EXPECT_EQ(FakeScene::s_created[12], 0);
    EXPECT_EQ(FakeScene::s_created[2], 1);
}

TEST_F(SceneSwitch, requestingTheLoaderAgainCreatesASecondOneWithoutCommonTasks) {
    Boot();
    SetNextScene(0);
    Frame();
    // The first loader was not told to end, so this is a second task beside it. Going from loader
    // to loader does not bring in the common tasks.
    EXPECT_EQ(FakeScene::s_created[0], 2);
    EXPECT_EQ(Count<CTaskCommon>(), 0);
    EXPECT_EQ(Count<CTaskCommonBack>(), 0);
}

TEST_F(SceneSwitch, anIdWithoutATaskCreatesNothingButBecomesCurrent) {
    Boot();
    for (const SCENE_ID id : {25, 8, -7}) {
        SetNextScene(id);
        Frame();
        EXPECT_EQ(GetCurrentScene(), id);
    }
    // The one fake left is the boot loader: none of the three ids added a task, though each became
    // the current scene.
    EXPECT_EQ(Count<FakeScene>(), 1);
}

struct ActionRow {
    const char* name;
    std::int32_t kind;
    SCENE_ID scene;
};

void PrintTo(const ActionRow& row, std::ostream* out) {
    *out << row.name;
}

class ActionSceneRequest : public SceneSwitch, public testing::WithParamInterface<ActionRow> {};

// Kind 1 leads to scene 22, while kinds 0 and 2 both lead to scene 12.
TEST_P(ActionSceneRequest, trainingIsSceneTwentyTwoAndEverythingElseTheActionScene) {
    Boot();
    // A value that no row uses, so the check below proves that the request wrote the mode.
    GetPlayWork().gameMode = -1;
    RequestActionScene(GetParam().kind);
    EXPECT_EQ(GetTrainingStageOverride(), -1);
    EXPECT_EQ(GetPlayWork().gameMode, GetParam().kind);
    Frame();
    EXPECT_EQ(FakeScene::s_created[GetParam().scene], 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActionSceneRequest,
                         testing::Values(ActionRow{"training", 1, 22}, ActionRow{"story", 0, 12},
                                         ActionRow{"free", 2, 12}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SceneSwitch, aMovieRequestKeepsItsSettingsForTheMovieScene) {
    Boot();
    RequestMovieScene(4321);
    // Read before the frame runs: the settings are stored by the request itself, not by the
    // scene's creation.
    const MovieRequest& movie = GetMovieRequest();
    EXPECT_EQ(movie.fileId, 4321u);
    EXPECT_EQ(movie.setting1, 1);
    EXPECT_EQ(movie.setting2, 1);
    EXPECT_EQ(movie.setting3, 0u);
    EXPECT_EQ(movie.setting4, 1);
    EXPECT_EQ(movie.setting5, 1);
    Frame();
    EXPECT_EQ(FakeScene::s_created[23], 1);
}

TEST(TopController, startsTheServicesItOwnsAndStopsThemWithIt) {
    Vyxlib::InitMemoryTrack();
    // Empties the entry and keeps the old one, so a kind found below must have been registered by
    // the controller. The old entry is put back afterwards.
    const CastPoolKind* before = SetCastPoolKind(kCastPoolCast, nullptr);
    {
        // The inner scope ends the controller within the test, so the checks after it see the
        // services stopped.
        TControl control;
        EXPECT_NE(MemoryCtrl::GetCacheBase(), nullptr);
        EXPECT_TRUE(CResManager::IsReady());
        // The scenes' pools can make action casts.
        const CastPoolKind* cast = GetCastPoolKind(kCastPoolCast);
        ASSERT_NE(cast, nullptr);
        EXPECT_EQ(cast->size, sizeof(CActCast));
    }
    SetCastPoolKind(kCastPoolCast, before);
    EXPECT_FALSE(CResManager::IsReady());
    EXPECT_EQ(MemoryCtrl::GetCacheBase(), nullptr);
    Vyxlib::ExitMemoryTrack();
}

// A scene that holds a block of the game's region and writes it when it goes, as an effect data set's
// models do.
class RegionScene : public CTask {
public:
    // The block comes from the game's region, so the controller must exist before this scene is
    // made.
    explicit RegionScene(bool* regionsUpAtEnd) : m_regionsUpAtEnd(regionsUpAtEnd) {
        m_block = static_cast<std::uint32_t*>(MemoryCtrl::Alloc(MemoryRegion::kGameCpu, 64));
    }
    ~RegionScene() override {
        *m_regionsUpAtEnd = m_block != nullptr && MemoryCtrl::GetCpuBlockBase() != nullptr;
        // Touches the block only while its region is there; a wrong teardown order then shows as
        // false in the test instead of a write to released memory.
        if (*m_regionsUpAtEnd) {
            *m_block = 0;
            MemoryCtrl::Free(MemoryRegion::kGameCpu, m_block);
        }
    }

private:
    bool* m_regionsUpAtEnd;
    std::uint32_t* m_block = nullptr;
};

TEST(TopController, aSceneStillRunningWhenItGoesEndsWhileTheGameMemoryIsThere) {
    Vyxlib::InitMemoryTrack();
    bool regionsUpAtEnd = false;
    {
        auto* control = new TControl;
        // The controller takes over the scene as a child and deletes it in its own destruction,
        // which has to happen before the memory regions go. The result lives in a local outside,
        // since the scene is gone by then.
        CTask::AddChild(control, new RegionScene(&regionsUpAtEnd), 5);
        delete control; // as a test fixture ends it, the scene not ended first
    }
    EXPECT_TRUE(regionsUpAtEnd);
    Vyxlib::ExitMemoryTrack();
}

TEST_F(SceneSwitch, initClearsTheSceneFlagsOfTheTrainingAndActionScenes) {
    // Nonzero values in both flags, so the zeros below must come from the controller.
    GetSceneFlags() = {7, 1};
    Boot(); // the controller's Init runs in its first walk
    EXPECT_EQ(GetSceneFlags().training, 0u);
    EXPECT_EQ(GetSceneFlags().action, 0);
}

TEST(CharaResID, clearingSetsEveryFileIdToMinusOne) {
    // Two entries more than the 88 of the record, to show a write past its end.
    std::array<FileId, 90> ids{};
    ids.fill(5);
    ClearCharaResID(std::span(ids).first<88>());
    EXPECT_EQ(std::count(ids.begin(), ids.begin() + 88, -1), 88);
    EXPECT_EQ(ids[88], 5); // nothing past the record
}

TEST(SceneTaskFactories, idsOutsideTheTableAreRefused) {
    // An id outside the table returns null and installs nothing, so there is no earlier factory to
    // put back.
    EXPECT_EQ(ReplaceSceneTaskFactory(25, MakeFake<1>), nullptr);
    EXPECT_EQ(ReplaceSceneTaskFactory(-1, MakeFake<1>), nullptr);
}

} // namespace
