/*
 * Runs the menu hub as a step machine: prepare the scenes, load the school's room, run the current
 * scene, then wind down and pick the next scene. Update moves the steps and turns a scene's
 * request into a switch or an exit, but only queues work that touches what is being drawn. Sync
 * carries out that queue in a fixed order and publishes copies of the state, and Draw works from
 * those copies. A return from the dressing room goes back to the loading steps instead of ending
 * the task. Exit undoes the setup, whether the steps reach it or the destructor does.
 */
#include "Menu/Task/TaskMenuQVX.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/LoadManager.h"
#include "Engine/File/LocalizeFiles.h"
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/GlobalLight.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/Control.h"
#include "GameRender/CascadeVariantShadowRender.h"
#include "GameRender/ShadowCaster.h"
#include "Menu/Obj/BeachModel.h"
#include "Menu/Task/BootScreen.h"
#include "Menu/Task/TaskTitle.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Ui/CommonUiCtrl.h"
#include "platform/os/DebugLog.h"

namespace {

constexpr std::int32_t kCommonCategory = 7;
constexpr std::int32_t kRoomCategory = 6;
// Requested on entry and released in Exit from this same list, so a bank added here is covered at
// both ends.
constexpr std::int32_t kBanks[3] = {7, 6, 8};
constexpr std::int32_t kStageBase = 83;
constexpr std::int32_t kStoryMovieBase = 14386;
constexpr std::uint32_t kOptionSkipStory = 1u << 5;
// The room's shadow covers this far round the view in every direction.
constexpr float kRoomShadowBox = 25.0f;
constexpr float kRoomMotionBlend = 5.0f;

// The school's motion file and room models (school 0 also for any value outside 1..3).
struct SchoolFiles {
    std::int32_t motion;
    // -1 marks an empty slot; the load and free loops skip negative ids.
    std::int32_t models[2];
};
constexpr SchoolFiles kSchoolFiles[4] = {
    {14376, {9217, 9218}}, {14377, {9220, 9221}}, {14378, {-1, -1}}, {14379, {-1, -1}}};

const SchoolFiles& FilesOf(std::int32_t school) {
    return kSchoolFiles[school >= 1 && school <= 3 ? school : 0];
}

// Picks the scene for the current story record and prepares what that scene needs. A skip counts
// only when the mission is already cleared, and it moves the story on before the kind is read, so
// the kind belongs to the record reached by the skip.
std::int32_t MissionFlowScene() {
    const PlayWork& play = GetPlayWork();
    const bool skip = (GetGameWork().optionFlags & kOptionSkipStory) != 0 || play.skipStory != 0;
    if (skip && CMissionCtrl::IsMissionClear(play.mission)) {
        CMissionCtrl::AdvanceStoryToPlay();
    }
    const std::int32_t kind = CMissionCtrl::GetCurrentStoryKind();
    if (kind >= 0 && kind <= 4) {
        return 15;
    }
    if (kind == 7) {
        CCommonUiCtrl& ui = GetCommonUiCtrl();
        if (ui.IsSetUp()) {
            ui.GetFusuma()->Close();
            ui.GetWidget(kComUiLoading)->Close();
        }
        // The record's value is an offset from the base file id: a value of 2 requests movie
        // 14388.
        RequestMovieScene(
            static_cast<std::uint32_t>(kStoryMovieBase + CMissionCtrl::GetCurrentStoryRecordValue()));
        return 23;
    }
    RequestActionScene(0);
    return 12;
}

} // namespace

const RoomPlacement RoomPlacementTable[4] = {
    {-2.939f, 0.0f, 0.282f, 120.0f, 1.1f},
    {-3.0f, -0.05f, -0.9f, 210.0f, 1.2f},
    {0.0f, 0.0f, -8.3f, 0.0f, 1.0f},
    {-10.0f, 0.0f, 11.0f, 0.0f, 1.0f},
};

