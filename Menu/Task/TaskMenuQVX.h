#pragma once
// Scene 13, the menu hub: owns the hub's scenes, shows the school's room, runs the current scene every
// frame, switches scenes on request (the dressing room round trip rebuilds the room), and on leaving
// frees everything and decides the next scene.
//
// Threads: Update on the update worker, Draw on the render worker at the same time, Sync on the main
// thread while both wait. Every change the draw side could meet mid-frame (the current scene, the step,
// the room switch, a scene's Leave and Enter, freeing room files) is handed over in Sync: Draw reads
// only what Sync published.

#include "Engine/File/LocalizeFiles.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Cast/Cast.h"
#include "GameRender/ShadowRender.h"
#include "Menu/Scene/MenuBase.h"
#include "Menu/Scene/MenuBeachQVX.h"
#include "Menu/Scene/MenuMissionQVX.h"
#include "Menu/Scene/MenuOption.h"
#include "Menu/Scene/MenuRoomSave.h"
#include "Menu/Scene/MenuSchoolSelect.h"
#include "Menu/Ui/RoomMenuUi.h"
#include "Source_Dx11/System/Task.h"

#include <array>
#include <atomic>
#include <cstdint>

// Bits of the hub's exit flags.
enum MENU_EXIT_FLAG : std::uint32_t {
    MENU_EXIT_MISSION = 1,
    MENU_EXIT_TRAINING = 2,
    MENU_EXIT_TITLE = 8,
    MENU_EXIT_STORY = 16,
    MENU_EXIT_ROOM_RELOAD = 64,
    MENU_EXIT_STATIC_RELOAD = 128,
};

// Room placement while the dressing room shows it.
struct RoomPlacement {
    float x, y, z;
    float rotationY; // degrees
    float scale;
};
extern const RoomPlacement RoomPlacementTable[4];

// The scene after the hub by its exit flags (first of 1, 2, 16, 8, 128), with what leaving for it
// writes; -1 leaves the pending scene. storySchool is the school a story exit starts.
std::int32_t DecideMenuExitScene(std::uint32_t exitFlags, std::int32_t storySchool);

class BeachModelSet;
class CCascadeVariantShadowRender;

// The room as the shadow renderer sees it: its box and its depth passes. The box is the one the sync
// walk took, the update worker moving the room's matrices while the render worker tests it.
class RoomShadowCaster : public CShadowCaster {
public:
    explicit RoomShadowCaster(CCast& room) : m_room(room) {}
    // Sync walk.
    void TakeBox() { m_hasBox = m_room.GetBoundingBox(&m_min, &m_max); }
    bool GetBoundingBox(Vector4* min, Vector4* max) override {
        *min = m_min;
        *max = m_max;
        return m_hasBox;
    }
    void SetCascadeCount(std::uint32_t) override {}
    void DrawShadow(Vyxlib::CShadowCamera* light, std::int32_t kind) override;

private:
    CCast& m_room;
    Vector4 m_min{};
    Vector4 m_max{};
    bool m_hasBox = false;
};

// The room's two layouts outlive the scenes and draw from the language pack 9255: the task holds it
// through a language reload.
class CTaskMenuQVX : public Vyxlib::CTask, public ILocalizeFileHolder {
public:
    static constexpr std::int32_t kRoomFiles[4] = {14629, 14630, 14631, 14632};
    static constexpr std::int32_t kCommonFiles[8] = {9257, 14353, 14359, 14365, 628, 629, 633, 634};
    static constexpr std::int32_t kSceneTaskId = 13;
    static constexpr std::int32_t kRefusalSound = 0x10009;

    CTaskMenuQVX();
    ~CTaskMenuQVX() override;

    std::uint32_t Init() override;
    std::uint32_t Update() override;
    void Sync() override;
    void Draw() override;

    static std::int32_t GetRoomFileId(std::int32_t school);

