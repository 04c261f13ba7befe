#pragma once
// The pause menu's pages that live in the menu layer: the option screen (the same screen the hub's
// option scene opens) with the rows a mission may not change switched off. The screen itself never
// saves; a kept screen or graphics value would be lost at the next start, so closing after such a keep
// asks for one system save, and the page stays open until it has ended.
//
// Threads: as the pause menu's walks: Update on the update worker, UpdateLayout in the sync walk,
// Draw on the render worker.

#include "Menu/Task/TaskTitle.h"
#include "Menu/Ui/OptionCtrlQvx.h"
#include "Ui/Hud/PauseMenuUI.h"

#include <cstdint>

class CPauseOptionPages : public IPausePages {
public:
    // Alone, the page has no status page: CPauseMenuPages, which holds it, adds the profile pages.
    bool OpenStatus() override { return false; }
    bool IsStatusOpen() const override { return false; }
    bool OpenOptions() override;
    bool IsOptionsOpen() const override { return m_screen.IsOpen() || m_step != kIdle; }

    void Init() override;
    void SetUp() override;
    void Exit() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void Draw() override;

    // The enable flags of the full screen less the rows a mission keeps fixed.
    static void MakePauseFlags(OptionEnableFlags& flags);

    OptionCtrlQvx& GetScreen() { return m_screen; }
    // How many system saves the page has asked for.
    std::int32_t GetSavesRequested() const { return m_savesRequested; }

private:
    enum Step : std::int32_t { kIdle, kShown, kSaving };

    OptionCtrlQvx m_screen;
    std::int32_t m_step = kIdle;
    std::int32_t m_savesRequested = 0;
    bool m_ready = false;
    CSaveEndWait m_saveWait;
};

// The one instance the composition root registers with SetPausePages.
CPauseOptionPages& GetPauseOptionPages();