// The tests run in priority order, so with several bits set the first match wins: flags 24 hold
// both 8 and 16 and take the story exit, not the title. The room reload bit is not tested, and
// alone it gives -1. The call also writes requests and the school, so call it once, when really
// leaving.
std::int32_t DecideMenuExitScene(std::uint32_t exitFlags, std::int32_t storySchool) {
    if ((exitFlags & MENU_EXIT_MISSION) != 0) {
        return MissionFlowScene();
    }
    if ((exitFlags & MENU_EXIT_TRAINING) != 0) {
        RequestActionScene(1);
        return 22;
    }
    if ((exitFlags & MENU_EXIT_STORY) != 0) {
        // Below 0 the school-0 road is taken without the cleared test.
        const bool testCleared = storySchool >= 0;
        // A storySchool of -1 gives school 0 with testCleared false, while 0 gives the same school
        // with the test.
        GetGameWork().school = storySchool < 0 ? 0 : storySchool;
        return DecideTitleExitScene(testCleared);
    }
    if ((exitFlags & MENU_EXIT_TITLE) != 0) {
        return 10;
    }
    if ((exitFlags & MENU_EXIT_STATIC_RELOAD) != 0) {
        return 1;
    }
    return -1;
}

void RoomShadowCaster::DrawShadow(Vyxlib::CShadowCamera* light, std::int32_t kind) {
    m_room.DrawShadow(light, kind);
}

// The scenes are members, so the table only points at them and owns nothing. Slots not filled here
// stay null, and each loop over the table has to allow for that. The beach scene shares the hub's
// camera and table, and its models become the room's models.
CTaskMenuQVX::CTaskMenuQVX() {
    m_scenes[MENU_SCENE_BEACH] = &m_beach;
    m_scenes[MENU_SCENE_MISSION] = &m_mission;
    m_scenes[MENU_SCENE_SCHOOLSELECT] = &m_schoolSelect;
    m_scenes[MENU_SCENE_ROOMSAVE] = &m_roomSave;
    m_scenes[MENU_SCENE_OPTION] = &m_option;
    m_beach.SetHub(&m_cameraCtrl, &m_scenes);
    SetRoomModels(&m_beach.GetRoomModels());
}

CTaskMenuQVX::~CTaskMenuQVX() {
    // m_started is set by SetupScenes and cleared by Exit, so the cleanup runs here only for a
    // task deleted midway, not a second time after a normal end.
    if (m_started) {
        Exit();
    }
}

std::int32_t CTaskMenuQVX::GetRoomFileId(std::int32_t school) {
    return kRoomFiles[school >= 1 && school <= 3 ? school : 0];
}

std::uint32_t CTaskMenuQVX::Init() {
    m_sync = 1;
    m_step = 0;
    m_current = nullptr;
    // Both shadow flags start false, which makes step 0 ask again and wait for a Sync before it
    // sets up the scenes.
    m_takeShadow = false;
    m_shadowTaken = false;
    return Vyxlib::kTaskRun;
}

// Runs once per start, in step 0. The room reload returns to step 1, so scenes, exit flags and
// timer are not reset by a dressing room round trip.
void CTaskMenuQVX::SetupScenes() {
    for (CMenuBase* scene : m_scenes) {
        if (scene != nullptr) {
            scene->Init();
        }
    }
    m_schoolSelect.SetBeachScene(m_scenes[MENU_SCENE_BEACH]);
    m_mission.SetBeachScene(m_scenes[MENU_SCENE_BEACH]);
    m_roomSave.SetBeachScene(m_scenes[MENU_SCENE_BEACH]);
    m_option.SetBeachScene(m_scenes[MENU_SCENE_BEACH]);
    m_current = m_scenes[MENU_SCENE_BEACH];
    m_sceneIndex = MENU_SCENE_BEACH;
    m_timer = 0.0f;
    m_exitFlags = 0;
    m_drawEnable = 1;
    m_clearOnce = 1;
    m_room.Exit();
    m_room.ResetData();
    m_cameraCtrl.Init();
    m_roomBg.Init();
    m_schoolSeal.Init();
    GetPlayWork().skipStory = 0;
    m_started = true;
    (void)CLocalizeFiles::AddHolder(this);
}

