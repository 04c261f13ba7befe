#pragma once
// The battle HUD as the action stage and the game code inside it use it: the HUD controller's parts and
// pause menu and the in-battle UI manager's children live in the UI layer, which registers a factory
// here. Without one the stage runs on the null HUD: ready at once, every part idle, the pause menu never
// open, talk always allowed.
//
// Threads: the load and frame steps and every request run on the update worker, except UpdateLayout
// (main thread, in the sync walk) and Draw (render worker, reading only what UpdateLayout handed over).

#include "Game/Scene/ActionStageSeams.h"
#include "Source_Dx11/System/Vector4.h"

#include <cstdint>

class CActCast;
class CActCastThreadCtrl;
class CPlacementData;

// ActionUiPartId: the index of a HUD part, its bit in the visibility mask and its layout index.
enum ActionUiPartId : std::int32_t {
    kHudPlayerGauge = 0,
    kHudBossGauge = 1,
    kHudTalkWindow = 2,
    kHudTimer = 3,
    kHudItem = 4,
    kHudNameLogo = 5,
    kHudMissionTitle = 6,
    kHudLevelUp = 7,
    kHudCompass = 8,
    kHudMissionCall = 9,
    kHudPauseMenu = 10,
    kHudLifePad = 11,
    kHudLife = 12,
    kHudPartCount = 13,
};

// The compass guide the stage keeps: what the compass points at, null while there is nothing to point
// at.
struct StageCompassGuide {
    const CActCast* destination = nullptr;
};

class IActionHud {
public:
    virtual ~IActionHud() = default;

    // Stage life: Init with the stage, Release at its exit.
    virtual void Init() {}
    virtual void Release() {}
    // The stage's cast registry, whose local player the gauges and the pause menu read.
    virtual void BindStage(CActCastThreadCtrl* /*registry*/) {}

    // Load steps: the boss pictures from the placement, the HUD's files, then polled until set up.
    virtual void SetBossPictureList(const CPlacementData* /*placement*/) {}
    virtual void RequestLoad(IStageFiles& /*files*/) {}
    virtual bool CreateAfterLoad(IStageFiles& /*files*/) { return true; }
    // The in-battle UI manager's load (enemy gauges, message window).
    virtual void RequestActionUiLoad(IStageFiles& /*files*/, const CPlacementData* /*placement*/) {}
    virtual bool CreateActionUiAfterLoad(IStageFiles& /*files*/) { return true; }

    // The area swap: the in-battle UI frees the message pictures only the old area needed and asks for
    // the new area's (0..15), then polls its children's set-up; the boss pictures are asked again; a new
    // leader's pictures replace the old one's.
    virtual void RequestActionUiReload(IStageFiles& /*files*/, std::int32_t /*area*/) {}
    virtual bool CreateActionUiAfterReload(IStageFiles& /*files*/) { return true; }
    virtual void RequestBossPictures(IStageFiles& /*files*/) {}
    virtual void ChangeLeaderPictures(std::int32_t /*oldLeader*/, std::int32_t /*newLeader*/) {}
    // The stage's compass guide, kept by the stage while it lives (null: the compass hides).
    virtual void SetCompassTarget(const StageCompassGuide* /*guide*/) {}

    // Frame steps.
    virtual void Update(float /*frameFactor*/) {}
    virtual void UpdateActionUi(float /*frameFactor*/) {}
    virtual void UpdateLayout() {}
    virtual void Draw() {}
    virtual void DrawActionUi() {}

    // Visibility, from the phases.
    virtual void SetVisiblePreset(std::int32_t /*preset*/) {}
    virtual void SaveVisible() {}
    virtual void RestoreVisible() {}
    virtual void ShowPart(std::int32_t /*id*/) {}
    virtual void HidePart(std::int32_t /*id*/) {}
    virtual bool IsPartVisible(std::int32_t /*id*/) const { return false; }
    // The in-battle UI's children: all on (Enable), or only the message window (ResetChildren).
    virtual void EnableActionUi() {}
    // Off, its children hidden: a production's own screen.
    virtual void DisableActionUi() {}
    virtual void ResetActionUiChildren() {}
    // The in-battle UI's children and the HUD's parts back to hidden, their tracks reset.
    virtual void ResetAllAnim() {}