    // A scene in its slot; the slots of scenes not built stay empty (null) and are skipped.
    void SetScene(std::int32_t index, CMenuBase* scene) { m_scenes[static_cast<std::size_t>(index)] = scene; }
    CMenuBase* GetScene(std::int32_t index) const { return m_scenes[static_cast<std::size_t>(index)]; }
    // The room's animated models, which the beach top menu creates and this task places, updates, syncs
    // and draws with the room; null until the menu hands them over.
    void SetRoomModels(BeachModelSet* models) { m_roomModels = models; }
    BeachModelSet* GetRoomModels() const { return m_roomModels; }
    // The school a story exit starts (the school select writes it).
    void SetStorySchool(std::int32_t school) { GetPlayWork().storySchool = school; }

    void SetExitFlag(std::uint32_t bit) { m_exitFlags |= bit; }
    bool IsExitFlag(std::uint32_t bit) const { return (m_exitFlags & bit) != 0; }
    void ClearRoomReloadFlag() { m_exitFlags &= ~static_cast<std::uint32_t>(MENU_EXIT_ROOM_RELOAD); }

    std::int32_t GetStep() const { return m_step; }
    std::int32_t GetSceneIndex() const { return m_sceneIndex; }
    CMenuBase* GetCurrent() const { return m_current; }
    std::uint32_t GetExitFlags() const { return m_exitFlags; }
    bool IsDrawEnabled() const { return m_drawEnable != 0; }
    const CCast& GetRoom() const { return m_room; }
    std::int32_t GetSchool() const { return m_school; }
    // Frames the draw side showed a scene (render worker counts, tests read after the loop).
    std::int32_t GetScenesDrawn() const { return m_scenesDrawn.load(std::memory_order_relaxed); }

    void ReleaseLocalizeFiles() override;
    void RestoreLocalizeFiles() override;

private:
    std::uint32_t Step();
    void SetupScenes();
    bool UpdateScene();
    bool ChangeScene();
    void FreeRoomResources();
    void PlaceRoom(bool byTable);
    void RequestRoomFiles();
    void CreateRoomModel();
    void DrawRoom(CMenuBase& scene);
    void SetUpRoomLayouts();
    void Exit();

    std::int32_t m_step = 0;
    std::int32_t m_sceneIndex = 0;
    CMenuBeachQVX m_beach;
    CMenuMissionQVX m_mission;
    CMenuSchoolSelect m_schoolSelect;
    CMenuRoomSave m_roomSave;
    CMenuOption m_option;
    CRoomMenuBgUiQVX m_roomBg;
    CRoomSchoolSealQVX m_schoolSeal;
    std::array<CMenuBase*, MENU_SCENE_COUNT> m_scenes{};
    CMenuBase* m_current = nullptr;
    CCameraCtrl m_cameraCtrl;
    CCast m_room;
    RoomShadowCaster m_roomCaster{m_room};
    BeachModelSet* m_roomModels = nullptr;
    CCascadeVariantShadowRender* m_shadowRender = nullptr;
    std::int32_t m_school = 0;
    std::uint32_t m_exitFlags = 0;
    std::uint8_t m_drawEnable = 0;
    std::uint8_t m_clearOnce = 0;
    float m_timer = 0.0f;
    bool m_started = false;
    bool m_takeShadow = false;  // step 0 asks the sync walk for the shadow's targets
    bool m_shadowTaken = false; // the sync walk has made them

    // Handed over in Sync.
    CMenuBase* m_pendingLeave = nullptr;
    CMenuBase* m_pendingEnter = nullptr;
    bool m_pendingFreeFiles = false;
    bool m_pendingRoomExit = false;
    bool m_roomLayoutsUp = false;
    bool m_roomLayoutsHeld = false;
    // What the draw side reads.
    CMenuBase* m_drawCurrent = nullptr;
    std::int32_t m_drawStep = 0;
    std::uint8_t m_drawShow3D = 0;
    std::uint8_t m_drawDrawEnable = 0;
    std::uint8_t m_drawClearOnce = 0;
    std::uint8_t m_drawRoom = 0; // the room is built and synced
    std::atomic<std::int32_t> m_scenesDrawn{0};
};
