#pragma once
// The battle HUD's screen parts: each a layout of the HUD files whose layout index is its part id. Part
// numbers are cast parts (visibility, objects, picture slots); animations take the layout index.
// Update worker except UpdateLayout (sync walk) and the draws (render worker, on what UpdateLayout
// copied).

#include "Game/Scene/ActionHud.h"
#include "Ui/UiBase.h"

#include <cstdint>

class CActCast;
class CActCharacter;

inline constexpr FileId kHudModelPack = 9249;
inline constexpr FileId kHudLayoutFile = 14358;
inline constexpr FileId kPauseModelPack = 9255; // the common UI's, resident while it lives
inline constexpr FileId kHudNumberPack = 626;
inline constexpr FileId kHudBoss95Pictures = 638;
inline constexpr FileId kHudBossPictureA = 415;      // + character id
inline constexpr FileId kHudBossPictureB = 466;      // + character id
inline constexpr std::int32_t kHudDigitPicture = 10; // picture of digit d: 10 + d

// A HUD part whose picture changes wait for the layout step: the draw side reads the picture slots, so
// the update side only queues them.
class CHudPart : public CUiBase {
public:
    void UpdateLayout() override;
    void QueuePicture(std::int32_t castPart, std::int32_t slot, FileId file, std::int32_t picture);

protected:
    // Main thread, in the sync walk.
    void ApplyPictures();

private:
    struct Picture {
        std::int32_t castPart, slot, picture;
        FileId file;
    };
    static constexpr std::int32_t kQueued = 16;
    Picture m_pictures[kQueued] = {};
    std::int32_t m_queued = 0;
};

// A text's cross-fade: out over about 10 frame units, the swap, in over about 10 more.
struct HudTextFade {
    static constexpr std::int32_t kIdle = 0, kOut = 1, kSwap = 2, kIn = 3;
    std::int32_t state = kIdle;
    float alpha = 1.0f;
    // One step; true on the frame the pending text is to take the old one's place.
    bool Step(float frameFactor);
};

// One update of a text window: opening, waiting (closing itself once a set timer runs out, the text
// cross-fading) and closing. The window's own fields go in and out.
enum class TextWindowStep { kNothing, kSwap, kClosed };
TextWindowStep StepTextWindow(CUiBase& window, float& timer, HudTextFade& fade, float frameFactor);

// The remaining time as the timer shows it.
struct HudClock {
    std::int32_t minutes = 0; // modulo 100
    std::int32_t seconds = 0;
    bool warn = false; // less than a whole minute left
};
HudClock HudClockOf(float timeLimitFrames, float elapsedFrames);

// Part 3: mm:ss of the remaining mission time.
class CActionTimerQVX : public CHudPart {
public:
    using CUiBase::Update;
    void ResetAllAnim() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    bool IsShown() const { return m_shown != 0; }
    const HudClock& GetClock() const { return m_clock; }

private:
    std::uint8_t m_shown = 0;
    HudClock m_clock;
};

// Part 4: picked-up items one after another, 60 frame units each.
class CActionItemQVX : public CHudPart {
public:
    using CUiBase::Update;
    static constexpr std::int32_t kQueueSize = 10;
    static constexpr std::int32_t kItemKinds = 9;
    static std::int32_t IconOf(std::int32_t item);

    void Init() override;
    void Exit() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void ResetAllAnim() override;
    void SetTextDrawParam(Vyxlib::CFontParam& param, std::int32_t layoutIndex) override;

    // False when the queue is full or the id is no item.
    bool PushItem(std::int32_t item);
    void ShowItem(std::int32_t item);
    std::int32_t GetQueueCount() const { return m_count; }
    std::int32_t GetShownItem() const { return m_shownItem; }

private:
    void ClearOwn();

    float m_timer = 0.0f;
    std::int32_t m_queue[kQueueSize] = {};
    std::int32_t m_count = 0;
    std::int32_t m_shownItem = -1;
};

// Part 7: two two-digit numbers shown once.
class CActionLevelUpQVX : public CHudPart {
public:
    using CUiBase::Update;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Update(float frameFactor) override;
    void SetNumbers(std::int32_t a, std::int32_t b);
    // The pictures last written to "tex_num6".."tex_num9".
    const std::int32_t* GetDigitPictures() const { return m_pictures; }

private:
    std::int32_t m_slots[4] = {};
    std::int32_t m_pictures[4] = {-1, -1, -1, -1};
};

