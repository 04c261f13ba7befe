#pragma once
// Scene 10: the title. It resets the game work to a new game, shows the logo, the version and the menu
// (new game, continue, quit), loads or creates the game save, lets a new player choose a school, and
// on leaving decides between the hub, the story and the start demo.

#include "Menu/Ui/SchoolSelUi.h"
#include "Menu/Ui/TitleUi.h"
#include "Menu/Ui/TitleUpdateUi.h"
#include "Source_Dx11/System/Task.h"

#include <atomic>
#include <cstdint>

// The scene after the title by the current school and its progress bits, with what leaving for it
// writes (the first story mission, the start demo's seen bit); -1 keeps the pending scene. Without
// testCleared a cleared story does not lead straight to the hub.
std::int32_t DecideTitleExitScene(bool testCleared = true);
// A failed load or save said in the common message window: system text table 0 entry `textId`.
void ShowSaveFailure(std::int32_t textId);
// The message window is up (false without the common UI, where nothing can be shown).
bool IsSaveFailureShown();
// The end of a save request for a screen that goes on whatever its result: Finished is false while the
// request runs; a failure is logged under `owner` and told first, and ends once its window has closed.
class CSaveEndWait {
public:
    bool Finished(const char* owner, const char* what);
    void Reset() { m_failureShown = false; }

private:
    bool m_failureShown = false;
};
// The character a new game of the school starts with.
std::int32_t SchoolStartChara(std::int32_t school);
// A new game takes the chosen school: the current school and character, the school's progress bit
// (0x100 for school 2, 0x200 for 3), and the system voice unless the one chosen before is unlocked.
void ApplyNewGameSchool(std::int32_t school);

// The title's update steps; the numbers are the ones its logs and tests name (1 is not used).
enum class TitleStep : std::int32_t {
    kFindSaves = 0,
    kWaitSaves = 2,
    kSetUp = 3,
    kShowLogo = 4,
    kWaitLogo = 5,
    kMenu = 6,
    kReopenMenu = 7,
    kOpenNotice = 8,
    kWaitNotice = 9,
    kContinue = 10,
    kWaitLoad = 11,
    kWaitLoadSystemSave = 12,
    kNewGame = 13,
    kWaitNewGameSave = 14,
    kWaitNewGameSystemSave = 15,
    kSchoolSelect = 16,
    kWaitSchoolSelect = 17,
    kAutoSave = 18,
    kWaitAutoSave = 19,
    kFadeOut = 20,
    kWaitFadeOut = 21,
    kEnd = 22,
};

class CTaskTitleQVX : public Vyxlib::CTask {
public:
    static constexpr std::int32_t kLogoResource = 9254;
    static constexpr std::int32_t kLogoLayout = 0;
    static constexpr std::int32_t kMenuLayout = 1;
    static constexpr std::int32_t kVersionLayout = 4;
    static constexpr std::int32_t kInformationLayout = 3;
    static constexpr std::int32_t kInformationPack = 9255;
    static constexpr std::int32_t kTextures = 14363;
    static constexpr std::int32_t kSchoolTextures = 14359;
    static constexpr std::int32_t kMusic = 0x50015;
    static constexpr std::int32_t kChime = 0x10001;
    static constexpr std::int32_t kHowToWorking = 1210;
    // System text table 0 entry the message window shows when a load or save fails (the auto-save too).
    static constexpr std::int32_t kSaveFailedText = 1211;

    ~CTaskTitleQVX() override;

    std::uint32_t Init() override;
    // Update worker.
    std::uint32_t Update() override;
    // Main thread, in the sync walk: hands the layouts' state over to the draw.
    void Sync() override;
    // Render worker.
    void Draw() override;

    TitleStep GetStep() const { return m_step; }
    const CTitleCursorUiQVX& GetMenu() const { return m_menu; }
    const CTitleLogoUiQVX& GetLogo() const { return m_logo; }
    const CSchoolSelUiQVX& GetSchoolSelect() const { return m_schoolSelect; }
    bool IsSaveFound() const { return m_saveFound != 0; }
    std::int32_t GetFailuresShown() const { return m_failuresShown; }
    bool IsMenuDrawn() const { return m_drawMenu.load(std::memory_order_relaxed); }
    bool ArePagesDrawn() const { return m_drawPages.load(std::memory_order_relaxed); }

private:
    void UpdateLayouts();
    // Logs and shows the failure; step `next` follows once its message is closed.
    void ShowFailure(const char* what, TitleStep next);
    void RefreshContinue();
    void RequestSystemSave();
    void ExitTitle();
    void HidePages();
    // The last sync walk handed every page's hidden state over (main thread wrote it, workers waited).
    bool ArePagesHiddenOnTheDrawSide() const;

    TitleStep m_step = TitleStep::kFindSaves;
    std::int32_t m_newGameSchool = -1;
    std::uint8_t m_newGame = 0;
    std::uint8_t m_saveFound = 0;
    CTitleLogoUiQVX m_logo;
    CTitleCursorUiQVX m_menu;
    CTitleUpdateUiQVX m_information;
    CTitleVresionUiQVX m_version;
    CSchoolSelUiQVX m_schoolSelect;
    // The task's colour target joins with the UI layer.
    bool m_started = false; // Init ran: the exit has something to undo
    bool m_menuOpenedEarly = false;
    bool m_failureOpen = false; // a failure's message is up: the steps wait
    std::int32_t m_failuresShown = 0;
    std::atomic<bool> m_drawMenu{false}; // the sync walk writes, the render worker reads
    std::atomic<bool> m_drawPages{false}; // the pages were set up and handed over by a sync walk
};