void CTaskMenuQVX::RequestRoomFiles() {
    // The school is kept in m_school, so the file ids, the stage and the placement agree until the
    // next request, even if the game work changes meanwhile.
    m_school = GetGameWork().school;
    for (const std::int32_t id : kCommonFiles) {
        CLoadManager::RequestLoad(id, kCommonCategory);
    }
    CLoadManager::RequestLoad(GetRoomFileId(m_school), kRoomCategory);
    const SchoolFiles& files = FilesOf(m_school);
    CLoadManager::RequestLoad(files.motion, kRoomCategory);
    for (const std::int32_t id : files.models) {
        if (id >= 0) {
            CLoadManager::RequestLoad(id, kRoomCategory);
        }
    }
    // School 2 gives stage 85; a value outside 0 to 3 falls back to 83.
    GetPlayWork().stage = kStageBase + (m_school >= 0 && m_school <= 3 ? m_school : 0);
    for (const std::int32_t bank : kBanks) {
        CDefSound::RequestBank(bank, false);
    }
}

std::uint32_t CTaskMenuQVX::Update() {
    // The scenes queue their UI sounds during the step; each plays once after it.
    ClearUiSe();
    const std::uint32_t result = Step();
    PlayUiSe();
    return result;
}

// Steps: 0 prepares, 1 waits for the doors and requests files, 2 waits for the loads and builds
// the room, 3 runs the scenes, 4 and 5 wind down, and anything above runs Exit and ends the task.
// Step 3 goes back to 1 for a room reload.
std::uint32_t CTaskMenuQVX::Step() {
    switch (m_step) {
    case 0: {
        // The shadow's targets are made in the sync walk first: the scenes' Init below then find them
        // made and create none on this worker while the render worker draws.
        if (!m_shadowTaken) {
            // Sync answers by setting m_shadowTaken, so this step takes at least two updates.
            m_takeShadow = true;
            break;
        }
        CCommonUiCtrl& ui = GetCommonUiCtrl();
        if (ui.IsSetUp() && ui.GetMessage()->IsActive()) {
            ui.GetMessage()->ResetAllAnim();
        }
        SetupScenes();
        // Coming in on an opaque screen needs no doors: the fade hides the loading.
        if (!BootScreen::IsOpaqueDone()) {
            ui.StartLoading();
        }
        CLoadManager::SetDeployEnable(1);
        m_step = 1;
        break;
    }
    case 1:
        if (!GetCommonUiCtrl().IsFusumaReady()) {
            break;
        }
        RequestRoomFiles();
        m_step = 2;
        break;
    case 2:
        if (!CLoadManager::IsLoadEnd()) {
            break;
        }
        CreateRoomModel();
        CDefSound::RegisterBank();
        SetUpRoomLayouts();
        // Enter runs in the sync walk, after anything the draw side still shows is handed over.
        m_pendingEnter = m_current;
        m_step = 3;
        break;
    case 3:
        if (!UpdateScene()) {
            break;
        }
        if (IsExitFlag(MENU_EXIT_ROOM_RELOAD)) {
            // Left set, the bit would turn the next real exit into another reload.
            ClearRoomReloadFlag();
            // Sync drops the old room before the next update, so step 2 builds into an emptied
            // cast.
            m_pendingRoomExit = true;
            m_step = 1;
        } else {
            CDefSound::StopRoomBGM();
            m_step = 4;
        }
        break;
    case 4:
        // The timer adds frame factors, so at a factor of 1 this lasts 60 updates. Draw already
        // skips the scene from step 4 on.
        m_timer += BootScreen::FrameFactor();
        if (m_timer >= 60.0f) {
            m_timer = 0.0f;
            // Drawing is switched off a step before the cleanup: Sync publishes this and lets go
            // of the shadow's targets while step 5 counts, and only then does Exit free the files.
            m_drawEnable = 0;
            m_step = 5;
        }
        break;
    case 5:
        m_timer += BootScreen::FrameFactor();
        if (m_timer >= 5.0f) {
            m_step = 6;
        }
        break;
    default:
        Exit();
        return EndAndNotifyParent(this, 0);
    }
    return Vyxlib::kTaskRun;
}

