#pragma once
// The start demo's layout: one part per school (cast parts 1 to 4), whose demo is the part's closing
// animation. Selecting a school shows only its part and starts the closing on every part; the demo has
// ended when the layout is no longer active.

#include "Ui/UiBase.h"

#include <cstdint>

// Which of the demo layout's four school parts (1 to 4) show for a school: only the school's own, none
// for a school outside 0 to 3.
inline bool IsStartDemoPartShown(std::int32_t school, std::int32_t part) {
    return school >= 0 && school <= 3 && part == school + 1;
}

class CStartDemoUiQVX : public CUiBase {
public:
    static constexpr std::int32_t kSchoolParts = 4;

    void SelectSchool(std::int32_t school) {
        SetState(kUiClosing);
        PlayAnim(kUiTrackClose, false, -1, 1.0f);
        for (std::int32_t c = 1; c <= kSchoolParts; ++c) {
            SetPartVisible(c, IsStartDemoPartShown(school, c));
        }
        m_firstFrame = 1;
    }
};
