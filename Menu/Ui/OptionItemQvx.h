#pragma once
// The option screen's row model: the value-change rules, the page base every option page derives from
// (current row, row enable bits, row values, the per-row change and text tables) and the tab panel.
//
// Threads: Update and the row operations on the update worker; UpdateLayout (sync walk) copies what
// DrawText prints, so the render worker never reads the rows the update rewrites.

#include "Ui/UiBase.h"

#include <cstdint>

// value + step wrapped over min..max (right on the highest gives the lowest); step 0 changes nothing.
bool OptionValueChange(std::int32_t& value, std::int32_t step, std::int32_t min, std::int32_t max);
// The same wrap, then values whose pad is absent (1 XInput, 2 another pad) are skipped in the step's
// direction, stopping at the starting value.
bool OptionValueChangeControlType(std::int32_t& value, std::int32_t step, std::int32_t min, std::int32_t max);
bool OptionValueChangeControlTypeFor(std::int32_t& value, std::int32_t step, std::int32_t min, std::int32_t max,
                                     bool xinput, bool otherPad);
// The same wrap over the voice characters, skipping those never selectable and those still locked.
bool OptionValueChangeVoiceChara(std::int32_t& value, std::int32_t step, std::int32_t min, std::int32_t max);
// Characters the voice row never shows.
bool IsVoiceCharaNeverSelectable(std::int32_t chara);
bool IsVoiceCharaSelectable(std::int32_t chara);

// One row's change rule and range.
struct OptionChangeEntry {
    bool (*change)(std::int32_t& value, std::int32_t step, std::int32_t min, std::int32_t max);
    std::int32_t min;
    std::int32_t max;
};
// One row's value text, printed at text part `textPart`.
struct OptionTextEntry {
    const char* (*text)(std::int32_t value, char (&buffer)[64]);
    std::int32_t textPart;
    std::int32_t row;
};
struct OptionLabelEntry {
    std::int32_t text; // below 1150 table 1, from 1150 on table 0
    std::int32_t textPart;
    std::int32_t row;
};
// A text part: the cast part and joint name it hangs on.
struct OptionTextPart {
    std::int32_t castPart;
    const char* joint;
};
struct OptionTextPlace {
    std::int32_t joint = -1;
    float x = -100.0f;
    float y = -100.0f;
};

// `current` + `step` wrapped over 0..count-1, moving on in the step's direction past entries `enabled`
// refuses, until an enabled one or the start.
template <typename Enabled>
std::int32_t StepWrapped(std::int32_t current, std::int32_t step, std::int32_t count, Enabled enabled) {
    const std::int32_t dir = step < 0 ? -1 : 1;
    std::int32_t next = ((current + step) % count + count) % count;
    while (!enabled(next) && next != current) {
        next = ((next + dir) % count + count) % count;
    }
    return next;
}

// The texts of SystemText tables 0 and 1 by the option numbering.
const char* OptionText(std::int32_t number);

class OptionItemQvx : public CUiBase {
public:
    static constexpr std::int32_t kMaxTextParts = 43;
    static constexpr std::int32_t kMaxRows = 21;

    using CUiBase::Update;
    void Init() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void UpdateAnim(float frameFactor) override;
    void Open() override;
    void Close() override;

    // --- the row model, in its order ---
    virtual bool MoveCursor(std::int32_t step);
    virtual void SetEnable(std::int32_t row, bool on);
    virtual bool IsEnable(std::int32_t row);
    virtual void SetCursor(std::int32_t row);
    virtual std::int32_t GetCursor();
    virtual std::int32_t GetRowCount();
    virtual bool ChangeValue(std::int32_t row, std::int32_t step);
    virtual void GetValues(std::int32_t* out, std::int32_t count);
    virtual std::int32_t GetValue(std::int32_t row);
    virtual void SetValues(const std::int32_t* in, std::int32_t count);
    virtual void SetValue(std::int32_t row, std::int32_t value);
    virtual void PlayValueAnim(std::int32_t row, std::int32_t step);
    virtual void OnCursorMove(bool moved);
    virtual void OnValueChanged(std::int32_t row, bool changed);
    virtual void SetScrollBar(std::int32_t total, std::int32_t first, std::int32_t visible);

    // The scroll-bar offsets SetScrollBar computed (y of the top joint, y of the end joint).
    float GetScrollTop() const { return m_scrollTop[1]; }
    float GetScrollEnd() const { return m_scrollEnd[1]; }
    std::int32_t GetOpenCounter() const { return m_openCounter; }
    const OptionTextPlace& GetTextPlace(std::int32_t k) const { return m_places[k]; }
    // The draw side prints the texts (from the third sync after opening).
    bool IsPrintingTexts() const { return m_drawCounter >= 3; }

protected:
    // Row r + 1 is the row part; arrows of row r are leftFirst + r and rightFirst + r.
    struct PartMap {
        std::int32_t rows;
        std::int32_t leftFirst;
        std::int32_t rightFirst;
        std::int32_t lastPart; // Open plays track 0 on parts 0..lastPart
    };
    virtual PartMap Parts() const { return {0, 0, 0, 0}; }
    // The per-frame rules of the parts other than part 0.
    virtual void AnimateParts();
    virtual std::int32_t PageRowCount() { return 0; }
    // Stepped over the rows with the enable bits, wrapping.
    bool StepIndex(std::int32_t step, std::int32_t rowCount);
    void RowAnim(std::int32_t part, bool selected, bool arrow);
    void PartZeroAnim();
    void SetTextParts(const OptionTextPart* table, std::int32_t count);
    // Render worker: from the third frame after opening, with font 0 selected.
    bool ReadyToPrint() const;