// Returns true only when step 3 has to end. While an Enter is still queued nothing is updated, so
// a scene's Update does not run ahead of its Enter.
bool CTaskMenuQVX::UpdateScene() {
    if (m_current == nullptr || m_pendingEnter != nullptr) {
        return false;
    }
    // The room, its models, the camera and the layouts advance only under a scene that shows 3D;
    // under other scenes they stand still.
    if (m_current->m_show3D != 0) {
        const float frameFactor = BootScreen::FrameFactor();
        m_room.Update(0, 1.0f, nullptr);
        if (m_roomModels != nullptr) {
            m_roomModels->UpdateAll();
        }
        CActCamera* camera = m_cameraCtrl.m_pRequestCamera;
        if (m_cameraCtrl.m_iState == 1 && camera != nullptr) {
            // A reversed camera is played backwards by negating the time step.
            camera->Update(m_cameraCtrl.m_bReverse != 0 ? -frameFactor : frameFactor);
        }
        m_cameraCtrl.Update(frameFactor);
        m_roomBg.Update(frameFactor);
        m_schoolSeal.Update(frameFactor);
    }
    // A result of 1 means the scene has finished and left its request in m_command and m_target.
    if (m_current->Update() != 1) {
        return false;
    }
    return ChangeScene();
}

// Carries out the finished scene's request. False keeps step 3 running with whichever scene is now
// current; true ends the step, either for a room reload or for leaving the hub.
bool CTaskMenuQVX::ChangeScene() {
    CMenuBase* leaving = m_current;
    const std::int32_t command = leaving->m_command;
    const std::int32_t target = leaving->m_target;
    switch (command) {
    case MENU_COMMAND_CHANGE:
    case MENU_COMMAND_CHANGE2: {
        // The range is checked before the table is indexed; an index in range can still find an
        // empty slot, and both cases are refused below.
        const bool inRange = target >= 0 && target < MENU_SCENE_COUNT;
        CMenuBase* next = inRange ? m_scenes[static_cast<std::size_t>(target)] : nullptr;
        if (next == nullptr) {
            // A scene not built here: the request is refused and the scene stays current.
            platform::os::DebugPrint("CTaskMenuQVX: scene %d refused (%s)\n", target,
                                     inRange ? "no scene in the slot" : "outside 0..7");
            leaving->m_command = MENU_COMMAND_CHANGE;
            leaving->m_target = m_sceneIndex;
            return false;
        }
        const std::int32_t from = m_sceneIndex;
        // Only queued: Sync calls Leave first and the next scene's Enter after it, though
        // m_current changes at once.
        m_pendingLeave = leaving;
        next->m_prevScene = from;
        // The way back is the preset target, so a scene that asks for a change without choosing
        // one returns to where it was opened from.
        next->m_target = from;
        platform::os::DebugPrint("CTaskMenuQVX: scene %d -> %d\n", from, target);
        m_sceneIndex = target;
        m_current = next;
        if (from != MENU_SCENE_DRESSROOM) {
            if (target == MENU_SCENE_DRESSROOM) {
                // Entering the dressing room gives up the common files and layouts but keeps the
                // room, which moves to its table placement.
                m_pendingFreeFiles = true;
                PlaceRoom(true);
            }
            m_pendingEnter = next;
            return false;
        }
        // Coming back, no Enter is queued here: the files freed on the way in must load again
        // first, and step 2 queues it for m_current once they have.
        SetExitFlag(MENU_EXIT_ROOM_RELOAD);
        m_cameraCtrl.Exit();
        m_cameraCtrl.Init();
        PlaceRoom(false);
        return true;
    }
    case MENU_COMMAND_TITLE:
        m_pendingLeave = leaving;
        SetExitFlag(MENU_EXIT_TITLE);
        return true;
    case MENU_COMMAND_MISSION:
        m_pendingLeave = leaving;
        SetExitFlag(MENU_EXIT_MISSION);
        return true;
    case MENU_COMMAND_TRAINING:
        m_pendingLeave = leaving;
        SetExitFlag(MENU_EXIT_TRAINING);
        return true;
    case MENU_COMMAND_STORY:
        m_pendingLeave = leaving;
        SetExitFlag(MENU_EXIT_STORY);
        return true;
    case MENU_COMMAND_RELOAD:
        m_pendingLeave = leaving;
        SetExitFlag(MENU_EXIT_STATIC_RELOAD);
        return true;
    // Any other command leaves the hub without an exit flag, so the pending scene is not changed.
    default:
        m_pendingLeave = leaving;
        return true;
    }
}

