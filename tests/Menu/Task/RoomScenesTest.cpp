// The scenes opened over the room: the save slots (cancel, a failed save told, a cancelled slot list
// not, a failed load changing nothing) and the school select (cancel, another school, the school in
// force refused), stepped on the real loader without layout files or a message window.
#include "Menu/Scene/MenuBeachQVX.h"
#include "Menu/Scene/MenuRoomSave.h"
#include "Menu/Scene/MenuSchoolSelect.h"

#include "Engine/File/LoadManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Io/PadWork.h"
#include "platform/os/DebugLog.h"
#include "tests/Menu/Task/BootSceneFixture.h"

#include <algorithm>
#include <string>

namespace {

// A slot list the player leaves without choosing.
class CCancelledList : public ISaveSlotWidget {
public:
    void Open(bool, bool) override {}
    bool IsRunning() override { return false; }
    bool IsCancelled() override { return true; }
};

class RoomScene : public boottest::BootSceneFixture {
protected:
    void SetUp() override {
        BootSceneFixture::SetUp();
        CGameCom::InitGameWork();
        GetGameWork().school = 0;
        GetPlayWork().storySchool = -1;
    }
    void TearDown() override {
        CGameSaveCtrl::SetSlotWidget(nullptr);
        GetPlayWork().storySchool = -1;
        BootSceneFixture::TearDown();
    }
    // Enters `scene` as the hub does (coming from the beach top menu).
    void EnterFromBeach(CMenuBase& scene) {
        scene.Init();
        scene.m_prevScene = MENU_SCENE_BEACH;
        scene.m_target = MENU_SCENE_BEACH;
        scene.Enter();
    }
    std::int32_t Step(CMenuBase& scene, std::uint32_t pressed = 0) {
        ClearUiSe();
        Vyxlib::SetPadPressed(pressed);
        const std::int32_t asked = scene.Update();
        scene.MainSync();
        Vyxlib::SetPadPressed(0);
        return asked;
    }
    bool Queued(SoundId id) const {
        const UiSeQueue& q = GetUiSeQueue();
        return std::find(q.ids.begin(), q.ids.begin() + q.count, id) != q.ids.begin() + q.count;
    }
    // Frames until the scene asks (at most `limit`); the frames it took, -1 when it never asked.
    int RunToAsk(CMenuBase& scene, int limit) {
        for (int f = 1; f <= limit; ++f) {
            if (Step(scene) == 1) {
                return f;
            }
        }
        return -1;
    }

    std::string m_debug;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) { m_debug += line; }};
};

class RoomSave : public RoomScene {
protected:
    void RunToMenu() {
        EnterFromBeach(m_save);
        for (int f = 0; f < 10 && m_save.GetState() != 2; ++f) {
            ASSERT_EQ(Step(m_save), 0);
        }
        ASSERT_EQ(m_save.GetState(), 2);
    }
    void TearDown() override {
        m_save.Release();
        RoomScene::TearDown();
    }
    CMenuRoomSave m_save;
};

TEST_F(RoomSave, cancelGoesBackToTheSceneItCameFrom) {
    RunToMenu();
    ASSERT_EQ(Step(m_save, Vyxlib::kPadCircle), 0);
    EXPECT_TRUE(Queued(kUiSeCancel));
    EXPECT_GT(RunToAsk(m_save, 100), 0);
    EXPECT_EQ(m_save.m_command, MENU_COMMAND_CHANGE);
    EXPECT_EQ(m_save.m_target, MENU_SCENE_BEACH);
}

TEST_F(RoomSave, aFailedSaveIsToldAndTheMenuComesBack) {
    RunToMenu();
    ASSERT_EQ(m_save.GetTopUi().GetItem(), 0);
    ASSERT_EQ(Step(m_save, Vyxlib::kPadCross), 0); // save: no save folder in this test, so it fails
    EXPECT_TRUE(Queued(kUiSeDecide));
    EXPECT_EQ(m_save.GetState(), 3);
    for (int f = 0; f < 50 && m_save.GetState() != 1; ++f) {
        ASSERT_EQ(Step(m_save), 0);
    }
    EXPECT_EQ(m_save.GetState(), 1);
    EXPECT_NE(m_debug.find("CMenuRoomSave: the save failed"), std::string::npos) << m_debug;
    ASSERT_EQ(Step(m_save), 0);
    EXPECT_EQ(m_save.GetState(), 2); // input on again, the same item selected
    EXPECT_EQ(m_save.GetTopUi().GetItem(), 0);
}

TEST_F(RoomSave, aCancelledSlotListIsNoFailure) {
    CCancelledList list;
    CGameSaveCtrl::SetSlotWidget(&list);
    RunToMenu();
    ASSERT_EQ(Step(m_save, Vyxlib::kPadCross), 0);
    for (int f = 0; f < 50 && m_save.GetState() != 1; ++f) {
        ASSERT_EQ(Step(m_save), 0);
    }
    EXPECT_EQ(m_save.GetState(), 1);
    EXPECT_EQ(m_debug.find("failed"), std::string::npos) << m_debug;
}