// Parts 11 and 12 and the name logo (5): animations shown once.
class CActionInochiQVX : public CHudPart {
public:
    using CUiBase::Update;
    void Update(float frameFactor) override;
};

// Part 11: the life display with the input device's prompt printed large over it.
class CActionInochiPadQVX : public CHudPart {
public:
    // The prompt of an input-device mode: 1 the system text, 0 and 2 the devices' names.
    static const char* PromptOf(std::int32_t inputMode);

    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    // Sync walk: the prompt and its place for the draw side.
    void UpdateLayout() override;
    void Draw() override;
    const char* GetDrawPrompt() const { return m_drawPrompt; }

private:
    const char* m_drawPrompt = nullptr;
    float m_promptX = -100.0f;
    float m_promptY = -100.0f;
};

class CActionNemeLogoQVX : public CHudPart {
public:
    using CUiBase::Update;
    void Update(float frameFactor) override;
    void Close() override { ResetAllAnim(); }
};

// The stage's guide for the compass.
using HudCompassGuide = StageCompassGuide;

// The compass pointer's turn: the direction from the player to the target, against the camera's yaw.
float CompassAngleOf(const Vector4& player, const Vector4& target, float cameraYaw);

// Part 8: a pointer that turns toward the guide's destination.
class CActionCompassQVX : public CHudPart {
public:
    using CUiBase::Update;
    void Init() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Update(float frameFactor) override;
    // Turns "j_kunai" toward the target as the part's joints are applied.
    void OnPartJointApplied(std::int32_t castPart) override;
    void SetTarget(const HudCompassGuide* guide) { m_guide = guide; }
    const Vector4& GetTargetPos() const { return m_target; }
    float GetAngle() const { return m_angle; }

private:
    const HudCompassGuide* m_guide = nullptr;
    Vector4 m_target{};
    std::int32_t m_kunai = -1;
    float m_angle = 0.0f;
};

// Part 2: the talk subtitles. Frame kind by speaker: 5-9 kind 1, 10-14, 21, 47, 48 kind 2, else 0.
class CActionTalkWindowQVX : public CHudPart {
public:
    using CUiBase::Update;
    static constexpr std::int32_t kTextBytes = 512;
    static std::int32_t FrameKindOf(std::int32_t chara);

    void Init() override;
    void Exit() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void ResetAllAnim() override;
    void SetTextDrawParam(Vyxlib::CFontParam& param, std::int32_t layoutIndex) override;

    void Show(std::int32_t nameId, std::int32_t frameKind, const char* message);
    void SetSpeaker(std::int32_t chara, const char* message);
    void ShowSystemTalk(std::int32_t chara, std::int32_t line);
    // While waiting: the next line, cut to 511 characters, cross-faded in; dropped otherwise.
    void PushText(const char* text);
    std::int32_t GetFramePicture() const { return m_framePicture; }
    const char* GetMessage() const { return m_message; }
    float GetTextAlpha() const { return m_alpha; }
    std::int32_t GetFadeState() const { return m_fade; }

private:
    void ClearOwn();
    void Begin(std::int32_t frameKind);
    void WriteTexts();

    float m_timer = -1.0f;
    const char* m_name = nullptr;
    const char* m_message = nullptr;
    std::int32_t m_fade = 0;
    float m_alpha = 0.0f;
    float m_drawAlpha = 0.0f;
    char m_buffer[kTextBytes] = {};
    char m_pending[kTextBytes] = {};
    std::int32_t m_framePicture = -1;
};

// Part 6: the mission briefing; stays open until the stage closes it.
class CActionMittionTitleQVX : public CHudPart {
public:
    using CUiBase::Update;
    static constexpr std::int32_t kTextCount = 9;
    static constexpr std::int32_t kTextBytes = 64;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Update(float frameFactor) override;
    // Sync walk: the anchors projected and the texts copied for the draw side.
    void UpdateLayout() override;
    void DrawText() override;
    void Close() override { m_state = kUiHidden; }
    // Cut to 63 characters.
    void SetTitleText(std::int32_t n, const char* text);
    const char* GetTitleText(std::int32_t n) const;
    // The texts' alpha: the open animation's progress while opening, else 1.
    float GetFade() const { return m_fade; }

private:
    std::int32_t m_joints[kTextCount] = {};
    float m_x[kTextCount] = {};
    float m_y[kTextCount] = {};
    char m_texts[kTextCount][kTextBytes] = {};
    char m_drawTexts[kTextCount][kTextBytes] = {};
    float m_fade = 1.0f;
    float m_drawFade = 1.0f;
};

