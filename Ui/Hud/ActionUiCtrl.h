#pragma once
// The battle HUD controller: thirteen screen parts and the pause menu, which of them show (a 13-bit
// mask from eight presets, with one level of save and restore), the order they are set up and walked
// in, and the characters whose boss pictures load with the HUD. One lives in the action stage; while it
// does, g_pActionUiCtrl points to it.
//
// Threads: Update and every request on the update worker; UpdateLayout in the sync walk, which also
// takes the copies Draw reads (mask, pause busy); Draw on the render worker.

#include "Game/Scene/ActionHud.h"
#include "Ui/Hud/HudParts.h"
#include "Ui/Hud/PauseMenuUI.h"

#include <cstdint>

class CPlacementData;

inline constexpr std::int32_t kBossPictureCount = 10;
inline constexpr std::int32_t kHudPresetCount = 8;

class CActionUiCtrl {
public:
    CActionUiCtrl();
    ~CActionUiCtrl();
    CActionUiCtrl(const CActionUiCtrl&) = delete;
    CActionUiCtrl& operator=(const CActionUiCtrl&) = delete;

    // The visit order of Update, UpdateLayout and Draw.
    static const std::int32_t kFrameOrder[kHudPartCount];
    // The eight presets as masks.
    static std::uint32_t PresetMask(std::int32_t preset);

    void Init();
    // The boss picture list: the player (0..34), the placement's characters below 70 once each in
    // placement order (95 only raises the flag), the two partners; at most ten, extras logged.
    void SetBossPictureList(const CPlacementData* placement);
    void RequestLoad(IStageFiles& files);
    void RequestBossPictures(IStageFiles& files);
    bool CreateAfterLoad(IStageFiles& files);
    void SetUp();
    void Release(IStageFiles& files);

    void Update(float frameFactor);
    void UpdateLayout();
    void Draw();

    void SetVisiblePreset(std::int32_t preset);
    void SaveVisible();
    void RestoreVisible();
    void SetRestoreLock(bool lock) { m_restoreLock = lock ? 1 : 0; }
    void ShowPart(std::int32_t id);
    void HidePart(std::int32_t id);
    bool IsPartVisible(std::int32_t id) const;
    std::uint32_t GetMask() const { return m_mask; }
    // What the last sync handed the draw side.
    std::uint32_t GetDrawMask() const { return m_drawMask; }
    // The draw side walks the parts only once a sync has seen them set up (Init to Release).
    bool IsDrawReady() const { return m_drawReady != 0; }
    void ResetAllParts();

    // False when the list is full.
    bool AddBossPicture(std::int32_t chara);
    void CheckBossId(std::int32_t chara);
    void FreeBossPicture(std::int32_t chara, IStageFiles& files);
    std::int32_t GetBossPicture(std::int32_t n) const { return m_bossPictures[n]; }
    bool HasBoss95Pictures() const { return m_boss95 != 0; }

    void SetTalkText(const char* text);
    void CloseTalkWindow();
    bool PushItem(std::int32_t item) { return m_item.PushItem(item); }
    void SetCompassTarget(const HudCompassGuide* guide) { m_compass.SetTarget(guide); }

    void ShowMissionCallStart(bool first);
    void ShowMissionCall2();
    void ShowMissionCall3();
    void ShowMissionCall(std::int32_t chara, bool special);
    void ShowMissionCall10();
    bool IsMissionCallActive();

    bool IsPauseMenuActive() const;
    bool IsPauseOverlayShown() const { return m_pause.IsOverlayShown(); }
    // The stage's view for the pause menu and the player gauge, each frame before Update.
    void SetStageView(const PauseStageView& view);
    void SetBossView(const HudBossView& view) { m_bossGauge.SetBoss(view); }
    CBossHpLayoutQVX& BossGauge() { return m_bossGauge; }

    CUiBase* GetPart(std::int32_t id) const { return id >= 0 && id < kHudPartCount ? m_table[id] : nullptr; }
    CPlayerHpLayoutQVX& PlayerGauge() { return m_playerGauge; }
    CActionTalkWindowQVX& TalkWindow() { return m_talk; }
    CActionTimerQVX& Timer() { return m_timer; }
    CActionItemQVX& Item() { return m_item; }
    CActionMittionTitleQVX& MissionTitle() { return m_title; }
    CActionLevelUpQVX& LevelUp() { return m_levelUp; }
    CActionMissionCallQVX& MissionCall() { return m_call; }
    CActionCompassQVX& Compass() { return m_compass; }
    CActionInochiPadQVX& LifePad() { return m_lifePad; }
    CPauseMenuUI& PauseMenu() { return m_pause; }

private:
    void ClearTail();
    void RequestCall(std::int32_t callout);
    bool IsVisited(std::int32_t id) const;

    // The parts, in member order.
    CPlayerHpLayoutQVX m_playerGauge;
    CBossHpLayoutQVX m_bossGauge;
    CActionTalkWindowQVX m_talk;
    CActionTimerQVX m_timer;
    CActionItemQVX m_item;
    CActionNemeLogoQVX m_nameLogo;
    CActionMittionTitleQVX m_title;
    CActionLevelUpQVX m_levelUp;
    CActionCompassQVX m_compass;
    CActionMissionCallQVX m_call;
    CPauseMenuUI m_pause;
    CActionInochiPadQVX m_lifePad;
    CActionInochiQVX m_life;

    std::int32_t m_bossPictures[kBossPictureCount] = {};
    std::uint32_t m_mask = 0;
    std::uint32_t m_savedMask = 0;
    CUiBase* m_table[kHudPartCount] = {};
    std::uint8_t m_saved = 0;
    std::uint8_t m_restoreLock = 0;
    std::uint8_t m_boss95 = 0;
    // The fixed files this HUD asked for (bits in RequestLoad's order), the ones it frees.
    std::uint32_t m_requested = 0;
    // Draw side, taken in UpdateLayout.
    std::uint32_t m_drawMask = 0;
    std::uint8_t m_drawPauseBusy = 0;
    // Update side: the parts are set up; its draw-side copy, taken in UpdateLayout.
    std::uint8_t m_setUp = 0;
    std::uint8_t m_drawReady = 0;
};

extern CActionUiCtrl* g_pActionUiCtrl;
