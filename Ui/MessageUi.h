#pragma once
// The common message window: a framed text that grows with its text and shows no button, one button
// or two (yes / no); scenes ask through the common UI controller's RequestMessage and read the answer.
// Beside it the tips panel, which the sliding doors close.

#include "Game/Global/MsgLayoutParam.h"
#include "Ui/ComUiBase.h"

#include <array>
#include <cstdint>

// The name of a pad-button picture of the common button texture set (file 623), null outside it.
const char* ButtonGlyphName(std::int32_t glyph);

// Width of the widest line and the line count (1 for an empty text); lines end at byte 10.
struct MessageTextSize {
    float width = 0.0f;
    std::int32_t lines = 1;
};
MessageTextSize MeasureMessageText(const char* text, float (*measureLine)(const char* line));
// Font slot 0 at scale 1.0.
float MeasureMessageLine(const char* line);

// The frame's scale and the hit-area offset (layout-normalised) the buttons move by.
struct MessageWindowGrowth {
    float scaleX = 1.0f, scaleY = 1.0f;
    float areaOffsetY = 0.0f;
};
MessageWindowGrowth GrowMessageWindow(const MessageTextSize& size);

inline constexpr std::int32_t kMessagePointerScreen = 16;
inline constexpr std::int32_t kMessageAreaFirst = 486;  // yes / no: 486 decide, 487 cancel
inline constexpr std::int32_t kMessageAreaSingle = 488; // the one button

class CMessageUi : public CComUiBase {
public:
    CMessageUi();
    void Draw() override;
    void Open() override;
    void Close() override;
    void SetText(std::int32_t layoutIndex, std::int32_t anchor, const char* text) override;
    bool PadInput() override;
    void OnCloseEnd() override;
    bool IsPartHidden(std::int32_t layoutIndex) override;
    bool IsCloseAfterDecide() override;
    void UpdateLayout() override;
    // State 2 and the answer by kind: one button 0; yes / no 0 for first, else 1; no button nothing.
    virtual void Answer(std::int32_t ignored, bool first);

    void ResetMessage();
    void SetParam(const CMsgLayoutParam& param) { m_param = param; }
    const CMsgLayoutParam& GetParam() const { return m_param; }
    void SetUpButtons();
    void ReplaceText(const char* text);
    std::int32_t GetAnswer() const { return m_answer; }
    bool IsAnswered() const { return m_answered != 0; }
    const MessageWindowGrowth& GetGrowth() const { return m_growth; }
    // Starts the screen dim toward the record's level (15 steps), at once for a level of 0 or less.
    void StartDim();

    // Measuring goes through this (tests measure with a fixed width per character).
    void SetMeasure(float (*measure)(const char* line)) { m_measure = measure; }

private:
    CMsgLayoutParam m_param;
    CMsgLayoutParam m_drawParam; // draw side, taken in UpdateLayout
    std::uint8_t m_answered = 0;
    std::int32_t m_answer = -1;
    std::int32_t m_previousScreen = -1;
    MessageWindowGrowth m_growth;
    float (*m_measure)(const char* line) = MeasureMessageLine;
};

// Title and body at anchors 0 and 1 of part 0, in the waiting and decide states; the caller keeps the
// texts alive while the panel shows.
class CTipsMessageUi : public CComUiBase {
public:
    void DrawText() override;
    bool PadInput() override { return false; }
    void UpdateLayout() override;
    void SetTexts(const char* title, const char* body) {
        m_title = title;
        m_body = body;
    }

private:
    const char* m_title = nullptr;
    const char* m_body = nullptr;
    float m_anchors[2][2] = {{-100.0f, -100.0f}, {-100.0f, -100.0f}}; // draw side
};
