#pragma once
// The in-battle pause menu: start opens it over a darkened quarter-size snapshot of the game, the game
// stands still while it shows, and it resumes, shows the status and option pages, retires or quits.
// A member of the HUD controller, which runs it every frame, also while it is hidden.
//
// Threads: Update (steps, input) on the update worker; UpdateLayout in the sync walk builds the menu
// and takes over the snapshot: the render worker only captures and raises an atomic flag, the HUD's
// mask and the snapshot's hold change here; Draw reads the copies taken here.

#include "Ui/MenuFont.h"
#include "Ui/PointerWork.h"
#include "Ui/UiBase.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CActionUiCtrl;
class CActCast;
namespace Vyxlib {
class CResolve;
class CPad;
}

// The profile pages and the option screen live above the UI layer; the menu layer registers them.
// Unregistered, the status and option entries answer with the error sound.
class IPausePages {
public:
    virtual ~IPausePages() = default;
    // False when the page cannot open now.
    virtual bool OpenStatus() = 0;
    virtual bool IsStatusOpen() const = 0;
    virtual bool OpenOptions() = 0;
    virtual bool IsOptionsOpen() const = 0;
    // The pages' part of the menu's own walks: set-up and exit with the menu's, Update every frame on
    // the update worker, UpdateLayout in the sync walk while the menu is active, Draw on the render worker.
    virtual void Init() {}
    virtual void SetUp() {}
    virtual void Exit() {}
    virtual void Update(float /*frameFactor*/) {}
    virtual void UpdateLayout() {}
    virtual void Draw() {}
};
void SetPausePages(IPausePages* pages);
IPausePages* GetPausePages();

// The questions and bars the menu shows through the common UI; tests answer them.
struct PauseMenuServices {
    void (*ask)(std::int32_t table, std::int32_t entry) = nullptr;
    // 0 yes, 1 no, -1 not yet.
    std::int32_t (*answer)() = nullptr;
    void (*openHowTo)(std::int32_t entry) = nullptr;
    // The help line changes without the bar's opening.
    void (*setHowTo)(std::int32_t entry) = nullptr;
    void (*closeHowTo)() = nullptr;
    void (*quit)() = nullptr;
};
// Unset entries use the common UI and the framework.
void SetPauseMenuServices(const PauseMenuServices& services);

// What the menu reads of the stage each frame (update worker).
struct PauseStageView {
    const CActCast* player = nullptr; // the local player's character; null: no input at all
    bool cameraBlocks = false;        // the game camera is missing or scripted (kind 3)
    float specialTimer = 0.0f;        // the player's special-move timer
};

inline constexpr std::int32_t kPauseEntryCount = 7;
inline constexpr std::int32_t kPausePartCount = 35;
inline constexpr std::int32_t kPauseStepRetired = 20;
// Text joints of the menu's parts, looked up at set-up; the first 42 carry texts.
inline constexpr std::int32_t kPauseAnchorCount = 44;
inline constexpr std::int32_t kPauseTextCount = 42;
inline constexpr std::int32_t kPauseDrawLines = 48;
inline constexpr std::int32_t kPauseLineBytes = 128;

// The status beside the menu, taken from the local player's character when the menu opens.
// Training table entry `index` as the enemy page takes it: the enemy's id, a second word, the most
// that may be made and the level of each strength. False (logged) for a missing entry or an enemy id
// outside 0..101; a maximum below 1 counts 1 (logged).
bool ReadTrainingEnemy(std::int32_t index, std::int32_t out[6]);

struct PauseStatus {
    std::int32_t chara = -1; // -1: no character, nothing printed
    std::int32_t level = 0;  // 0 based
    std::int32_t exp = 0;
    std::int32_t vitality = 0;
    std::int32_t attack = 0;
    std::int32_t defence = 0;
};
// The experience gauge's fill: the share of the level's span reached, at most 1; 0 at the top level or
// without a level table.
float PauseExpFraction(std::int32_t chara, std::int32_t level, std::int32_t exp);