    // Pause: active while the menu is open or its snapshot still shows; talkAllowed falls when the player
    // retires.
    virtual bool IsPauseMenuActive() const { return false; }
    virtual bool IsPauseMenuOpen() const { return false; }
    virtual bool IsPauseOverlayShown() const { return false; }
    virtual bool IsTalkAllowed() const { return true; }
    // The retire has ended behind black: the stage leaves.
    virtual bool IsRetired() const { return false; }

    // The message window's narration (the final battle's).
    virtual void ShowInfoText(const char* /*text*/) {}
    virtual bool IsInfoTextShown() const { return false; }
    // Its speech balloon: the state (-1 hidden, 0 opening, 1 waiting, 3 closing), the close, and the
    // next text while it waits.
    virtual std::int32_t GetMessageState() { return -1; }
    virtual void CloseMessage() {}
    virtual void PushMessageText(const char* /*text*/) {}

    // Title and call-outs.
    virtual bool IsMissionTitleActive() const { return false; }
    // The title card of the stage intro: its text slots (cut to 63 characters), open and close.
    virtual void SetMissionTitleText(std::int32_t /*slot*/, const char* /*text*/) {}
    virtual void OpenMissionTitle() {}
    virtual void CloseMissionTitle() {}
    virtual std::int32_t GetMissionCallCount() const { return 0; }
    virtual void ShowMissionCall(std::int32_t /*chara*/, bool /*special*/) {}
    virtual void ShowMissionCall2() {}
    virtual void ShowMissionCallStart(bool /*first*/) {}

    // Requests of the characters, the talk manager and the area events.
    virtual bool PushItem(std::int32_t /*item*/) { return false; }
    virtual void SetLevelUpNumbers(std::int32_t /*before*/, std::int32_t /*after*/) {}
    virtual void SetTalkText(const char* /*text*/) {}
    virtual void CloseTalkWindow() {}
    // The talk window: opens on a speaker's first subtitle piece; active until it has closed; closing
    // while its part 0 plays the close track.
    virtual void SetTalkSpeaker(std::int32_t /*chara*/, const char* /*text*/) {}
    virtual bool IsTalkWindowActive() { return false; }
    virtual bool IsTalkWindowClosing() { return false; }
    virtual void SetLockOnSuppressed(bool /*suppressed*/) {}
    // The boss warning before a boss's group comes in: opened, done once it has played, closed.
    virtual void OpenBossWarning() {}
    virtual bool IsBossWarningDone() const { return true; }
    virtual void CloseBossWarning() {}
    // The boss gauge opened for an introduction: the character's school emblem and year.
    virtual void SetSchoolEmblem(std::int32_t /*chara*/, bool /*eventFlag*/) {}
    // The player character's combo count and status bits (bit n: status n), each frame.
    virtual void SetPlayerState(std::int32_t /*combo*/, std::uint32_t /*statuses*/) {}
    // A battle tutorial of kind 0..10 for the area events (false: refused); its talk in the pop-up phase;
    // its end in the play phase.
    virtual bool RequestBattleTutorial(std::int32_t /*kind*/) { return false; }
    virtual void ShowBattleTutorialTalk() {}
    virtual void EndBattleTutorial() {}
    // The pad's character did what the tutorial of `kind` asks: marked once while that one is held.
    virtual void MarkBattleTutorial(std::int32_t /*kind*/) {}
    // Sync walk, from a fighting character's sync: its vitality gauge (kind 1; 2 a playable's own) above
    // the point `at` of its joint.
    virtual void ShowCharaGauge(const CActCast& /*cast*/, std::int32_t /*kind*/, const Vector4& /*at*/) {}
    // The fighting boss (null: none), its character, level and phase, for a stage without an enemy
    // controller; with one the HUD asks the controller itself each frame.
    virtual void SetBossView(const CActCast* /*boss*/, std::int32_t /*chara*/, std::int32_t /*level*/,
                             std::int32_t /*phase*/) {}
};

// The HUD the stage makes for itself: the registered factory's, else the null HUD (never freed).
struct ActionHudHooks {
    IActionHud* (*create)() = nullptr;
    void (*destroy)(IActionHud* hud) = nullptr;
};
void SetActionHudHooks(const ActionHudHooks& hooks);
IActionHud* CreateActionHud();
void DestroyActionHud(IActionHud* hud);

// The HUD of the running stage, published while it lives; the null HUD outside a stage.
void PublishActionHud(IActionHud* hud);
IActionHud& GetActionHud();
bool HasActionHud();
