#pragma once
// The profile's yin-yang page: the character's two point totals, each a gauge and a rank of 0 to 5 with
// five level marks, and ten medals (five a total) with their names and descriptions, lit up to the rank.
//
// Threads: SetUp and SetData run on the update worker; UpdateLayout (main thread, sync walk) takes the
// anchors and the lit flags over; Draw (render worker) reads only those.

#include "Menu/Ui/UiText.h"
#include "Ui/MenuFont.h"
#include "Ui/UiBase.h"

#include <array>
#include <cstdint>

class CProfileYinYang : public CUiBase {
public:
    static constexpr std::int32_t kAnchors = 23;
    static constexpr std::int32_t kMedals = 10;
    static constexpr std::int32_t kFirstWindow = 2; // cast parts
    static constexpr std::int32_t kSecondWindow = 3;
    static constexpr std::int32_t kFirstMedal = 4;
    static constexpr FileId kPictureFile = 628;

    using CUiBase::SetUp;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Open() override;
    void UpdateLayout() override;
    void Draw() override;

    // The record's first rank and total, then its second rank and total.
    void SetData(std::int32_t chara, std::int32_t firstRank, std::uint32_t firstTotal, std::int32_t secondRank,
                 std::uint32_t secondTotal);
    void SetGauge(std::int32_t castPart, float ratio);
    static float CalcGaugeRatio(std::uint32_t points);
    void SetCurrentPage(bool on) { m_currentPage = on ? 1 : 0; }
    void CloseAndLeave();

    bool IsMedalLit(std::int32_t k) const { return m_lit[static_cast<std::size_t>(k)] != 0; }
    std::int32_t GetFirstRank() const { return m_firstRank; }
    std::int32_t GetSecondRank() const { return m_secondRank; }
    // The UV offset the last SetGauge gave a window (0 first, 1 second).
    float GetGaugeOffset(std::int32_t window) const { return m_gaugeOffset[static_cast<std::size_t>(window & 1)]; }

private:
    std::array<std::int32_t, kAnchors> m_anchorJoint{};
    std::array<std::int32_t, kAnchors> m_anchorPart{};
    std::array<UiAnchorPlace, kAnchors> m_anchors{};
    std::int32_t m_chara = 0;
    std::int32_t m_firstRank = 0;
    std::int32_t m_secondRank = 0;
    std::array<std::uint8_t, kMedals> m_lit{};
    std::array<float, 2> m_gaugeOffset{};
    std::uint8_t m_anchorsReady = 0;
    std::uint8_t m_currentPage = 0;
    // Draw side: the lit flags as the last sync took them, and the medal texts (the draw scrolls them).
    std::array<std::uint8_t, kMedals> m_drawLit{};
    std::uint8_t m_drawShown = 0;
    std::array<MenuFont, kMedals> m_names;
    std::array<MenuFont, kMedals> m_descriptions;
};