class CPauseMenuUI : public CUiBase {
public:
    enum Entry : std::int32_t {
        kResume = 0,
        kStatus = 1,
        kOptions = 2,
        kRetire = 3,
        kQuitOrEnemies = 4,
        kSettings = 5,
        kQuitTraining = 6,
    };

    using CUiBase::Update;
    CPauseMenuUI();
    ~CPauseMenuUI() override;

    void Init() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Exit() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void Draw() override;
    void DrawText() override;

    void SetOwner(CActionUiCtrl* owner) { m_owner = owner; }
    void SetStageView(const PauseStageView& view) { m_view = view; }

    bool IsOverlayShown() const { return m_overlayShown != 0; }
    bool IsTalkAllowed() const { return m_talkAllowed != 0; }
    bool IsBusy() const { return m_busy != 0; }
    void SetBusy() { m_busy = 1; }
    std::int32_t GetStep() const { return m_step; }
    std::int32_t GetCursor() const { return m_cursor; }
    std::int32_t GetQuitItem() const { return m_quitItem; }
    bool IsEntryEnabled(std::int32_t entry) const;
    std::int32_t GetEnabledCount() const;
    float GetBgLevel() const { return m_bgLevel; }
    std::int32_t GetAnchor(std::int32_t k) const { return k >= 0 && k < kPauseAnchorCount ? m_anchors[k] : -1; }
    const char* GetText(std::int32_t k) const { return k >= 0 && k < kPauseTextCount ? m_texts[k] : nullptr; }
    const PauseStatus& GetStatus() const { return m_status; }
    float GetExpFraction() const { return m_expFraction; }
    bool IsPartShown(std::int32_t castPart) const {
        return castPart >= 0 && castPart < kPausePartCount && m_partShown[castPart] != 0;
    }
    // One text as the render worker prints it this frame.
    struct DrawLine {
        std::int32_t anchor = -1;
        char text[kPauseLineBytes] = {};
        float x = 0.0f;
        float y = 0.0f;
        std::int32_t font = 0;
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float scale = 1.0f;
        std::int32_t alignH = 0;
        std::int32_t alignV = 2;
    };
    std::int32_t GetDrawLineCount() const { return m_draw.lineCount; }
    const DrawLine& GetDrawLine(std::int32_t k) const { return m_draw.lines[k]; }
    // The line printed at anchor `anchor` this frame, or null.
    const DrawLine* FindDrawLine(std::int32_t anchor) const;
    const char* GetClearText() const { return m_clearFont.GetText(); }
    // The training pages.
    enum Page : std::int32_t { kNoPage = 0, kEnemyPage = 1, kSettingPage = 2 };
    std::int32_t GetPage() const { return m_page; }
    std::int32_t GetEnemyRow() const { return m_enemyRow; }
    std::int32_t GetSettingRow() const { return m_settingRow; }
    std::int32_t GetEnemyIndex() const { return m_enemyIndex; }
    std::int32_t GetEnemyId() const { return m_enemyEntry[0]; }
    std::int32_t GetEnemyCount() const { return m_enemyCount; }
    std::int32_t GetEnemyLevelIndex() const { return m_enemyLevelIndex; }
    std::int32_t GetControlMode() const { return m_controlMode; }
    std::int32_t GetSpawnLeft() const { return m_spawnLeft; }
    // Row r of the current page changes by d (+1 or -1), as left and right do.
    void ChangeValue(std::int32_t direction);
    // The render worker has captured the snapshot since the menu opened.
    bool IsCaptured() const { return m_captured.load(std::memory_order_acquire); }

private:
    void ResetWork();
    bool StepMenu();
    std::int32_t ReadMenuInput();
    void OnOpen();
    void CloseCommon();
    void CloseMenu();
    void CloseQuiet();
    void PlayPageTrack(std::int32_t track);
    void LeaveForPage();
    void BackToMenu();
    void Resume();
    void Ask(std::int32_t table, std::int32_t entry);
    bool WaitPartsLooping();
    void MoveCursor(std::int32_t direction);
    void MoveCursorTo(std::int32_t entry);
    void EnsureSnapshot();
    static void OpenHowToEntry(std::int32_t entry);
    static void SetHowToEntry(std::int32_t entry);
    void LookUpAnchors();
    void ChooseTexts();
    void ChooseMissionMarks();
    void PlayItemMarks();
    void TakeStatus();
    void BuildDrawLines();
    DrawLine* AddLine(std::int32_t anchor, const char* text);
    void AddMissionLines();
    void AddStatusLines();
    void AddTrainingLines();
    void OpenEnemyPage();
    void OpenSettingPage();
    void BackFromPage();
    std::int32_t ReadPageInput(const Vyxlib::CPad& pad);
    void MoveRow(std::int32_t next);
    std::int32_t RowPart(std::int32_t row) const;
    bool ReadEnemyEntry(std::int32_t index);
    bool LoadEnemies();
    void CloseForSpawn();
    void StepSpawn();
    void ApplyPartJointTransform(std::int32_t castPart) override;