    const OptionTextPart* m_textTable = nullptr;
    std::int32_t m_textCount = 0;
    std::int32_t m_row = 0;
    std::int32_t m_shownRows = 0;
    std::int32_t m_openCounter = 0;
    std::int32_t m_scrollPart = -1;
    std::int32_t m_scrollJoints[2] = {-1, -1};
    float m_scrollTop[4] = {};
    float m_scrollEnd[4] = {};
    OptionTextPlace m_places[kMaxTextParts];
    std::int32_t m_drawCounter = 0; // draw side of the open counter
};

// A page with plain rows: its tables and value array.
class OptionValuePage : public OptionItemQvx {
public:
    bool MoveCursor(std::int32_t step) override;
    void SetEnable(std::int32_t row, bool on) override;
    bool IsEnable(std::int32_t row) override;
    bool ChangeValue(std::int32_t row, std::int32_t step) override;
    void GetValues(std::int32_t* out, std::int32_t count) override;
    std::int32_t GetValue(std::int32_t row) override;
    void SetValues(const std::int32_t* in, std::int32_t count) override;
    void SetValue(std::int32_t row, std::int32_t value) override;
    void PlayValueAnim(std::int32_t row, std::int32_t step) override;
    void Init() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void UpdateLayout() override;
    void DrawText() override;

protected:
    struct Tables {
        const OptionChangeEntry* changes;
        const OptionTextEntry* texts;
        const OptionLabelEntry* labels;
        std::int32_t rows;
        const OptionTextPart* textParts;
        std::int32_t textCount;
    };
    virtual Tables GetTables() const = 0;
    std::int32_t PageRowCount() override { return GetTables().rows; }
    // Colour of a row's texts as drawn; the graphics page's preset row has its own rule.
    virtual bool DrawRowWhite(std::int32_t row) const;
    // The print of one row's label: the perform page prints row 4 in red while it is enabled.
    virtual void StyleLabel(std::int32_t row, Vyxlib::CFontParam& param) const;
    virtual bool SkipRow(std::int32_t row) const;

    std::uint32_t m_enable = 0;
    std::int32_t m_values[11] = {};

    // Draw side, copied in UpdateLayout.
    struct DrawRow {
        std::uint8_t enabled = 0;
        std::uint8_t white = 0;
        std::uint8_t skipped = 0;
        const char* label = nullptr;
        char value[64] = {};
        float labelX = -100.0f, labelY = -100.0f, valueX = -100.0f, valueY = -100.0f;
    };
    DrawRow m_draw[11];
    std::int32_t m_drawRows = 0;
};

class OptionPanelQvx : public CUiBase {
public:
    static constexpr std::int32_t kTabs = 7;

    using CUiBase::Update;
    void Init() override;
    bool SetUp(std::int32_t layout, FileId modelPack, FileId layoutResource, bool drawSideTexts) override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void Open() override;
    void Close() override;
    void DrawText() override;

    bool IsOpenDone();
    bool IsClosed() const { return !IsActive(); }
    void SetTabEnable(std::int32_t tab, bool on);
    bool IsTabEnable(std::int32_t tab) const { return tab >= 0 && tab < kTabs && (m_tabEnable >> tab & 1u) != 0; }
    bool MoveTab(std::int32_t step);
    void PlayTabArrow(std::int32_t step);
    std::int32_t GetTab() const { return m_tab; }
    void SetTab(std::int32_t tab) { m_tab = tab; }
    void SetPage(std::int32_t tab, OptionItemQvx* page) { m_pages[tab] = page; }
    OptionItemQvx* GetPage(std::int32_t tab) const { return tab >= 0 && tab < kTabs ? m_pages[tab] : nullptr; }
    const OptionTextPlace& GetTextPlace(std::int32_t k) const { return m_places[k]; }
    bool IsPrintingTexts() const { return m_drawCounter >= 3; }

private:
    std::int32_t m_tab = 1;
    std::int32_t m_openCounter = 0;
    std::uint32_t m_tabEnable = 0;
    OptionItemQvx* m_pages[kTabs] = {};
    OptionTextPlace m_places[9];
    // Draw side.
    std::int32_t m_drawTab = 1;
    std::uint32_t m_drawEnable = 0;
    std::int32_t m_drawCounter = 0;
    std::int32_t m_drawMode = 0;
    OptionTextPlace m_drawPlaces[9];
};
