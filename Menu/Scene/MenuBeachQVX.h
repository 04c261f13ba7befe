#pragma once
// The hub's home: the school's room behind the room menu of seven destinations and a quit entry, the
// current character's status and the money. The cursor's moves play the room's camera streams; a
// decided destination asks the hub to switch, cancel asks to go back to the title (after a fade and an
// auto-save). It is also the host whose 3-D passes the scenes opened over the room draw.
//
// Threads: Update on the update worker; MainSync in the sync walk hands the layouts and the registry's
// lists over (the registry is reset only there); Draw2D and the passes on the render worker read only
// what MainSync handed over.

#include "Menu/Obj/BeachChara.h"
#include "Menu/Obj/BeachModel.h"
#include "Menu/Scene/MenuBase.h"
#include "Menu/Ui/CharSelectCursorUi.h"
#include "Menu/Ui/CharSelectUi.h"
#include "Menu/Ui/ProfilePage.h"
#include "Menu/Ui/RoomMenuUi.h"
#include "Game/Sound/CriSound.h"
#include "GameRender/GamePostEffect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CCameraCtrl;
namespace Vyxlib {
class CCamera;
class CKaz;
}

// A position of the room menu's cursor: where it leads and what it shows.
struct RoomMenuEntryInfo {
    std::int32_t target;   // MENU_SCENE; -1 for quit
    bool closesDoors;      // the doors shut before the switch
    std::int32_t helpText; // system text table 0
    std::int32_t idleSlot; // camera slot of the entry's view; -1 for none
};
inline constexpr std::int32_t kRoomMenuEntryCount = 8;
const RoomMenuEntryInfo& RoomMenuEntry(std::int32_t entry);
// The entry the cursor starts on when entered from `prevScene`; -1 for the first entry with the opening
// stream first.
std::int32_t RoomMenuCursorStart(std::int32_t prevScene);

// The characters whose files the room of `school` loads (their beach characters); `count` receives how
// many. Any school outside 1..3 is school 0.
const std::int32_t* BeachSchoolMembers(std::int32_t school, std::int32_t* count);

// The portrait variants the character select offers a character (1 for a character without any).
std::int32_t CharaVariantCount(std::int32_t chara);
// The character select's how-to line (system text table 0) for the focused character.
std::int32_t CharaSelectHowToText(std::int32_t chara);
// The voice the system-voice character comments a new current character with.
std::int32_t CharaChangeVoice(std::int32_t sysVoiceChara, std::int32_t newChara);

// The common window title opened on a title kind, and a common widget closed when it is open: the room
// scenes frame their screens with them.
void OpenWindowTitle(std::int32_t kind);
void CloseCommonWidget(std::int32_t index);

// Camera slot of stream k (0..14) of the school's room data.
std::int32_t RoomStreamSlot(std::int32_t k);
// The camera of a cursor move: a move stream (slot, -1 for none) played forwards or backwards, then the
// view slot of the new entry (-1 keeps the camera as it is).
struct RoomCameraMove {
    std::int32_t moveSlot = -1;
    bool reverse = false;
    std::int32_t viewSlot = -1;
};
// `byPad` moves wrap between 7 and 0 through stream 7; pointer moves go straight from `from` to `to`.
RoomCameraMove RoomCursorMove(std::int32_t from, std::int32_t to, bool byPad);

class CMenuBeachQVX : public CMenuBase {
public:
    static constexpr std::int32_t kStreamCount = 15;
    static constexpr std::int32_t kHitAreaFirst = 4; // pointer screen 1
    static constexpr float kIdleVoiceInterval = 10800.0f;
    static constexpr std::int32_t kRingSize = 35;
    static constexpr std::int32_t kRingSearchSteps = 35;
    static constexpr std::int32_t kListSearchSteps = 50;
    static constexpr std::int32_t kPurchaseHoldFrames = 120;
    static constexpr float kStandRestFrames = 10.0f;
    static constexpr std::int32_t kBlurOwner = 10;
    // Pointer screen 6, the character select's: the rows above and below the middle, the wheel's two
    // ends, the standing picture's left and right halves.
    static constexpr std::int32_t kSelectPointerScreen = 6;
    static constexpr std::int32_t kSelectAreaFirst = 338;
    static constexpr std::int32_t kSelectAreaCount = 6;

