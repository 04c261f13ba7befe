/*
 * Splits guide texts into a fixed table of lines and times the fades that step through them.
 * Append moves the line number on through Advance, so that number doubles as the count of finished
 * lines. GuideCycle knows nothing of the store: its caller passes the count and fetches the new
 * line when Step returns true. Two stateless lookups complete the file, one for a text's x and one
 * for a title's text entry.
 */
#include "Ui/ComUi/GuideLines.h"

#include <algorithm>

void CGuideLineStore::Clear() {
    for (auto& line : m_lines) {
        line.fill('\0');
    }
    m_count = 0;
}

void CGuideLineStore::Advance() {
    m_count = std::min(m_count + 1, kLastLine);
}

void CGuideLineStore::Append(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        Advance();
        return;
    }
    std::int32_t position = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\n') {
            Advance();
            position = 0;
            continue;
        }
        auto& line = m_lines[static_cast<std::size_t>(m_count)];
        if (position == 0) {
            // The tenth line is written over from its start by every line that reaches it.
            line.fill('\0');
        }
        // Surplus bytes are dropped while position stays at 127; back at 0 it would blank the
        // line.
        if (position < kLineBytes - 1) {
            line[static_cast<std::size_t>(position)] = *p;
            ++position;
        }
    }
    Advance();
}

const char* CGuideLineStore::Line(std::int32_t index) const {
    if (index < 0 || index >= kLines) {
        return "";
    }
    return m_lines[static_cast<std::size_t>(index)].data();
}

void GuideCycle::Restart() {
    alpha = 1.0f;
    holdTime = 0.0f;
    index = 0;
}

bool GuideCycle::Step(float frameFactor, std::int32_t count) {
    // Thirty steps of 1/30 do not add up to exactly 1.0 in floats: the ends are taken within a hair.
    constexpr float kEnd = 1.0e-4f;
    switch (phase) {
    case 0:
        holdTime += frameFactor;
        if (holdTime > kHoldTime) {
            phase = 1;
            holdTime = 0.0f;
        }
        return false;
    case 1:
        alpha -= kFadeStep;
        if (alpha <= kEnd) {
            // With 3 entries, index 2 wraps to 0; a count of 0 never reaches the modulo.
            index = count > 0 ? (index + 1) % count : 0;
            alpha = 0.0f;
            phase = 2;
            return true;
        }
        return false;
    default:
        alpha += kFadeStep;
        if (alpha >= 1.0f - kEnd) {
            alpha = 1.0f;
            phase = 0;
            holdTime = 0.0f;
        }
        return false;
    }
}

float GuideTextX(float projectedX, std::uint32_t language) {
    return language == 0 || language == 1 ? projectedX + 64.0f : projectedX;
}

bool WindowTitleText(std::int32_t titleId, std::int32_t* table, std::int32_t* entry) {
    struct TitleText {
        std::int32_t table, entry;
    };
    static constexpr TitleText kTitles[17] = {
        {2, 3120}, {2, 3122}, {2, 3123}, {2, 3126}, {2, 3121}, {2, 3128}, {2, 3127}, {2, 3124}, {2, 3125},
        {2, 3129}, {2, 3130}, {2, 3131}, {2, 3132}, {0, 965},  {0, 968},  {0, 966},  {0, 967},
    };
    // On false both outputs stay untouched.
    if (titleId < 0 || titleId >= 17) {
        return false;
    }
    *table = kTitles[titleId].table;
    *entry = kTitles[titleId].entry;
    return true;
}
