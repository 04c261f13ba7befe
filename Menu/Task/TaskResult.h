#pragma once
// Scene 16, the result of a mission: books what it earned (experience, money, points, unlocks), shows
// it on the result screens, saves the game automatically, asks what comes next and chooses the next
// scene: the hub, the same mission again or the next mission.
//
// Threads: Init, Update and Exit run on the update worker; Sync on the main thread in the sync walk
// hands every screen's layout over; Draw (render worker) draws what the last sync handed over.

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Effect/EffectLoader.h"
#include "Menu/Ui/ResultUi.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/Task.h"

#include <array>
#include <cstdint>

// A skill medal: the slot's point kind (1 yang, 3 yin) and level 1..5.
struct SkillMedalRow {
    std::int32_t slot;
    std::int32_t kind;
    std::int32_t level;
};
inline constexpr std::int32_t kPointKindYang = 1;
inline constexpr std::int32_t kPointKindYin = 3;
// The medal entry of the next rank a character's points reached above `counter`; -1 when none.
std::int32_t NextSkillMedal(std::int32_t counter, std::uint32_t points, std::int32_t kind);

// One row of the unlock categories: a range of unlock bits, its category and label texts, the first
// name entry.
struct UnlockCategoryRow {
    std::int32_t first, last;
    std::int32_t category;
    std::int32_t nameBase;
    std::int32_t label;
};
inline constexpr std::int32_t kUnlockCategoryFirst = 1016;
inline constexpr std::int32_t kUnlockCategoryLast = 1056;
inline constexpr std::int32_t kUnlockCategoryRows = 38;
const std::array<UnlockCategoryRow, kUnlockCategoryRows>& GetUnlockCategoryTable();

// The result's closing question is asked: after a failure always, after a clear but for the listed
// missions.
bool IsResultAskNext(bool cleared, std::int32_t mission);
// The answer (1 menu, 2 next, 3 retry) of the select panel's result s (-1 none).
std::int32_t ResultAnswer(bool cleared, std::int32_t s);
// The next scene the result goes on to for an answer (0 not asked); sets the mission up for a retry
// or the next mission. Update worker.
std::int32_t ChooseResultNextScene(std::int32_t answer);

// The result's effect heap, from the game region, once a result.
inline constexpr std::uint64_t kResultEffectHeapSize = 0x400000;
// The two get effects of the reward windows, full-screen at the layout's middle and looping until the
// next StopAllEffect; a handle is -1 when the controller was full.
std::array<EffectHandle, 2> CreateResultGetEffects(CEffectCtrl& effects);
// The result's effect camera: its eye, target, field of view and depth range.
void SetResultEffectCamera(Vyxlib::CCamera& camera);

class CTaskResult : public Vyxlib::CTask {
public:
    enum Step : std::int32_t {
        kStepLoad = 0,
        kStepSetUp = 1,
        kStepEffectLoad = 2,
        kStepEffectWait = 3,
        kStepOpen = 4,
        kStepResult = 5,
        kStepBonus = 6,
        kStepBonusWait = 7,
        kStepYang = 8,
        kStepYin = 14,
        kStepUnlocks = 20,
        kStepUnlockWait = 21,
        kStepUnlockNext = 22,
        kStepUnlockEnd = 23,
        kStepClose = 24,
        kStepSave = 25,
        kStepSaveWait = 27,
        kStepSaveRetry = 28,
        kStepAsk = 29,
        kStepQuestion = 30,
        kStepAnswer = 31,
        kStepFade = 32,
        kStepEnd = 34,
    };
    // Offsets inside a point pass from its first step.
    enum PassStep : std::int32_t { kPassOpen, kPassFill, kPassMedal, kPassMedalWait, kPassClose, kPassWait };

    ~CTaskResult() override;
    std::uint32_t Init() override;
    std::uint32_t Update() override;
    void Sync() override;
    void Draw() override;

    // The next page of unlocks into the list; the category moves past those without new lines.
    void BuildUnlockPage();
    void SetUnlockCursor(std::int32_t cursor, std::int32_t category) {
        m_unlockCursor = cursor;
        m_unlockCategory = category;
    }

    std::int32_t GetStep() const { return m_step; }
    std::int32_t GetAnswer() const { return m_answer; }
    std::int32_t GetUnlockCategory() const { return m_unlockCategory; }
    std::int32_t GetSaveFailures() const { return m_saveFailures; }
    CResultUiQVX& GetResultUi() { return m_result; }
    CMedalUiQVX& GetMedalUi() { return m_medal; }
    CBonusUiQVX& GetBonusUi() { return m_bonus; }
    CUnlockListUiQVX& GetUnlockUi() { return m_unlock; }
    CResultYinYangUiQVX& GetGaugeUi() { return m_gauge; }
    bool HasEffectHeap() const { return m_effectHeap != nullptr; }

private:
    void Exit();
    void HandOverPoints();
    // One frame of a point pass from its first step `base` (8 yang, 14 yin).
    void StepPointPass(std::int32_t base, bool decide);
    bool ShowNextMedal(std::int32_t kind);
    void PlayGetEffect();
    void SetScreensActive(bool on);
    // The effect controller, then the heap its data sets and effects lie in.
    void ReleaseEffects();

    std::int32_t m_step = kStepLoad;
    std::int32_t m_answer = 0;
    std::int32_t m_unlockCursor = 0;
    std::int32_t m_unlockCategory = kUnlockCategoryFirst;
    float m_endTimer = 0.0f;
    std::int32_t m_skillCounter = 0;
    std::int32_t m_saveFailures = 0;
    CResultUiQVX m_result;
    CMedalUiQVX m_medal;
    CBonusUiQVX m_bonus;
    CUnlockListUiQVX m_unlock;
    CResultYinYangUiQVX m_gauge;
    CEffectCtrl m_effects;
    CEffectLoader m_effectLoader;
    void* m_effectHeap = nullptr;
    std::array<EffectHandle, 2> m_getEffects{-1, -1}; // -1 when not created
    // Set on the update side once; calculated in Sync, read by Draw.
    Vyxlib::CCamera m_camera;
    std::uint8_t m_drawEffects = 0; // draw side, taken in Sync
    std::uint8_t m_active = 0;      // update side
    std::uint8_t m_drawActive = 0;  // draw side, taken in Sync
};