// Needs the requested files loaded, so step 2 calls it after the load wait. m_roomLayoutsUp
// records that there is something to rebuild after a language reload.
void CTaskMenuQVX::SetUpRoomLayouts() {
    m_roomBg.SetUp(1, 9255, 14353, false);
    m_schoolSeal.SetUp(5, 9255, 14353, false);
    m_schoolSeal.SetSchool(GetGameWork().school);
    m_roomBg.Open();
    m_schoolSeal.Open();
    m_roomLayoutsUp = true;
}

void CTaskMenuQVX::ReleaseLocalizeFiles() {
    // Remembers whether the layouts were up. A release before step 2 leaves this false, and the
    // restore then builds nothing.
    m_roomLayoutsHeld = m_roomLayoutsUp;
    if (m_roomLayoutsUp) {
        m_roomBg.Exit();
        m_schoolSeal.Exit();
        m_roomLayoutsUp = false;
    }
}

void CTaskMenuQVX::RestoreLocalizeFiles() {
    if (m_roomLayoutsHeld && m_started) {
        m_roomBg.Init();
        m_schoolSeal.Init();
        SetUpRoomLayouts();
    }
    m_roomLayoutsHeld = false;
}

void CTaskMenuQVX::FreeRoomResources() {
    // Both flags drop with the files, or a later restore would set the layouts up again from freed
    // data.
    m_roomLayoutsUp = false;
    m_roomLayoutsHeld = false;
    m_roomBg.Exit();
    m_schoolSeal.Exit();
    for (const std::int32_t id : kCommonFiles) {
        CResManager::FreeData(id);
    }
}