// Part 9: one of ten call-outs, its sound and voice, shown once.
class CActionMissionCallQVX : public CHudPart {
public:
    using CUiBase::Update;
    void Init() override;
    void Update(float frameFactor) override;
    void Request(std::int32_t callout);
    std::int32_t GetRequested() const { return m_requested; }
    std::int32_t GetCurrent() const { return m_current; }

private:
    std::int32_t m_requested = -1;
    std::int32_t m_current = -1;
};
// The call-out of ShowMissionCall(chara, false): 4 + school, schools 4 and up counting as 0; 3 for a
// character without a school.
std::int32_t MissionCallForChara(std::int32_t chara);

// Part 0: the player's gauges. The length of the full bar in layout units.
float PlayerGaugeLength(float maxVitality);
// How far the bars' joints move (layout units along x): the full bar, the vitality, the trail and the
// special gauge (0 when full, -213 when empty).
struct PlayerGaugeLengths {
    float gauge = 213.0f;
    float vitality = 0.0f;
    float trail = 0.0f;
    float special = -213.0f;
};
PlayerGaugeLengths PlayerGaugeLengthsOf(float maxVitality, float vitalityRatio, float trailRatio,
                                        float special);
// The combo timer bar's x scale: the remaining combo time over its full length (120 x the factor).
float ComboTimerScale(float remaining, float timeFactor);
// The lock-on marker's colour level by the target's vitality ratio (0 full .. 3 nearly down).
std::int32_t LockOnLevelOf(float ratio);

// The status icons in display order (status numbers 0, 1, 2, 3, 5, 6, 7, 8): an icon the character does
// not have is hidden and moves the ones after it 35 units left. Bit n of `statuses` is status n.
struct StatusIcons {
    bool shown[8] = {};
    float offset[8] = {};
};
StatusIcons StatusIconsOf(std::uint32_t statuses);

// The combo counter's digits, ones first: -1 a blank position.
void ComboDigits(std::int32_t value, std::int32_t digits[4]);

class CPlayerHpLayoutQVX : public CHudPart {
public:
    using CUiBase::Update;
    static constexpr std::int32_t kComboPart = 15;
    static constexpr std::int32_t kStatusPart = 14;

    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Update(float frameFactor) override;
    // After the parts' motions, the bars' end joints move by their lengths.
    void UpdateAnim(float frameFactor) override;
    void ResetAllAnim() override;
    void OnPartJointApplied(std::int32_t castPart) override;
    void SetPlayer(const CActCast* player) { m_player = player; }
    // The player's combo count and status bits, as the character gives them each frame.
    void SetPlayerState(std::int32_t combo, std::uint32_t statuses) {
        m_combo = combo;
        m_statuses = statuses;
    }
    // The player's lock-on target (null: none) and its character; the character's own suppression.
    void SetLockOn(const CActCast* target, std::int32_t chara) {
        m_lockTarget = target;
        m_lockChara = chara;
    }
    void SetLockOnSuppressed(bool suppressed) { m_suppressed = suppressed ? 1 : 0; }
    void SetCameraScripted(bool scripted) { m_cameraScripted = scripted ? 1 : 0; }
    // Sync walk: the lock-on marker follows its target (the draw side only draws what this leaves).
    void UpdateLayout() override;
    std::int32_t GetLockOnLevel() const { return m_lockLevel; }
    float GetGaugeLength() const { return m_lengths.gauge; }
    const PlayerGaugeLengths& GetLengths() const { return m_lengths; }
    float GetVitalityRatio() const { return m_vitalityRatio; }
    // The victory gauge: the value last shown, and the flags of parts 1 (victory mode) and 8 (full).
    float GetVictoryValue() const { return m_victory; }
    bool IsVictoryModeShown() const { return m_victoryMode != 0; }
    bool IsVictoryFullShown() const { return m_victoryFull != 0; }
    float GetComboTimerScale() const { return m_comboTimerScale; }
    bool IsLow() const { return m_low != 0; }
    std::int32_t GetShownCombo() const { return m_shownCombo; }
    const std::int32_t* GetComboDigits() const { return m_digits; }
    // The special stocks the markers (parts 9 to 13) show.
    std::int32_t GetShownStock() const { return m_shownStock; }
    static constexpr std::int32_t kFirstStockPart = 9;
    static constexpr std::int32_t kStockMarkers = 5;

private:
    void StockStep(std::int32_t count);
    void StockAnimStep();
    void ComboStep(std::int32_t count);
    void ComboTimer();
    void LockOnStep();
    void VictoryStep(const CActCharacter& chara);
    void ReadCharacter(const CActCharacter& chara);
    void MoveJoint(std::int32_t castPart, std::int32_t joint, float dx);

