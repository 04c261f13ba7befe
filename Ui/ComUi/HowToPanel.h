#pragma once
// One line of guidance at the screen's edge: the button-guide bar (with a left-aligned variant), which
// shows the current screen's buttons and cycles through its lines; the help line, a scrolling
// description that cycles through its texts; the window title, named from a fixed table.
//
// Requests and Update run on the update worker, UpdateLayout on the main thread in the sync walk,
// Draw on the render worker. What DrawText reads is handed to the draw side in UpdateLayout.

#include "Ui/ComUi/ComUiText.h"
#include "Ui/ComUi/GuideLines.h"
#include "Ui/ComUiBase.h"
#include "Ui/MenuFont.h"

class CHowToPanel : public CComUiBase {
public:
    static constexpr std::size_t kWorkBytes = 1024;

    void Init() override;
    void UpdateLayout() override;
    void DrawText() override;

    // The text goes into part `layoutIndex` (when there is one) at `anchor`, converted to the current
    // device's button glyphs with `convert`; the text as given feeds the line store.
    virtual void SetText(std::int32_t layoutIndex, std::int32_t anchor, const char* text, bool convert);
    using CUiBase::SetText;

    // Cycle and line store back to the start, the bar placed at `position` (the origin when null).
    void ResetLines(const Vector4* position, bool open);
    // Several texts: their lines all feed the store and the bar cycles through them.
    void SetTextList(const char* const* texts, std::int32_t count, bool convert);

    std::int32_t GetLineCount() const { return m_lines.Count(); }
    const CGuideLineStore& GetLines() const { return m_lines; }
    const GuideCycle& GetCycle() const { return m_cycle; }
    float GetTextX() const { return m_textX; }
    float GetTextY() const { return m_textY; }
    bool IsShown() const { return m_shown != 0; }

private:
    std::int32_t m_shown = 0;
    std::int32_t m_lineShown = 0;
    CGuideLineStore m_lines;
    GuideCycle m_cycle;
    float m_textX = 0.0f;
    float m_textY = 0.0f;
    float m_scale = 1.0f;
    // Draw side, taken in UpdateLayout.
    float m_drawAlpha = 1.0f;
    float m_drawScale = 1.0f;
};

// The guide bar of the left-hand layout.
class CHowToPanelLeft : public CHowToPanel {};

class CHelpText : public CComUiBase {
public:
    static constexpr std::int32_t kMaxTexts = 10;
    static constexpr std::int32_t kHelpWidth = 700;

    using CComUiBase::Update;
    void Init() override;
    void Update(float frameFactor) override;
    void UpdateLayout() override;
    void DrawText() override;

    // The caller keeps `texts` alive while they are shown.
    virtual void SetHelpList(const char* const* texts, std::int32_t count, bool open);
    virtual void SetHelp(const char* text);
    virtual void Cycle(float frameFactor);
    // Restarts the scroll only when the text differs.
    void SetTextIfChanged(const char* text);

    const MenuFont& GetFont() const { return m_font; }
    const GuideCycle& GetCycle() const { return m_cycle; }
    std::int32_t GetCount() const { return m_count; }

private:
    void TakeText(const char* text);

    const char* m_texts[kMaxTexts] = {};
    std::int32_t m_count = 0;
    GuideCycle m_cycle;
    // The update side's text, mode and width; the draw side prints (and counts its scroll in) its own
    // copy, taken in UpdateLayout whenever the update side restarted the text.
    MenuFont m_font;
    bool m_restart = false;
    MenuFont m_drawFont;
    float m_drawAlpha = 1.0f;
    ComUiTextPos m_drawPos;
};

class CWindowTitle : public CComUiBase {
public:
    static constexpr std::int32_t kNone = -1;

    void Init() override;
    void ResetAllAnim() override;
    void UpdateLayout() override;
    void DrawText() override;

    // Callers set the title, then Open.
    void SetTitleId(std::int32_t id) { m_titleId = id; }
    std::int32_t GetTitleId() const { return m_titleId; }

private:
    std::int32_t m_titleId = kNone;
    // Draw side, taken in UpdateLayout.
    std::int32_t m_drawTitleId = kNone;
    ComUiTextPos m_drawPos;
    float m_drawScaleX = 1.0f;
    float m_drawScaleY = 1.0f;
};
