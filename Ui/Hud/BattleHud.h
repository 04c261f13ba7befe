/*
 * Puts the battle HUD behind the interface the action stage calls. Many of the overrides pass
 * straight on to the HUD controller or the in-battle UI manager, which are held by value and live
 * as long as this object. The two have separate calls for loading, updating and drawing, but share
 * one UpdateLayout. Some queries ask the managers directly, while others return flags that Refresh
 * copied, so two similar questions can differ for part of a frame.
 */
#pragma once
// The battle HUD the action stage runs: the HUD controller and the in-battle UI manager behind the
// stage's seam. The composition root registers its factory.

#include "Game/Scene/ActionHud.h"
#include "Ui/Hud/ActionUI.h"
#include "Ui/Hud/ActionUiCtrl.h"
#include "Ui/Hud/TutorialRequest.h"

// The registry and the file provider are borrowed: they must stay alive until Release, which uses
// the provider a last time and clears both pointers. Init clears the provider but not the
// registry, so BindStage may come before Init, while a load request has to follow it.
class CBattleHud : public IActionHud {
public:
    void Init() override;
    void Release() override;
    // Null is allowed: LocalPlayer then falls back to the global player.
    void BindStage(CActCastThreadCtrl* registry) override { m_registry = registry; }

    void SetBossPictureList(const CPlacementData* placement) override {
        m_ctrl.SetBossPictureList(placement);
    }
    void RequestLoad(IStageFiles& files) override;
    bool CreateAfterLoad(IStageFiles& files) override;
    void RequestActionUiLoad(IStageFiles& files, const CPlacementData* placement) override;
    bool CreateActionUiAfterLoad(IStageFiles& files) override;

    // The provider remembered for Release stays the one from the load requests; a reload does not
    // change it.
    void RequestActionUiReload(IStageFiles& files, std::int32_t area) override {
        m_actionUi.RequestReload(files, area);
    }
    bool CreateActionUiAfterReload(IStageFiles& files) override { return m_actionUi.CreateAfterReload(files); }
    void RequestBossPictures(IStageFiles& files) override { m_ctrl.RequestBossPictures(files); }
    void ChangeLeaderPictures(std::int32_t oldLeader, std::int32_t newLeader) override;
    // The compass reads the guide again at each Update, so the guide must stay alive until another
    // one or null is set. Null hides the compass.
    void SetCompassTarget(const StageCompassGuide* guide) override { m_ctrl.SetCompassTarget(guide); }

    void Update(float frameFactor) override;
    void UpdateActionUi(float frameFactor) override { m_actionUi.Update(frameFactor); }
    void UpdateLayout() override;
    void Draw() override { m_ctrl.Draw(); }
    void DrawActionUi() override { m_actionUi.Draw(); }

    void SetVisiblePreset(std::int32_t preset) override { m_ctrl.SetVisiblePreset(preset); }
    void SaveVisible() override { m_ctrl.SaveVisible(); }
    void RestoreVisible() override { m_ctrl.RestoreVisible(); }
    // The common UI's warning: it lies on the doors the group's entrance shuts.
    void OpenBossWarning() override;
    bool IsBossWarningDone() const override;
    void CloseBossWarning() override;
    // This also opens the boss gauge at once, without waiting for Update to find a boss.
    void SetSchoolEmblem(std::int32_t chara, bool eventFlag) override {
        m_ctrl.BossGauge().SetSchoolEmblem(chara, eventFlag);
    }
    void ShowPart(std::int32_t id) override { m_ctrl.ShowPart(id); }
    void HidePart(std::int32_t id) override { m_ctrl.HidePart(id); }
    bool IsPartVisible(std::int32_t id) const override { return m_ctrl.IsPartVisible(id); }
    void EnableActionUi() override { m_actionUi.Enable(); }
    void DisableActionUi() override { m_actionUi.Disable(); }
    void ResetActionUiChildren() override { m_actionUi.ResetChildren(); }
    // The HUD's parts were reset when they were built (CreateAfterLoad).
    void ResetAllAnim() override { m_actionUi.Disable(); }

    bool IsPauseMenuActive() const override { return m_ctrl.IsPauseMenuActive(); }
    // The flag from the last Refresh, whereas IsPauseMenuActive above asks the controller at the
    // moment of the call.
    bool IsPauseMenuOpen() const override { return m_pauseOpen; }
    bool IsPauseOverlayShown() const override { return m_ctrl.IsPauseOverlayShown(); }
    bool IsTalkAllowed() const override { return m_talkAllowed; }
    bool IsRetired() const override { return m_retired; }