TEST_F(RoomSave, aFailedLoadChangesNothingAndStaysInTheHub) {
    GetGameWork().school = 2;
    RunToMenu();
    ASSERT_EQ(Step(m_save, 0), 0);
    Vyxlib::SetPadRepeat(Vyxlib::kPadDown);
    ASSERT_EQ(Step(m_save), 0);
    Vyxlib::SetPadRepeat(0);
    ASSERT_EQ(m_save.GetTopUi().GetItem(), 1);
    ASSERT_EQ(Step(m_save, Vyxlib::kPadCross), 0);
    EXPECT_EQ(m_save.GetState(), 5);
    for (int f = 0; f < 50 && m_save.GetState() != 1; ++f) {
        ASSERT_EQ(Step(m_save), 0);
    }
    EXPECT_EQ(m_save.GetState(), 1);
    EXPECT_EQ(GetGameWork().school, 2);
    EXPECT_NE(m_save.m_command, MENU_COMMAND_STORY);
}

class SchoolSelectScene : public RoomScene {
protected:
    void Open() {
        EnterFromBeach(m_select);
        for (int f = 0; f < 5; ++f) {
            ASSERT_EQ(Step(m_select), 0);
        }
        ASSERT_TRUE(m_select.GetUi().IsActive());
    }
    CMenuSchoolSelect m_select;
};

TEST_F(SchoolSelectScene, cancelReturnsAfterTheDelayTouchingNothing) {
    Open();
    ASSERT_EQ(Step(m_select, Vyxlib::kPadCircle), 0);
    const int frames = RunToAsk(m_select, 100);
    EXPECT_GT(frames, 10);
    EXPECT_EQ(m_select.m_command, MENU_COMMAND_CHANGE);
    EXPECT_EQ(m_select.m_target, MENU_SCENE_BEACH);
    EXPECT_EQ(GetPlayWork().storySchool, -1);
    EXPECT_EQ(GetGameWork().school, 0);
}

TEST_F(SchoolSelectScene, anotherSchoolLeavesForItsStory) {
    Open();
    ASSERT_EQ(Step(m_select, Vyxlib::kPadRight), 0);
    ASSERT_EQ(m_select.GetUi().GetSelection(), 1);
    ASSERT_EQ(Step(m_select, Vyxlib::kPadCross), 0);
    EXPECT_GT(RunToAsk(m_select, 100), 0);
    EXPECT_EQ(m_select.m_command, MENU_COMMAND_STORY);
    EXPECT_EQ(GetPlayWork().storySchool, 1);
    EXPECT_EQ(m_select.m_show3D, 0); // the doors are shut: the room is not drawn any more
}

TEST_F(SchoolSelectScene, theSchoolInForceCannotBeChosenAgain) {
    Open();
    ASSERT_EQ(Step(m_select, Vyxlib::kPadLeft), 0);
    ASSERT_EQ(m_select.GetUi().GetSelection(), 0);
    ASSERT_EQ(Step(m_select, Vyxlib::kPadCross), 0);
    EXPECT_TRUE(m_select.GetUi().IsActive());
    EXPECT_FALSE(m_select.GetUi().IsDecided());
    EXPECT_EQ(RunToAsk(m_select, 20), -1);
}

// Opened over the beach top menu, each room scene keeps the beach's characters registered and moving
// every frame behind its own menu; the sync walk hands them over.
TEST_F(RoomScene, theBeachCharactersKeepMovingBehindTheSceneOverTheRoom) {
    CMenuBeachQVX beach;
    CCameraCtrl camera;
    CMenuRoomSave save;
    CMenuSchoolSelect select;
    std::array<CMenuBase*, MENU_SCENE_COUNT> slots{};
    slots[MENU_SCENE_BEACH] = &beach;
    slots[MENU_SCENE_ROOMSAVE] = &save;
    slots[MENU_SCENE_SCHOOLSELECT] = &select;
    CLoadManager::RequestLoad(14376, 6);
    camera.Init();
    beach.SetHub(&camera, &slots);
    beach.Init();
    beach.m_prevScene = MENU_SCENE_BEACH;
    beach.Enter();
    for (int f = 0; f < 3000 && beach.GetMode() != CMenuBeachQVX::kModeMain; ++f) {
        Step(beach);
    }
    ASSERT_TRUE(beach.GetBeachCharas().Get(0).IsInUse());
    for (CMenuBeachHosted* scene : {static_cast<CMenuBeachHosted*>(&save), static_cast<CMenuBeachHosted*>(&select)}) {
        beach.m_target = scene == &save ? MENU_SCENE_ROOMSAVE : MENU_SCENE_SCHOOLSELECT;
        beach.Leave();
        scene->Init();
        scene->SetBeachScene(&beach);
        scene->m_prevScene = MENU_SCENE_BEACH;
        scene->Enter(); // in the sync walk, as the hub does, before the scene's hand-over
        scene->MainSync();
        for (int f = 0; f < 3; ++f) {
            ASSERT_EQ(scene->Update(), 0);
            EXPECT_EQ(beach.GetRegistry().GetRegistCount(), kBeachPositions) << f;
            scene->MainSync();
            EXPECT_EQ(beach.GetRegistry().GetRegistCount(), 0) << f;
        }
        scene->Leave();
        beach.m_prevScene = beach.m_target;
        beach.Enter();
        beach.MainSync();
    }
    EXPECT_TRUE(beach.GetBeachCharas().Get(0).IsInUse()) << "kept all along";
    save.Release();
    select.Release();
    beach.Release();
    camera.Exit();
}

} // namespace
