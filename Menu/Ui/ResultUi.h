#pragma once
// The result's screens: the mission result (records, experience count-up, rank stamp), the point gauge
// of yang or yin points, and the three reward windows (skill medal, money bonus, unlock list pages).
//
// Threads: the setters, Update and UpdateAnim run on the update worker; UpdateLayout (main thread, sync
// walk) copies every value and place the text pass prints; DrawText (render worker) reads only those
// copies, since the count-up rewrites the shown values each frame.

#include "Menu/Ui/ResultBooking.h"
#include "Menu/Ui/UiText.h"
#include "Ui/MenuFont.h"
#include "Ui/UiBase.h"

#include <array>
#include <cstdint>

inline constexpr FileId kResultModelPack = 9255;
inline constexpr FileId kResultLayouts = 14367;
inline constexpr FileId kResultWindowLayouts = 14368;
inline constexpr FileId kResultPicturesA = 610;
inline constexpr FileId kResultMissionPictures = 624;
inline constexpr FileId kResultFacePictures = 627;
inline constexpr FileId kResultPictures = 628;

// The decide input of this frame: the pad's decide button, or a left click in pointer mode.
bool IsResultDecide();
void PlayResultSe(SoundId id);

// The frame every result screen shares: the opening plays until IsOpeningDone, then the screen waits
// (WaitStep each frame) until it closes; the part animations run in every shown state.
class CResultScreenUi : public CUiBase {
public:
    using CUiBase::Update;
    void Update(float frameFactor) override;

protected:
    virtual bool IsOpeningDone() { return !IsAnimPlaying(-1); }
    virtual void OnOpened() { StartLoop(); }
    virtual void WaitStep(float frameFactor) = 0;
};

// The reward windows' pattern: the opening ends with the second part's motion, decide closes.
class CResultWindowUi : public CResultScreenUi {
protected:
    bool IsOpeningDone() override { return !IsPartsCreated(2) || IsAnimEnd(2); }
    void WaitStep(float frameFactor) override;
    // The window's own part of the decide; then it closes.
    virtual void OnDecide() {}
};

class CResultUiQVX : public CResultScreenUi {
public:
    static constexpr std::int32_t kJointsA = 18;
    static constexpr std::int32_t kJointsB = 12;
    static constexpr std::int32_t kJointsC = 4;
    // The sequence's steps.
    enum Step : std::int32_t {
        kStepStart = 0,
        kStepItems = 1,
        kStepRecord0 = 2,
        kStepRecord4 = 6,
        kStepSkip = 7,
        kStepCountStart = 8,
        kStepCountUp = 9,
        kStepRank = 10,
        kStepStamp = 11,
        kStepDone = 12,
    };

    void UpdateLayout() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Open() override;
    void Close() override;
    void StartLoop() override;
    void DrawText() override;

    // Books the result and takes what it shows; once, before Open.
    void SetResult();
    void SetCharaStatus(std::int32_t c);
    void SetRankStamp(std::int32_t rank, std::int32_t difficulty, bool mark);
    // The clear condition; the printer takes it in the next UpdateLayout and scrolls it from its start.
    void SetDescription(const char* text);
    void RevealRecord(std::int32_t i);
    void ShowNewMark(std::int32_t n);

    bool IsSequenceFinished() const { return m_finished; }
    std::int32_t GetStep() const { return m_step; }
    const ResultBooking& GetBooking() const { return m_booking; }
    std::int32_t GetShown(std::int32_t i) const { return m_shown[static_cast<std::size_t>(i)]; }
    std::int32_t GetLevel() const { return m_level; }
    std::uint32_t GetExperience() const { return m_experience; }
    ExpFills GetFills() const { return m_fills; }
    const MenuFont& GetClearPrinter() const { return m_clearFont; }

protected:
    // The character panel's two experience gauges take its joint transform: each bar's joint is
    // scaled along x by its fill.
    void ApplyPartJointTransform(std::int32_t castPart) override;

private:
    void WaitStep(float frameFactor) override;
    void StepSequence(float frameFactor, bool decide);
    void ShowItemSlots(std::int32_t track, std::int32_t from, std::int32_t to);
    void TakeLevel(std::int32_t level);

    std::array<std::int32_t, kJointsA> m_jointA{};
    std::array<std::int32_t, kJointsB> m_jointB{};
    std::array<std::int32_t, kJointsC> m_jointC{};
    ResultBooking m_booking;
    std::int32_t m_level = 0;
    std::uint32_t m_experience = 0;
    std::int32_t m_levelParam[3]{};
    std::uint32_t m_nextExp = 0;
    ExpFills m_fills;
    std::array<std::int32_t, kResultRecordCount> m_shown{};
    std::int32_t m_itemCursor = 0;
    std::int32_t m_itemCounter = 0;
    std::int32_t m_step = kStepStart;
    float m_timer = 0.0f;
    bool m_finished = false;
    CExpCountUp m_countUp;
    SoundHandle m_countSound = -1;
    const char* m_description = nullptr;
    bool m_descriptionSet = false;

    // Draw side, taken in UpdateLayout.
    struct DrawSide {
        bool ready = false;
        bool cleared = false;
        std::int32_t mission = -1, chara = 0, difficulty = 0, level = 0;
        float timeLimit = 0.0f;
        std::uint32_t experience = 0;
        std::int32_t levelParam[3]{};
        std::array<std::int32_t, kResultRecordCount> shown{};
        std::array<UiAnchorPlace, kJointsA> a{};
        std::array<UiAnchorPlace, kJointsB> b{};
        UiAnchorPlace title, name, subtitle, charaName;
        float alpha = 1.0f;
    };
    DrawSide m_draw;
    MenuFont m_clearFont; // draw side: the render worker's print advances its scroll
};

