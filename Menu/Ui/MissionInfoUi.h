#pragma once
// The mission select's information panel: the selected mission's title, subtitle, difficulty, time
// limit, clear text, the items found, the best-rank medal and the clear mark, and the current
// character's name, level, experience gauge, vitality, attack and defence.
//
// Threads: the setters and Update run on the update worker; UpdateLayout (main thread, sync walk) turns
// what they wrote into the lines DrawText prints (render worker), which reads only those lines.

#include "Menu/Ui/UiText.h"
#include "Ui/MenuFont.h"
#include "Ui/UiBase.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CMissionInfoUiQVX : public CUiBase {
public:
    static constexpr std::int32_t kAnchors = 22;
    static constexpr std::int32_t kMissionPart = 0;
    static constexpr std::int32_t kCharaPart = 1;
    static constexpr std::int32_t kFirstItemPart = 2;
    static constexpr std::int32_t kItemMarks = 5;
    static constexpr std::int32_t kMedalPart = 7;
    static constexpr std::int32_t kClearMarkPart = 8;
    static constexpr std::int32_t kLevelCap = 49;
    static constexpr FileId kPortraitFile = 627;
    static constexpr FileId kMedalFile = 628;

    struct Anchor {
        float x = -100.0f, y = -100.0f;
    };
    // One line as the draw side prints it.
    struct DrawLine {
        char text[128] = {};
        UiAnchorPlace place;
        UiTextStyle style;
    };
    static constexpr std::size_t kMaxLines = 24;

    using CUiBase::SetUp;
    using CUiBase::Update;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Open() override;
    void StartLoop() override;
    void Close() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void DrawText() override;
    void OnPartJointApplied(std::int32_t castPart) override;

    void SetCharacter(std::int32_t chara);
    void SetRankMedal(std::int8_t rank, std::int32_t difficulty, bool mark);
    void ShowItems();
    void SetClearText(const char* text);
    void SetTitle(const char* text) { m_title = text; }
    void SetSubtitle(const char* text) { m_subtitle = text; }
    void SetDifficulty(std::int32_t difficulty) { m_difficulty = static_cast<std::int8_t>(difficulty); }
    void SetTimeLimit(float seconds) { m_timeLimit = seconds; }
    void SetDifficultySelectable(bool on) { m_selectable = on ? 1 : 0; }
    void SetItems(std::int32_t inMission, std::int32_t found) {
        m_itemsInMission = inMission;
        m_itemsFound = found;
    }

    std::int32_t GetChara() const { return m_chara; }
    std::int32_t GetLevel() const { return m_level; }
    std::int32_t GetExperience() const { return m_experience; }
    std::int32_t GetVitality() const { return m_vitality; }
    float GetGauge() const { return m_gauge; }
    const char* GetTitle() const { return m_title; }
    const char* GetSubtitle() const { return m_subtitle; }
    const char* GetClearText() const { return m_clearText; }
    float GetTimeLimit() const { return m_timeLimit; }
    std::int32_t GetDifficulty() const { return m_difficulty; }
    bool IsDifficultySelectable() const { return m_selectable != 0; }
    std::int32_t GetItemsInMission() const { return m_itemsInMission; }
    std::int32_t GetItemsFound() const { return m_itemsFound; }
    std::int32_t GetJointId(std::int32_t k) const { return m_fontJoints[static_cast<std::size_t>(k)]; }
    std::size_t GetDrawLineCount() const { return m_drawLineCount; }
    const DrawLine& GetDrawLine(std::size_t k) const { return m_drawLines[k]; }

    // The time line: text 13 for none; "%d %s %02d" (minutes, the minutes word, seconds) in English and
    // French, with the seconds word after it in the other languages.
    static void FormatTimeLimit(char* out, std::size_t size, float seconds, std::uint32_t language,
                                const char* minutes, const char* secondsWord, const char* none);
    // The item mark's track: 2 found, 1 in the mission, 0 none.
    static std::int32_t ItemTrack(std::int32_t mark, std::int32_t inMission, std::int32_t found);
    // Table 2 entry of a character's name.
    static std::int32_t NameText(std::int32_t chara, bool alternate);

private:
    void ClearFields();
    void BuildLines();
    DrawLine* AddLine(const char* text, const Anchor& at, std::int32_t font, std::int32_t alignH);

    std::array<Anchor, kAnchors> m_anchors{};
    std::array<std::int32_t, kAnchors> m_fontJoints{};
    std::array<std::int32_t, 4> m_gaugeJoints{};
    std::int32_t m_chara = 0;
    std::int32_t m_level = 0;
    std::int32_t m_experience = 0;
    std::int32_t m_vitality = 0, m_attack = 0, m_defence = 0;
    std::int32_t m_levelEnd = 0;
    float m_gauge = 0.0f;
    std::int32_t m_itemsInMission = 0;
    std::int32_t m_itemsFound = 0;
    const char* m_title = nullptr;
    const char* m_subtitle = nullptr;
    const char* m_clearText = nullptr;
    std::int8_t m_difficulty = 0;
    float m_timeLimit = 0.0f;
    std::uint8_t m_anchorsReady = 0;
    std::uint8_t m_selectable = 0;
    std::uint8_t m_clearChanged = 0; // set since the last sync
    // Draw side.
    MenuFont m_clearFont;
    Anchor m_clearAt{};
    std::uint8_t m_drawClear = 0;
    std::array<DrawLine, kMaxLines> m_drawLines{};
    std::size_t m_drawLineCount = 0;
    std::uint8_t m_drawShown = 0;
};
