#pragma once
// Widgets that let the player pick one entry: the two- and three-choice select panel, the list board
// (nine visible rows with a title, a description and a scroll bar) and its scroll bar; and three list
// widgets that only the developer tools open: the message list, the big select panel and the filter
// panel.
//
// Requests, Update and input on the update worker; UpdateLayout on the main thread copies what DrawText
// prints to the draw side; Draw on the render worker.

#include "Ui/ComUi/ComUiText.h"
#include "Ui/ComUi/WidgetRules.h"
#include "Ui/ComUiBase.h"
#include "Ui/PointerWork.h"

#include <array>

// The UI cue sheet's list cursor variant that the filter panel plays beside the plain cursor sound.
inline constexpr SoundId kUiSeListCursor = 0x10021;

// A question's two choices for the two-choice panel; the caller keeps the texts alive while shown.
struct SelectPanelParam {
    const char* choices[2] = {};
};

class CSelectPanelUiQVX : public CComUiBase {
public:
    static constexpr std::int32_t kPointerScreen = 7;
    static constexpr std::int32_t kFirstArea = 344;
    static constexpr std::size_t kChoiceBytes = 256;

    using CComUiBase::Update;
    // Opening shows the panel's pointer screen; closing gives the screen before back.
    void Open() override;
    void Close() override;
    void StartLoop() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void DrawText() override;

    // 0: two choices on parts 1 and 2; 1: three choices on parts 4 to 6.
    void SetVariant(std::int32_t variant) { m_variant = variant; }
    // Index 0 to 2; a negative index clears all three. The caller keeps the text alive while shown.
    void SetChoice(std::int32_t index, const char* text);
    void SetStartCursor(std::int32_t cursor) { m_startCursor = cursor; }
    std::int32_t GetResult() const { return m_result; }
    std::int32_t GetCursor() const { return m_cursor; }
    std::int32_t GetCount() const { return m_count; }
    // The layout part of choice `index`.
    std::int32_t ChoicePart(std::int32_t index) const { return index + (m_variant == 0 ? 1 : 4); }

private:
    std::int32_t m_variant = 0;
    const char* m_choices[3] = {};
    std::int32_t m_cursor = 0;
    std::int32_t m_count = 2;
    std::int32_t m_startCursor = 0;
    std::int32_t m_result = -1;
    CPointerScreenSwitch m_pointerScreen;

    struct DrawSide {
        std::array<std::array<char, kChoiceBytes>, 3> texts{};
        std::array<bool, 3> shown{};
        std::array<ComUiTextPos, 3> pos{};
        std::array<float, 3> scaleX{}, scaleY{};
        std::int32_t cursor = 0;
        std::int32_t count = 0;
        float alpha = 1.0f;
    };
    DrawSide m_draw;
};

class CComListTextUi : public CComUiBase {
public:
    static constexpr std::int32_t kMaxEntries = 128;
    static constexpr std::int32_t kRows = ListPage::kRows;
    static constexpr std::int32_t kScrollPart = 10; // layout part
    static constexpr std::int32_t kDescriptionPart = 11;
    static constexpr float kTrackLength = 708.0f;

    void Close() override;
    void StartLoop() override;
    void ChangeSelect(std::int32_t index, bool force) override;
    bool PadInput() override;
    void UpdateLayout() override;
    void DrawText() override;

    // The board with `count` entries (text ids, descriptions), placed at `position`.
    void OpenList(std::int32_t ignored, std::int32_t titleId, std::int32_t count, const std::int32_t* ids,
                  const std::int32_t* descIds, const Vector4& position);
    bool IsShownAndWaiting() { return IsActive() && m_state == kUiWaiting; }
    void SetHighlightCount(std::int32_t count) { m_highlightCount = count; }
    const ListPage& GetPage() const { return m_page; }
    std::int32_t GetTextTable() const { return m_textTable; }

private:
    const char* EntryText(std::int32_t id) const;
    void MoveScrollBar();

    ListPage m_page;
    std::int32_t m_titleId = 0;
    std::array<std::int32_t, kMaxEntries> m_ids{};
    std::array<std::int32_t, kMaxEntries> m_descIds{};
    std::int32_t m_highlightCount = 0;
    std::int32_t m_textTable = 1;

    struct DrawSide {
        std::int32_t top = 0;
        std::int32_t highlightCount = 0;
        std::array<float, 12> alpha{};
        std::array<bool, 12> shown{};
    };
    DrawSide m_draw;
};

// Opened and closed like a plain widget.
class CScrollBar : public CComUiBase {};

class CMessageList : public CComUiBase {
public:
    static constexpr std::int32_t kRows = 9;
    static constexpr std::int32_t kResultDecide = 1;
    static constexpr std::int32_t kResultPageLeft = 2;
    static constexpr std::int32_t kResultPageRight = 3;

    struct ListRequest {
        std::int32_t rows = 0;
        std::int32_t start = 0;
        const char* title = nullptr;
        bool showPageLeft = false;
        bool showPageRight = false;
    };

    bool PadInput() override;
    bool IsPartHidden(std::int32_t layoutIndex) override;

    void SetUpList(const ListRequest& request);
    std::int32_t GetResultKind() const { return m_resultKind; }
    std::int32_t GetCursor() const { return m_cursor; }

private:
    ListRequest m_request;
    std::int32_t m_cursor = 0;
    std::int32_t m_resultKind = 0;
};

class CBigSelectPanelUi : public CComUiBase {
public:
    static constexpr std::int32_t kMaxChoices = 4;

    explicit CBigSelectPanelUi(std::int32_t choices = 2) : m_choices(choices) {}

    void Open() override;
    bool PadInput() override;
    void PlayDecide() override;
    void DrawText() override;
    void UpdateLayout() override;

    void SetChoiceEnable(std::int32_t choice, bool enable);
    bool IsChoiceEnable(std::int32_t choice) const;
    // One mark part shown for each given choice.
    void ShowMarks(const bool* marks, std::int32_t count);
    std::int32_t GetChoiceCount() const { return m_choices; }
    std::int32_t GetResult() const { return m_result; }
    void ClearResult() { m_result = -1; }

private:
    std::int32_t m_choices;
    std::int32_t m_result = -1;
    std::array<std::uint8_t, kMaxChoices> m_disabled{};
    std::array<std::uint8_t, kMaxChoices> m_drawDisabled{};
};

class CFirterPanel : public CComUiBase {
public:
    static constexpr std::int32_t kRows = 6;
    static constexpr std::int32_t kCancelled = -2;

    using CComUiBase::Update;
    bool PadInput() override;
    void Update(float frameFactor) override;
    void OnCloseEnd() override;

    void OpenPanel(std::int32_t first, std::int32_t count, bool input);
    std::int32_t GetResult() const { return m_result; }

private:
    std::int32_t m_cursor = 0;
    std::int32_t m_count = kRows;
    std::int32_t m_result = -1;
    bool m_input = true;
};