// Places the room and its models alike, from the school's row or at the origin, unturned and at
// scale 1. The row's angle is turned from degrees to radians: 120 becomes about 2.094.
void CTaskMenuQVX::PlaceRoom(bool byTable) {
    const RoomPlacement& row = RoomPlacementTable[m_school >= 0 && m_school <= 3 ? m_school : 0];
    Vector4 pos{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 rot{};
    Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
    if (byTable) {
        pos = {row.x, row.y, row.z, 1.0f};
        rot = {0.0f, row.rotationY * 0.017453292f, 0.0f, 0.0f};
        scale = {row.scale, row.scale, row.scale, 1.0f};
    }
    m_room.SetPos(pos);
    m_room.SetRot(rot);
    m_room.SetScale(scale);
    if (m_roomModels != nullptr) {
        m_roomModels->PlaceAll(pos, rot, scale);
    }
}

void CTaskMenuQVX::CreateRoomModel() {
    // One part per model of the room file; the parts named for a motion loop it from frame 0.
    CreateRoomCast(m_room, GetRoomFileId(m_school), kRoomMotionBlend);
}

// The order matters: the old scene leaves, files and room are released, and only then does the
// next scene enter. The draw copies are taken last, so Draw sees the result of the whole walk.
void CTaskMenuQVX::Sync() {
    // A scene's Leave and the next one's Enter, and the frees of a switch, wait for this walk: the
    // render worker may still be drawing what they release.
    if (m_pendingLeave != nullptr) {
        m_pendingLeave->Leave();
        m_pendingLeave = nullptr;
    }
    if (m_pendingFreeFiles) {
        FreeRoomResources();
        // The layouts are made ready again at once because step 3 goes on calling them while the
        // dressing room is open.
        m_roomBg.Init();
        m_schoolSeal.Init();
        m_pendingFreeFiles = false;
    }
    if (m_pendingRoomExit) {
        m_room.Exit();
        if (m_roomModels != nullptr) {
            m_roomModels->ExitAll();
        }
        m_pendingRoomExit = false;
    }
    if (m_pendingEnter != nullptr) {
        m_pendingEnter->Enter();
        m_pendingEnter = nullptr;
    }
    // The shadow's targets are made and freed here, where the render worker uses no texture slot.
    if (m_takeShadow) {
        m_shadowRender = GetSharedCascadeShadowRender();
        m_takeShadow = false;
        m_shadowTaken = true;
    } else if (m_step >= 5) {
        ReleaseSharedCascadeShadowRender(m_shadowRender);
    }
    if (m_step == 3 && m_drawEnable != 0 && m_current != nullptr) {
        m_current->MainSync();
        m_room.Sync();
        m_roomCaster.TakeBox();
        m_cameraCtrl.ApplyRequest();
        m_cameraCtrl.Flip();
        if (m_roomModels != nullptr) {
            m_roomModels->SyncAll();
        }
        m_roomBg.UpdateLayout();
        m_schoolSeal.UpdateLayout();
    }
    // The room is drawn once a sync walk has handed its matrices over.
    m_drawRoom = m_step == 3 && m_room.HasParts() ? 1 : 0;
    // From here on the state is copied for Draw. A new value that Draw needs must be copied here
    // too, not read from the member Update changes.
    m_drawCurrent = m_current;
    m_drawStep = m_step;
    m_drawShow3D = m_current != nullptr ? m_current->m_show3D : 0;
    m_drawDrawEnable = m_drawEnable;
    if (m_clearOnce != 0) {
        // The request is passed on once and then dropped; Draw clears its own copy after use.
        m_drawClearOnce = 1;
        m_clearOnce = 0;
    }
}

void CTaskMenuQVX::Draw() {
    if (m_drawDrawEnable == 0) {
        return;
    }
    if (m_drawClearOnce != 0) {
        m_drawClearOnce = 0;
        Vyxlib::CImmediateRenderDevice device;
        if (device.GetContext() != nullptr && IsPostEffectsCreated()) {
            ClearRenderTargets(0.0f, 0.0f, 0.0f, &device);
        }
    }
    CMenuBase* scene = m_drawCurrent;
    // Steps 1 and 2 pass this test too, so a scene's draw methods can be called before its Enter
    // has run.
    if (scene == nullptr || m_drawStep > 3) {
        return;
    }
    if (m_drawShow3D != 0) {
        DrawRoom(*scene);
        // The layouts are set up with the room (step 2) and shown from the sync walk that hands it over.
        if (m_drawRoom != 0) {
            m_roomBg.Draw();
            m_schoolSeal.Draw();
        }
    }
    scene->Draw2D();
    m_scenesDrawn.fetch_add(1, std::memory_order_relaxed);
}

// Draws the shadow map first, then the room, its models and the scene in turn for each pass.
// Without a device context or post effects the target and shadow work is skipped, but the draw
// methods are still called.
void CTaskMenuQVX::DrawRoom(CMenuBase& scene) {
    Vyxlib::CImmediateRenderDevice device;
    const bool gpu = device.GetContext() != nullptr && IsPostEffectsCreated();
    // Only a room that runs the post chain needs the three targets the chain reads.
    const bool chain = RunsRoomPostChain(scene);
    const auto bindSceneTargets = [&device, chain] {
        if (chain) {
            BindSceneTargets(&device);
        } else {
            BindSceneTargetsWithoutChain(&device);
        }
    };
    if (gpu) {
        bindSceneTargets();
        ClearRenderTargets(0.0f, 0.0f, 0.0f, &device);
    }
    Vyxlib::CCamera* camera = m_cameraCtrl.GetCamera();
    // Null until Sync has handed over a built room; the scene's own passes run regardless.
    CCast* room = m_drawRoom != 0 ? &m_room : nullptr;
    const Vyxlib::CCamera* light = nullptr;
    // If one of these is missing, light stays null and the passes get no shadow camera.
    if (gpu && room != nullptr && camera != nullptr && m_shadowRender != nullptr) {
        const Vector4 boxMin{-kRoomShadowBox, -kRoomShadowBox, -kRoomShadowBox, 0.0f};
        const Vector4 boxMax{kRoomShadowBox, kRoomShadowBox, kRoomShadowBox, 0.0f};
        m_shadowRender->Setup(camera, GlobalLight::GetDrawn().m_Direction, boxMin, boxMax);
        // A failed test skips only the depth passes; the map is still bound and its camera still
        // passed on.
        if (m_shadowRender->TestCaster(&m_roomCaster)) {
            ShadowPassScope scope(m_shadowRender, 0);
            DrawShadowCasterPasses(scope, &m_roomCaster);
        }
        // Back to the frame's targets, the map bound for the receivers.
        BeginPostEffectFrame(&device);
        bindSceneTargets();
        m_shadowRender->BindShadowMap();
        light = m_shadowRender->GetShadowCamera(0);
    }
    const bool models = room != nullptr && m_roomModels != nullptr;
    if (room != nullptr) {
        room->DrawPass0(camera, nullptr, light);
    }
    if (models) {
        m_roomModels->DrawPass0All(camera, light);
    }
    scene.DrawPass0();
    if (room != nullptr) {
        room->DrawPass1(camera, nullptr, light);
    }
    if (models) {
        m_roomModels->DrawPass1All(camera, light);
    }
    scene.DrawPass1();
    // The room's models take part in the first two passes only.
    if (room != nullptr) {
        room->DrawPass2(camera, nullptr, light);
    }
    scene.DrawPass2();
    scene.DrawClose3D();
}

// Undoes the setup and hands over to the next scene. Scenes and room let go before their files are
// freed.
void CTaskMenuQVX::Exit() {
    for (CMenuBase* scene : m_scenes) {
        if (scene != nullptr) {
            scene->Release();
        }
    }
    m_room.Exit();
    m_cameraCtrl.Exit();
    // Freed by the sync walk once drawing stopped; here only when the task is deleted before.
    ReleaseSharedCascadeShadowRender(m_shadowRender);
    CResManager::FreeData(GetRoomFileId(m_school));
    // Goes through the motion and model files of all four schools, not just those of m_school.
    for (const SchoolFiles& files : kSchoolFiles) {
        CResManager::FreeData(files.motion);
        for (const std::int32_t id : files.models) {
            if (id >= 0) {
                CResManager::FreeData(id);
            }
        }
    }
    FreeRoomResources();
    for (const std::int32_t bank : kBanks) {
        if (CDefSound::IsBankRegistered(bank)) {
            CDefSound::ReleaseBank(bank);
        }
    }
    // Must come before skipStory is reset further down, because the mission exit reads it. A
    // result of -1 leaves the pending scene alone.
    if (const std::int32_t next = DecideMenuExitScene(m_exitFlags, GetPlayWork().storySchool); next >= 0) {
        SetNextScene(next);
    }
    CDefSound::StopSoundExcept({});
    if (CCommonUiCtrl& ui = GetCommonUiCtrl(); ui.IsSetUp()) {
        for (const std::int32_t widget : {kComUiWallPaper00, kComUiWindowTitle, kComUiKabegami}) {
            ui.GetWidget(widget)->ResetAllAnim();
        }
        if (CComUiBase* howTo = ui.GetWidget(kComUiHowTo1); howTo->IsActive()) {
            howTo->Close();
        }
    }
    // Clears the first fade channel so that no fade begun in the hub carries over.
    ScreenFade::GetFadeChannels().value[0] = 0.0f;
    ScreenFade::GetFadeChannels().target[0] = 0.0f;
    ScreenFade::GetFadeChannels().colour[0] = 0;
    ScreenFade::GetFadeChannels().flags[0] = 0;
    // 7: the last result's record goes, or its money earned would be booked again after the next mission.
    GetProfileWork() = ProfileWork{};
    CGameCom::ResetPlayDress(false);
    CGameCom::BackupUnlockBits();
    CGameCom::SetupPlayDress();
    CGameCom::BackupCharaStatus();
    GetPlayWork().skipStory = 0;
    ClearUiSe();
    // Unregistered before the reload, so the reload does not call back into a task whose layouts
    // are already gone.
    CLocalizeFiles::RemoveHolder(this);
    ReloadLocalizeFiles();
    // Cleared at the end so that the destructor does not run this cleanup again.
    m_started = false;
    m_current = nullptr;
}
