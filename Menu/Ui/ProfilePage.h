#pragma once
// The profile pages of one character: a tab page with the two page heads and the LB/RB glyphs over a
// dimmed screen, the combo list (page 0) and the yin-yang page (page 1). Both content pages are open at
// once; only the current one is drawn and reads the pad. The room menu opens them for a character of
// the game work, the pause menu for the character being played.
//
// Threads: Open and Update run on the update worker inside the owner's update; Control (input, page
// switching, the first-visit tutorials, Close on cancel and the pages' layout hand-over) runs on the
// main thread in the sync walk; Draw on the render worker reads only what that hand-over took.

#include "Menu/Ui/CharSelectUi.h"
#include "Menu/Ui/ProfileCombo.h"
#include "Menu/Ui/ProfileYinYang.h"
#include "Menu/Ui/UiText.h"
#include "Ui/PictureIndex.h"
#include "Ui/UiBase.h"

#include <array>
#include <cstdint>

class CProfileTabUI : public CUiBase {
public:
    static constexpr std::int32_t kAnchors = 4;

    using CUiBase::SetUp;
    using CCast::PlayAnim;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void UpdateLayout() override;
    void Draw() override;
    // Heads play the asked track when they head the current page, that track + 7 otherwise.
    void PlayAnim(std::int32_t track, bool loop, std::int32_t layoutIndex, float speed) override;

    // After the current page has changed.
    void PlaySwitchLeft();
    void PlaySwitchRight();
    // Render worker: the translucent black layer over the whole screen behind the pages.
    void DrawCaption();

    std::int32_t GetCurrentPage() const { return m_currentPage; }
    void SetCurrentPage(std::int32_t page) { m_currentPage = page; }
    bool AreAnchorsReady() const { return m_anchorsReady != 0; }

private:
    std::int32_t m_currentPage = 0;
    std::array<std::int32_t, kAnchors> m_anchorJoint{-1, -1, -1, -1};
    std::array<UiAnchorPlace, kAnchors> m_anchors{};
    std::array<std::int32_t, kAnchors> m_anchorPart{2, 3, 1, 1};
    std::uint8_t m_anchorsReady = 0;
    // Draw side.
    std::int32_t m_drawCurrentPage = 0;
};

class CProfilePage {
public:
    static constexpr FileId kLayoutFile = 14365;
    static constexpr FileId kPagePack = 9255;
    static constexpr FileId kComboPack = 9259;
    static constexpr std::int32_t kTabLayout = 6;
    static constexpr std::int32_t kYinYangLayout = 8;
    static constexpr std::int32_t kComboLayout = 9;
    static constexpr std::int32_t kPointerScreen = 13;
    static constexpr std::int32_t kHeadAreaFirst = 472;
    static constexpr std::int32_t kArrowAreaFirst = 470;
    // The unlock bit that says the profile's tutorials have been shown.
    static constexpr std::int32_t kTutorialBit = 14243;
    static constexpr std::int32_t kVoiceOpen = 11;

    // The pages' own Init and Exit, with their owner's.
    void Init();
    void Exit();
    void SetUp();
    // Refused while the pages are open.
    void Open(const ProfileCharaStatus& status, bool fromPause);
    void Control();
    void Update(float frameFactor);
    bool Close();
    void Draw();
    void OpenPageHowTo(std::int32_t page);

    // The owner's name plate: it shows the character while the pages are open.
    void SetCompanion(CCharStandUiQVX* companion) { m_companion = companion; }
    bool IsActive() const { return m_active != 0; }
    bool IsOpened() const { return m_opened != 0; }
    bool IsFromPause() const { return m_fromPause != 0; }
    CProfileTabUI& GetTab() { return m_tab; }
    CProfileYinYang& GetYinYang() { return m_yinYang; }
    CProfileCombo& GetCombo() { return m_combo; }

private:
    void OpenTutorial(std::int32_t roomKind, std::int32_t pauseKind);

    std::uint8_t m_active = 0;
    std::uint8_t m_opened = 0;
    std::uint8_t m_fromPause = 0;
    CProfileTabUI m_tab;
    CProfileYinYang m_yinYang;
    CProfileCombo m_combo;
    CCharStandUiQVX* m_companion = nullptr;
    std::int32_t m_savedScreen = -1; // the pointer screen the pages replaced; -1 when none
};

// Opens the pages on the game work's record of `chara`, as the room menu does.
void SetProfileCharaStatus(CProfilePage& page, std::int32_t chara);