    enum Mode : std::int32_t {
        kModeLoad = 0,
        kModeOpening = 1,
        kModeMain = 2,
        kModeTitleQuestion = 4,
        kModeCharaSelect = 5,
        kModeProfile = 6,
        kModeLeaveToTarget = 7,
        kModeQuitQuestion = 8,
        kModeLeaving = 9,
        kModeWipeWait = 10,
        kModeDoorWait = 11,
        kModeTitle = 15,
        kModeTitleFade = 16,
        kModeAutoSave = 17,
        kModeAutoSaveFailed = 18, // the failure message is open
    };

    std::int32_t Init() override;
    void Release() override;
    void Enter() override;
    void Leave() override;
    std::int32_t Update() override;
    void MainSync() override;
    void Draw2D() override;
    void DrawClose3D() override;
    void DrawPass0() override;
    void DrawPass1() override;
    void DrawPass2() override;
    void DrawDepthPass() override;
    bool DrawShadowPass() override;
    virtual bool DrawHostShadowPass() { return DrawShadowPass(); }
    // Draw side: the room's passes end with the post chain while the overlay shows.
    bool DrawsPostChain() const { return m_drawOverlay != 0; }
    // Null outside Init .. Release.
    const CGamePostEffect* GetPostEffect() const { return m_postEffect ? &*m_postEffect : nullptr; }

    // The hub's camera control and its scene slots (an empty slot refuses its entry).
    void SetHub(CCameraCtrl* cameraCtrl, const std::array<CMenuBase*, MENU_SCENE_COUNT>* scenes) {
        m_cameraCtrl = cameraCtrl;
        m_slots = scenes;
    }
    // A scene opened over the room keeps it moving: one room update (update worker) and its hand-over
    // (sync walk).
    void UpdateRoom();
    void HostMainSync();

    std::int32_t GetMode() const { return m_mode; }
    std::int32_t GetSelectStep() const { return m_selectStep; }
    std::int32_t GetProfileStep() const { return m_profileStep; }
    CProfilePage& GetProfile() { return m_profile; }
    std::int32_t GetFocusedChara() const;
    std::int8_t GetRingSlot(std::int32_t slot) const { return m_ring[static_cast<std::size_t>(slot)]; }
    std::int32_t GetFocusedSlot() const { return m_focusSlot; }
    CCharSelectListUiQVX& GetCharaList() { return m_charaList; }
    CCharSelectCursorUiQVX& GetSelectCursor() { return m_selectCursor; }
    CCharStandUiQVX& GetStandPicture() { return m_stand; }
    std::int32_t GetCursor() const { return m_cursor; }
    std::int32_t GetPlayingSlot() const { return m_playingSlot; }
    std::int32_t GetWantedSlot() const { return m_wantedSlot; }
    float GetIdleTimer() const { return m_idleTimer; }
    CRoomMenuUiQVX& GetRoomMenu() { return m_roomMenu; }
    // The room's animated models: the menu creates them, the hub places, updates, syncs and draws them.
    BeachModelSet& GetRoomModels() { return m_models; }
    CBeachCharaCtrl& GetBeachCharas() { return m_charas; }
    CActCastThreadCtrl& GetRegistry() { return *m_registry; }
    std::size_t GetMemberFileCount() const { return m_memberFiles.size(); }
    const Vyxlib::CKaz* GetStream(std::int32_t slot) const {
        return m_streams[static_cast<std::size_t>(slot)];
    }

protected:
    // The answer of the common message window once it has closed (0 the first choice).
    virtual bool AnswerOf(std::int32_t& answer) const;

private:
    void SetUpLayouts();
    void RequestMemberFiles();
    void ReleaseMemberFiles();
    void CreateRoomCasts();
    Vyxlib::CCamera* RoomCamera() const;
    void TakeStreams();
    void ExitLayouts();
    void Opening();
    std::int32_t Main();
    void MoveCursor(std::int32_t to, bool byPad);
    void PlaySlot(std::int32_t slot, bool loop, bool reverse);
    void UpdateCamera();
    bool IsCameraMoving() const;
    bool IsSlotBuilt(std::int32_t target) const;
    void Decide();
    std::int32_t UpdateMode();
    bool KeepsRoom() const;
    // The character select (mode 5), one step a frame; true when it has ended.
    bool CharaSelect();
    // The profile view (mode 6), one step a frame; true when it has ended.
    bool ProfileView();
    void BuildRing();
    void FillList();
    void MoveFocus(bool forward);
    void ChangeVariant(bool up);
    void ApplyPurchase();
    void OpenSelectLayouts();
    bool AreSelectLayoutsOpening() const;
    bool AreSelectLayoutsActive() const;
    void UpdateSelectLayouts(float f);
    void StopHoldSound();
    // In draw order.
    std::array<CUiBase*, 5> SelectLayouts() {
        return {&m_selectBg, &m_stand, &m_charaList, &m_selectCursor, &m_selectMoney};
    }

