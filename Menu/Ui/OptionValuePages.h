#pragma once
// The option screen's four value pages: sound (volumes, voice character, control type), operate
// (camera and lock-on switches), perform (story switches and the unlock request) and graphics
// (screen, language and the render settings with their presets).

#include "Menu/Ui/OptionItemQvx.h"

#include <cstdint>

class OptionSoundItemQvx : public OptionValuePage {
public:
    static constexpr std::int32_t kRows = 5;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Open() override;
    void OnValueChanged(std::int32_t row, bool changed) override;

protected:
    Tables GetTables() const override;
    PartMap Parts() const override { return {5, 6, 11, 15}; }
    std::int32_t PageRowCount() override { return IsEnable(4) ? 5 : 4; }
    bool SkipRow(std::int32_t row) const override { return row == 4 && (m_enable >> 4 & 1u) == 0; }
};

class OptionOperateItemQvx : public OptionValuePage {
public:
    static constexpr std::int32_t kRows = 4;

protected:
    Tables GetTables() const override;
    PartMap Parts() const override { return {4, 5, 9, 12}; }
};

class OptionPerformItemQvx : public OptionValuePage {
public:
    static constexpr std::int32_t kRows = 5;
    void Open() override;

protected:
    Tables GetTables() const override;
    PartMap Parts() const override { return {5, 6, 11, 15}; }
    void StyleLabel(std::int32_t row, Vyxlib::CFontParam& param) const override;
};

class OptionGraphicsItemQvx : public OptionValuePage {
public:
    static constexpr std::int32_t kRows = 11;

    // The preset (0..2) rows 4..9 of `values` (the page's 11) equal, -1 for none.
    static std::int32_t MatchPreset(const std::int32_t* values);

protected:
    Tables GetTables() const override;
    PartMap Parts() const override { return {11, 12, 23, 33}; }
    bool DrawRowWhite(std::int32_t row) const override;
};

// Whether every unlock bit 70..139 of the game work is set (the unlock row then has nothing to do).
bool AreAllOptionUnlocksSet();