class CResultYinYangUiQVX : public CResultScreenUi {
public:
    enum Mode : std::int32_t { kModeYin = 0, kModeYang = 1 };
    static constexpr std::int32_t kStepLoop = 0, kStepFill = 1, kStepDone = 10;

    void UpdateLayout() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Open() override;
    void DrawText() override;

    void SetMode(std::int32_t mode) { m_mode = mode; }
    void SetChara(std::int32_t c) { m_chara = c; }
    void SetGauge(float position);
    // The mode's five skill names and descriptions, for the printers at the next UpdateLayout.
    void SetSkillTexts();
    const MenuFont& GetNamePrinter(std::int32_t k) const { return m_names[static_cast<std::size_t>(k)]; }
    const MenuFont& GetDescriptionPrinter(std::int32_t k) const {
        return m_descriptions[static_cast<std::size_t>(k)];
    }
    bool IsFillFinished() const { return m_fillFinished; }
    float GetPosition() const { return m_position; }
    std::int32_t GetShownRank() const { return m_shownRank; }

private:
    void OnOpened() override;
    void WaitStep(float frameFactor) override;
    void ColourIcons(std::int32_t rank);
    // The gauge's offsets, its joint and the icons' colours, set where the render worker cannot be
    // drawing them: in the layout step.
    void ApplyGauge();

    std::int32_t m_step = kStepLoop;
    std::int32_t m_mode = kModeYang;
    std::int32_t m_chara = 0;
    std::int32_t m_startRank = 0;
    std::int32_t m_shownRank = 0;
    float m_start = 0.0f, m_target = 0.0f, m_current = 0.0f, m_speed = 1.0f;
    float m_position = 0.0f;
    std::int32_t m_iconRank = 0; // the icons lit; applied with the position in the layout step
    std::int32_t m_gaugeJoint = -1;
    bool m_fillFinished = false;
    std::int32_t m_skillTexts = -1; // the mode whose texts the printers are to take; -1 none

    struct DrawSide {
        std::int32_t mode = kModeYang;
        std::int32_t shownRank = 0;
        UiAnchorPlace title, caption;
        std::array<UiAnchorPlace, 5> names{}, descriptions{};
    };
    DrawSide m_draw;
    // Draw side, as the clear condition's.
    std::array<MenuFont, 5> m_names;
    std::array<MenuFont, 5> m_descriptions;
};

class CMedalUiQVX : public CResultWindowUi {
public:
    void UpdateLayout() override;
    void Open() override;
    void Close() override;
    void StartLoop() override;
    void DrawText() override;

    // Medal entry 0..9.
    void SetMedal(std::int32_t n);
    std::int32_t GetMedal() const { return m_medal; }

private:
    std::int32_t m_medal = -1;
    struct DrawSide {
        std::int32_t medal = -1;
        UiAnchorPlace name, info, description;
    };
    DrawSide m_draw;
};

class CBonusUiQVX : public CResultWindowUi {
public:
    void UpdateLayout() override;
    void Open() override;
    void Close() override;
    void StartLoop() override;
    void DrawText() override;

    std::uint32_t GetTotal() const { return m_bonus[kBonusTotalMoney]; }
    std::int32_t GetGrade() const { return MoneyGrade(GetTotal()); }

private:
    void OnDecide() override;

    std::uint32_t m_bonus[7]{};
    struct DrawSide {
        std::uint32_t total = 0;
        UiAnchorPlace title, total1;
    };
    DrawSide m_draw;
};

class CUnlockListUiQVX : public CResultScreenUi {
public:
    static constexpr std::int32_t kMaxLines = 20;
    static constexpr std::int32_t kPageLines = 10;
    static constexpr std::size_t kLineBytes = 256;
    static constexpr std::int32_t kPointerScreen = 7;
    static constexpr std::int32_t kAreaLeft = 346, kAreaRight = 347, kAreaWindow = 348;

    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void UpdateLayout() override;
    void Open() override;
    void OnCloseEnd() override;
    void DrawText() override;

    // False once 20 lines are held (the line is dropped).
    bool AddLine(const char* text);
    // Only while the window is not active.
    void ClearList();
    void SetHeading(const char* text);
    std::int32_t GetLineCount() const { return m_lineCount; }
    std::int32_t GetPage() const { return m_page; }
    std::int32_t GetLastPage() const { return m_lastPage; }
    const char* GetLine(std::int32_t k) const { return m_lines[static_cast<std::size_t>(k)].data(); }
    const char* GetHeading() const { return m_heading.data(); }
    const MenuFont& GetPrinter(std::int32_t k) const { return m_printers[static_cast<std::size_t>(k)]; }

private:
    void WaitStep(float frameFactor) override;

    std::array<char, 128> m_heading{};
    std::array<std::array<char, kLineBytes>, kMaxLines> m_lines{};
    std::int32_t m_lineCount = 0;
    std::int32_t m_page = 0;
    std::int32_t m_lastPage = 0;
    std::int32_t m_previousScreen = -1;

    struct DrawSide {
        std::int32_t page = 0;
        std::int32_t lineCount = 0;
        std::array<char, 128> heading{};
        UiAnchorPlace headingAt;
        std::array<UiAnchorPlace, kPageLines> at{};
    };
    DrawSide m_draw;
    // Draw side: one printer a line, taking the line in UpdateLayout when it differs.
    std::array<MenuFont, kMaxLines> m_printers;
};
