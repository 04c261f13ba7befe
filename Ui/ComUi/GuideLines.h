#pragma once
// What the guide bar and the help line share: the guide bar's store of lines and the hold / fade out /
// fade in cycle that both run through their lines or texts. Plain state, no layout: the widgets own one
// each and step it from their update or sync.

#include <array>
#include <cstdint>

// Ten lines of 128 bytes, filled from guide texts one line feed at a time. The line number saturates at
// 9, so the cycle shows at most nine lines; the tenth takes whatever follows and is never shown.
class CGuideLineStore {
public:
    static constexpr std::int32_t kLines = 10;
    static constexpr std::int32_t kLineBytes = 128;
    static constexpr std::int32_t kLastLine = kLines - 1;

    void Clear();
    // Appends one text: an empty text is one empty line; a line feed starts the next line. A line is cut
    // at 127 bytes so that it stays terminated inside its 128.
    void Append(const char* text);
    std::int32_t Count() const { return m_count; }
    // "" for a line outside the store.
    const char* Line(std::int32_t index) const;

private:
    void Advance();

    std::array<std::array<char, kLineBytes>, kLines> m_lines{};
    std::int32_t m_count = 0;
};

// Hold 360 frame units, fade out over 30 steps, move on, fade in over 30 steps.
struct GuideCycle {
    static constexpr float kHoldTime = 360.0f;
    static constexpr float kFadeStep = 1.0f / 30.0f;

    std::int32_t phase = 0; // 0 hold, 1 fade out, 2 fade in
    float alpha = 1.0f;
    float holdTime = 0.0f;
    std::int32_t index = 0;

    // Back to the first entry, fully shown; the phase stays.
    void Restart();
    // One step over `count` entries; true when it moved on to the next entry (then shown at alpha 0).
    bool Step(float frameFactor, std::int32_t count);
};

// The guide bar's text moves 64 to the right in English and French, whose lines run longer.
float GuideTextX(float projectedX, std::uint32_t language);

// The localised system text (table, entry) of a window title; false for ids outside 0 to 16.
bool WindowTitleText(std::int32_t titleId, std::int32_t* table, std::int32_t* entry);
