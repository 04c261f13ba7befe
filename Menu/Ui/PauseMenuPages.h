#pragma once
// The pause menu's pages that live in the menu layer, behind the one seam the pause menu offers: the
// status entry opens the profile pages for the character being played (its name plate beside them),
// the option entry the option screen.
//
// Threads: as the pause menu's walks: Update on the update worker, UpdateLayout (the pages' input and
// hand-over) in the sync walk, Draw on the render worker.

#include "Menu/Ui/CharSelectUi.h"
#include "Menu/Ui/ProfilePage.h"
#include "Ui/Hud/PauseMenuUI.h"
#include "Ui/PictureIndex.h"

class CActCharacter;

class CPauseStatusPage {
public:
    static constexpr std::int32_t kStandLayout = 5;
    static constexpr FileId kStandPack = 9257;

    void Init();
    void SetUp();
    void Exit();
    // False when the pages are not set up, already open or there is no character being played.
    bool Open();
    bool IsOpen() const { return m_pages.IsActive(); }
    void Update(float frameFactor);
    void UpdateLayout();
    void Draw();

    // The record the pages open on: the played character's level and strengths, its play record's
    // experience and point totals, and the combo style of its form.
    static ProfileCharaStatus MakeStatus(const CActCharacter& chara);
    static std::int32_t StyleOfForm(std::int32_t form);
    CProfilePage& GetPages() { return m_pages; }
    const CCharStandUiQVX& GetStand() const { return m_stand; }

private:
    CProfilePage m_pages;
    CCharStandUiQVX m_stand;
    bool m_ready = false;
};

class CPauseMenuPages : public IPausePages {
public:
    bool OpenStatus() override { return m_status.Open(); }
    bool IsStatusOpen() const override { return m_status.IsOpen(); }
    bool OpenOptions() override;
    bool IsOptionsOpen() const override;

    void Init() override;
    void SetUp() override;
    void Exit() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void Draw() override;

    CPauseStatusPage& GetStatus() { return m_status; }

private:
    CPauseStatusPage m_status;
};

// The one instance the composition root registers with SetPausePages.
CPauseMenuPages& GetPauseMenuPages();
