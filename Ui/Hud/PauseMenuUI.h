#pragma once
// The in-battle pause menu: start opens it over a darkened quarter-size snapshot of the game, the game
// stands still while it shows, and it resumes, shows the status and option pages, retires or quits.
// A member of the HUD controller, which runs it every frame, also while it is hidden.
//
// Threads: Update (steps, input) on the update worker; UpdateLayout in the sync walk builds the menu
// and takes over the snapshot: the render worker only captures and raises an atomic flag, the HUD's
// mask and the snapshot's hold change here; Draw reads the copies taken here.

#include "Ui/UiBase.h"

#include <atomic>
#include <cstdint>
#include <memory>

class CActionUiCtrl;
class CActCast;
namespace Vyxlib {
class CResolve;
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
    void EnsureSnapshot();
    void ChooseEntryTexts();
    void PlaceEntryTexts();

    CActionUiCtrl* m_owner = nullptr;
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
    std::uint8_t m_killAll = 0;
    std::uint8_t m_skipText = 1;
    std::uint8_t m_busy = 0;
    std::int32_t m_quitItem = -1;
    // The entries' texts (system text tables) and their anchor joints on cast parts 3 to 9.
    const char* m_entryText[kPauseEntryCount] = {};
    std::int32_t m_entryJoint[kPauseEntryCount] = {-1, -1, -1, -1, -1, -1, -1};

    // The snapshot: made and freed on the main thread, drawn on the render worker.
    std::unique_ptr<Vyxlib::CResolve> m_snapshot;
    std::atomic<bool> m_captured{false};
    struct EntryDraw {
        const char* text = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        std::uint8_t selected = 0;
    };
    struct DrawSide {
        EntryDraw entries[kPauseEntryCount];
        std::uint8_t capture = 0;
        std::uint8_t overlay = 0;
        std::uint8_t skipText = 1;
        float bgLevel = 1.0f;
    };
    DrawSide m_draw;
};