    CRoomMenuUiQVX m_roomMenu;
    CRoomMenuMonayUiQVX m_money;
    CRoomMenuMonayUiQVX m_selectMoney;
    CCharSelectBgUiQVX m_selectBg;
    CCharStandUiQVX m_stand;
    CCharSelectListUiQVX m_charaList;
    CCharSelectCursorUiQVX m_selectCursor;
    CProfilePage m_profile;
    CBeachCharaCtrl m_charas;
    BeachModelSet m_models;
    std::unique_ptr<CActCastThreadCtrl> m_registry = std::make_unique<CActCastThreadCtrl>();
    // Made at Init, so it joins the scene list only while the hub runs (the list holds two).
    std::optional<CGamePostEffect> m_postEffect;
    ScenePresetRef m_presetRef;              // the post effect's area reference
    std::vector<std::int32_t> m_memberFiles; // the members' files requested and held
    bool m_membersRequested = false;
    bool m_createPending = false; // the casts are built in the next sync walk
    bool m_resetPending = false;  // the registry is reset in the next sync walk
    std::array<CUiBase*, 10> m_layouts3D{};
    std::int32_t m_mode = kModeLoad;
    std::int32_t m_cursor = 0;
    std::int32_t m_prevCursor = 0;
    std::array<const Vyxlib::CKaz*, kStreamCount> m_streams{};
    std::int32_t m_playingSlot = -1;
    std::int32_t m_wantedSlot = -1;
    float m_timer = 0.0f;
    float m_idleTimer = 0.0f;
    std::uint8_t m_overlay = 0;
    std::uint8_t m_drawOverlay = 0; // draw side
    std::int32_t m_school = 0;
    std::int32_t m_selectStep = 0;
    std::int32_t m_profileStep = 0;
    std::array<std::int8_t, kRingSize> m_ring{};
    std::int32_t m_focusSlot = 0;
    std::uint8_t m_changed = 0;
    std::int32_t m_holdCounter = 0;
    SoundHandle m_holdSound = -1;
    float m_restTimer = 0.0f;         // frames the focus has rested
    std::int32_t m_requestedFocus = -1; // the character whose standing picture is on its way
    std::uint8_t m_blurChanged = 0;
    std::int32_t m_previousScreen = -1; // the pointer screen the select replaced
    CCameraCtrl* m_cameraCtrl = nullptr;
    const std::array<CMenuBase*, MENU_SCENE_COUNT>* m_slots = nullptr;
};