    void ShowInfoText(const char* text) override {
        // A text may be asked for before a load request has named a provider; the default one is
        // used then.
        m_actionUi.ShowInfoText(text, m_files != nullptr ? *m_files : GetDefaultStageFiles());
    }
    bool IsInfoTextShown() const override { return m_actionUi.IsInfoTextShown(); }
    std::int32_t GetMessageState() override { return m_actionUi.Message().GetState(); }
    void CloseMessage() override { m_actionUi.Message().Close(); }
    void PushMessageText(const char* text) override { m_actionUi.Message().PushText(text); }
    bool IsMissionTitleActive() const override { return m_titleActive; }
    void SetMissionTitleText(std::int32_t slot, const char* text) override {
        m_ctrl.MissionTitle().SetTitleText(slot, text);
    }
    void OpenMissionTitle() override { m_ctrl.MissionTitle().Open(); }
    void CloseMissionTitle() override { m_ctrl.MissionTitle().Close(); }
    // Answers 0 or 1, not a true count, since the call-out part shows one call-out at a time.
    std::int32_t GetMissionCallCount() const override { return m_callActive ? 1 : 0; }
    void ShowMissionCall(std::int32_t chara, bool special) override {
        m_ctrl.ShowMissionCall(chara, special);
    }
    void ShowMissionCall2() override { m_ctrl.ShowMissionCall2(); }
    void ShowMissionCallStart(bool first) override { m_ctrl.ShowMissionCallStart(first); }

    // False when the item has no icon or the queue is full; the item is then not shown later
    // either.
    bool PushItem(std::int32_t item) override { return m_ctrl.PushItem(item); }
    // Setting the numbers also opens the level-up panel.
    void SetLevelUpNumbers(std::int32_t before, std::int32_t after) override {
        m_ctrl.LevelUp().SetNumbers(before, after);
    }
    void SetTalkText(const char* text) override { m_ctrl.SetTalkText(text); }
    void CloseTalkWindow() override { m_ctrl.CloseTalkWindow(); }
    void SetTalkSpeaker(std::int32_t chara, const char* text) override {
        m_ctrl.TalkWindow().SetSpeaker(chara, text);
    }
    bool IsTalkWindowActive() override { return m_ctrl.TalkWindow().IsActive(); }
    // Judged by the animation track of layout index 0, not by the window's state.
    bool IsTalkWindowClosing() override { return m_ctrl.TalkWindow().GetPartTrack(0) == kUiTrackClose; }
    void SetLockOnSuppressed(bool suppressed) override {
        m_ctrl.PlayerGauge().SetLockOnSuppressed(suppressed);
    }
    // Counts for a player that is no CActCharacter. For one that is, the gauge's own Update reads
    // combo and statuses from the character and replaces these. Each status is one bit, at the
    // position of its number.
    void SetPlayerState(std::int32_t combo, std::uint32_t statuses) override {
        m_ctrl.PlayerGauge().SetPlayerState(combo, statuses);
    }
    bool RequestBattleTutorial(std::int32_t kind) override {
        // The leading :: picks the free function. Without it the lookup would stop at this member
        // of the same name, which takes other arguments. The same holds for the tutorial calls
        // below.
        return ::RequestBattleTutorial(m_tutorial, kind, &m_ctrl);
    }
    void ShowBattleTutorialTalk() override;
    void EndBattleTutorial() override { ::EndBattleTutorial(m_tutorial, &m_ctrl); }
    void MarkBattleTutorial(std::int32_t kind) override { ::MarkBattleTutorial(m_tutorial, kind); }
    void ShowCharaGauge(const CActCast& cast, std::int32_t kind, const Vector4& at) override;
    // Lasts only while no enemy controller exists; with one, Update sets the view anew each frame.
    void SetBossView(const CActCast* boss, std::int32_t chara, std::int32_t level,
                     std::int32_t phase) override {
        m_ctrl.SetBossView({boss, chara, level, phase});
    }

    CActionUiCtrl& Ctrl() { return m_ctrl; }
    actionui::CActionUI& ActionUi() { return m_actionUi; }

private:
    const CActCast* LocalPlayer() const;
    void Refresh();

    CActionUiCtrl m_ctrl;
    actionui::CActionUI m_actionUi;
    CActCastThreadCtrl* m_registry = nullptr;
    // The provider of the latest load request, not owned; null before the first one and after
    // Release.
    IStageFiles* m_files = nullptr;
    TutorialRequest m_tutorial;
    // The pause menu's and the title's state as the stage asks for it (update worker).
    bool m_pauseOpen = false;
    // Starts true, so that talk is not held back before the first Refresh.
    bool m_talkAllowed = true;
    bool m_retired = false;
    bool m_titleActive = false;
    bool m_callActive = false;
};

// The boss gauge's boss: the enemy controller's first live boss, else its first live character 95
// among the common enemies; none without a controller.
class CEnemyCtrl;
// The view holds a bare pointer to the character, so it is good for the current frame and is
// fetched again in the next Update. A null controller is allowed.
HudBossView FindFightingBoss(CEnemyCtrl* enemies);

// The factory the composition root registers.
ActionHudHooks BattleHudHooks();
