#pragma once
// The title's information panel: nine titled texts in a list of up to fifteen rows with a scroll bar,
// the highlighted row's body beside it, over a darkened screen.
//
// Threads: Update and UpdateAnim run on the update worker; UpdateLayout (main thread, sync walk) hands
// the rows, anchors and alpha over and keeps the title lines' marquee state; Draw and DrawText (render
// worker) read only those copies.

#include "Menu/Ui/UiText.h"
#include "Ui/MenuFont.h"
#include "Ui/UiBase.h"

#include <array>
#include <cstdint>

inline constexpr std::int32_t kInfoRows = 15;
inline constexpr std::int32_t kInfoItems = 9;

// The scroll bar of a list of `count` items from `first`: the end joint's and the top joint's offsets.
struct InfoScrollBar {
    Vector4 endOffset{};
    Vector4 topOffset{};
};
InfoScrollBar InfoScrollBarFor(std::int32_t count, std::int32_t first);

// One move of the highlighted row (-1 up, +1 down) over `count` items shown from `first`.
struct InfoListPlace {
    std::int32_t first = 0;
    std::int32_t row = 0;
};
InfoListPlace MoveInfoRow(InfoListPlace place, std::int32_t count, std::int32_t direction);

class CTitleUpdateUiQVX : public CUiBase {
public:
    using CUiBase::Update;
    struct Row {
        std::int32_t titleId = 0;
        std::int32_t bodyId = 0;
        std::uint8_t present = 0;
    };

    ~CTitleUpdateUiQVX() override;
    void Init() override;
    void Exit() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Open() override;
    void StartLoop() override;
    void Update(float frameFactor) override;
    void UpdateAnim(float frameFactor) override;
    void UpdateLayout() override;
    void Draw() override;
    void DrawText() override;

    std::int32_t GetFirst() const { return m_first; }
    std::int32_t GetRow() const { return m_row; }
    std::int32_t GetCount() const { return m_count; }
    const Row& GetRowRecord(std::int32_t row) const { return m_rows[static_cast<std::size_t>(row)]; }
    const InfoScrollBar& GetScrollBar() const { return m_bar; }

private:
    void ClearFields();
    void RefreshRows();
    void SetScrollBar();

    InfoScrollBar m_bar;
    std::int32_t m_topJoint = -1;
    std::int32_t m_endJoint = -1;
    std::int32_t m_first = 0;
    std::int32_t m_row = 0;
    std::int32_t m_count = 0;
    std::array<Row, kInfoRows> m_rows{};
    std::array<const char*, kInfoRows> m_bodies{}; // system texts, not owned
    // Draw side: the title lines (their marquee counters live here), what the texts print and where.
    struct DrawCopy {
        std::array<std::uint8_t, kInfoRows> present{};
        std::array<std::int32_t, kInfoRows> mode{};
        std::array<UiAnchorPlace, kInfoRows> places{};
        const char* body = nullptr;
        UiAnchorPlace bodyPlace;
        float alpha = 0.0f;
    } m_draw;
    std::array<MenuFont, kInfoRows> m_titles;
};
