#pragma once
// The two pages of the notice scene: the first notice page (set up and updated, never opened in the
// boot) and the warning page shown at every start. Each prints two lines whose alpha follows the page's
// opening and closing animations.
//
// Threads: Update runs on the update worker; UpdateLayout (main thread, sync walk) hands the anchors
// and the alpha over; Draw and DrawText (render worker) read only those copies.

#include "Menu/Ui/UiText.h"
#include "Ui/UiBase.h"

#include <cstdint>

class CCopyRightUi : public CUiBase {
public:
    void UpdateLayout() override;
    void DrawText() override;

private:
    float m_alpha = 0.0f;
    UiAnchorPlace m_lines[2]; // draw side
};

class CTitleWarningUiQVX : public CUiBase {
public:
    void UpdateLayout() override;
    // The base draw, only while the page is shown.
    void Draw() override;
    void DrawText() override;

private:
    float m_alpha = 0.0f;
    UiAnchorPlace m_lines[2]; // draw side: anchors 1 and 2 of part 0
};
