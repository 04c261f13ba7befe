/*
 * Prints two system text lines on each of two notice pages. UpdateLayout places the lines' anchors
 * and derives the alpha from the page state before it runs the base sync; DrawText prints from
 * those stored values and returns at once while the draw state is hidden.
 */
#include "Menu/Ui/NoticeUi.h"

#include "Source_Dx11/Io/SystemText.h"

namespace {

// A joint of part 0 by index (-1 for none), as the first page names its lines' joints.
UiAnchorPlace JointPlace(CUiBase& page, std::int32_t joint) {
    UiAnchorPlace place;
    // A negative joint or a part that is not created skips the lookup, so the place keeps its
    // default values.
    if (joint >= 0 && page.IsPartsCreated(1)) {
        page.GetObjectScreenPos(1, joint, &place.x, &place.y);
    }
    return place;
}

void PrintLine(std::int32_t slot, std::int32_t table, std::int32_t entry, const UiAnchorPlace& at, float r,
               float g, float b, float alpha) {
    UiTextStyle style;
    style.slot = slot;
    style.colour[0] = r;
    style.colour[1] = g;
    style.colour[2] = b;
    style.colour[3] = alpha;
    // Only the position comes from the anchor place; the other two values are fixed at 1, whatever
    // the place holds.
    PrintAtAnchor(Vyxlib::GetSystemText(table, entry), {at.x, at.y, 1.0f, 1.0f}, style);
}

} // namespace

void CCopyRightUi::UpdateLayout() {
    const bool created = IsPartsCreated(1);
    m_lines[0] = JointPlace(*this, created ? GetJointIndexByName(1, "font_text_64") : -1);
    m_lines[1] = JointPlace(*this, created ? GetJointIndexByName(1, "font_text_48") : -1);
    m_alpha = PageTextAlpha(*this, m_state);
    CUiBase::UpdateLayout();
}

void CCopyRightUi::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    PrintLine(1, 1, 191, m_lines[0], 1.0f, 0.92156863f, 0.05882353f, m_alpha);
    PrintLine(2, 1, 192, m_lines[1], 1.0f, 1.0f, 1.0f, m_alpha);
}

void CTitleWarningUiQVX::UpdateLayout() {
    m_lines[0] = ProjectAnchorPlace(*this, 0, 1);
    m_lines[1] = ProjectAnchorPlace(*this, 0, 2);
    m_alpha = PageTextAlpha(*this, m_state);
    CUiBase::UpdateLayout();
}

void CTitleWarningUiQVX::Draw() {
    if (m_drawState != kUiHidden) {
        CUiBase::Draw();
    }
}

void CTitleWarningUiQVX::DrawText() {
    if (m_drawState == kUiHidden) {
        return;
    }
    PrintLine(2, 0, 979, m_lines[0], 1.0f, 1.0f, 1.0f, m_alpha);
    PrintLine(0, 0, 980, m_lines[1], 0.0f, 1.0f, 1.0f, m_alpha);
}