    CActionUiCtrl* m_owner = nullptr;
    // The pointer's screen while the menu shows; the one before comes back when it closes.
    CPointerScreenSwitch m_screens;
    PauseStageView m_view;
    std::uint8_t m_openLatch = 1;
    std::uint8_t m_retireText = 0;
    std::int32_t m_step = 0;
    std::uint8_t m_waitParts[kPausePartCount] = {};
    std::uint8_t m_itemEnabled[kPauseEntryCount] = {};
    std::uint8_t m_partShown[kPausePartCount] = {};
    std::int32_t m_cursor = 0;
    std::uint8_t m_overlayShown = 0;
    float m_bgLevel = 1.0f;
    float m_overlayHold = 0.0f;
    std::uint8_t m_dimming = 0;
    std::uint8_t m_talkAllowed = 1;
    std::int32_t m_spawnLeft = 0;
    std::int32_t m_page = kNoPage;
    std::int32_t m_enemyRow = 0;
    std::int32_t m_settingRow = 0;
    std::int32_t m_controlMode = 0;
    std::int32_t m_enemyLevelIndex = 0;
    std::int32_t m_enemyCount = 1;
    // The training table's header (its third word the entry count) and the chosen entry: the enemy's id,
    // a second word, the most that may be made, and the level of each strength.
    std::int32_t m_trainingHeader[3] = {};
    std::int32_t m_enemyEntry[6] = {};
    std::int32_t m_enemyIndex = 0;
    std::int32_t m_spawnPhase = 0;
    // The enemy asked for and not built yet.
    const struct EnemySlot* m_spawning = nullptr;
    std::int32_t m_spawnWait = 0;
    std::uint8_t m_killAll = 0;
    std::uint8_t m_skipText = 1;
    std::uint8_t m_busy = 0;
    std::int32_t m_quitItem = -1;
    // The pages' texts (system text tables) by anchor, and the anchors' joints.
    const char* m_texts[kPauseTextCount] = {};
    std::int32_t m_anchors[kPauseAnchorCount] = {};
    PauseStatus m_status;
    float m_expFraction = 0.0f;
    std::int32_t m_expJoints[2] = {-1, -1};

    // The snapshot: made and freed on the main thread, drawn on the render worker.
    std::unique_ptr<Vyxlib::CResolve> m_snapshot;
    std::atomic<bool> m_captured{false};
    // The clear condition scrolls within its width; set in the sync walk, printed on the render worker.
    MenuFont m_clearFont;
    struct DrawSide {
        DrawLine lines[kPauseDrawLines];
        std::int32_t lineCount = 0;
        std::int32_t clear = 0; // the clear condition is printed at (clearX, clearY)
        float clearX = 0.0f;
        float clearY = 0.0f;
        std::uint8_t capture = 0;
        std::uint8_t overlay = 0;
        std::uint8_t skipText = 1;
        float bgLevel = 1.0f;
    };
    DrawSide m_draw;
};