    const CActCast* m_player = nullptr;
    PlayerGaugeLengths m_lengths;
    float m_vitalityRatio = 0.0f;
    float m_victory = 0.0f;
    std::uint8_t m_victoryMode = 0;
    std::uint8_t m_victoryFull = 0;
    float m_comboTime = 0.0f;
    float m_comboTimeFactor = 1.0f;
    float m_comboTimerScale = 1.0f;
    std::int32_t m_comboTimerJoint = -1;
    // "j_hp_gauge_base_end" (part 2), "j_hp_gauge_green_end" (3), "j_hp_gauge_start" and
    // "j_hp_gauge_damage_end" (4), "j_hiden_gauge_end" (5).
    std::int32_t m_barJoints[5] = {-1, -1, -1, -1, -1};
    std::uint8_t m_low = 0;
    std::int32_t m_combo = 0;
    std::uint32_t m_statuses = 0;
    std::int32_t m_shownCombo = 0;
    std::int32_t m_shownStock = 0;
    std::int32_t m_digits[4] = {-1, -1, -1, -1};
    std::int32_t m_digitObjects[8] = {-1, -1, -1, -1, -1, -1, -1, -1}; // each position, then its effect
    std::int32_t m_statusJoints[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t m_statusObjects[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    const CActCast* m_lockTarget = nullptr;
    std::int32_t m_lockChara = -1;
    std::int32_t m_lockLevel = -1;
    std::uint8_t m_suppressed = 0;
    std::uint8_t m_cameraScripted = 0;
};

// Part 1: the boss gauge, split into up to four segments that empty one after another.
struct BossSegments {
    bool segmented = false;
    std::int32_t count = 0;
    std::int32_t upper[4] = {}; // percent of the maximum vitality
    std::int32_t lower[4] = {};
};
// From a boss-gauge record (character, key, count, four sizes): a count outside 1..4 gives one bar;
// negative sizes count 0 and the bounds stop at 0, so they stay ordered within 0..100. Logged once each.
BossSegments BossSegmentsOf(const std::uint32_t record[7]);
// How full a segment is at vitality ratio `ratio`.
float BossSegmentFill(float ratio, std::int32_t upper, std::int32_t lower);

struct BossEmblem {
    std::int32_t school = -1;
    std::int32_t emblem = 39;
    std::int32_t effect = 32;
    bool emblemShown = true;
};
BossEmblem BossEmblemOf(std::int32_t chara, bool eventFlag);

// The boss the gauge shows, as the enemy controller gives it.
struct HudBossView {
    const CActCast* boss = nullptr;
    std::int32_t chara = -1;
    std::int32_t level = 0;
    std::int32_t phase = 0; // the bosses 95 and 96 light their segments by phase
};

class CBossHpLayoutQVX : public CHudPart {
public:
    using CUiBase::Update;
    static constexpr std::int32_t kTrackLit = 1;
    static constexpr std::int32_t kTrackSpent = 8;

    void Update(float frameFactor) override;
    void UpdateAnim(float frameFactor) override;
    void StartLoop() override;
    void SetBoss(const HudBossView& view) { m_view = view; }
    void SetSchoolEmblem(std::int32_t chara, bool eventFlag);
    float GetSegmentValue(std::int32_t k) const { return m_values[k]; }
    const BossSegments& GetSegments() const { return m_segments; }
    const BossEmblem& GetEmblem() const { return m_emblem; }
    const CActCast* GetBoss() const { return m_boss; }

private:
    bool FindBoss();
    void SegmentTracks();
    float Ratio() const;

    HudBossView m_view;
    const CActCast* m_boss = nullptr;
    std::int32_t m_bossChara = -1;
    BossSegments m_segments;
    float m_values[4] = {};
    BossEmblem m_emblem;
};
