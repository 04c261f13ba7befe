/*
 * Loads the icons and the scroll bar from the shared story layout with their input off, and
 * decides when each is drawn. The auto icon draws only in the waiting state and the bar in every
 * state but hidden. The novel icon draws by a flag copied in PublishDraw, so a Start or Hide shows
 * from the next PublishDraw on.
 */
#include "Adv/Layout/AutoIcon.h"

#include "Adv/Layout/AdvLayout.h"

bool CAutoIcon::SetUpIcon(std::int32_t layout) {
    const bool ok = CUiBase::SetUp(layout, kAdvLayoutTextures, kAdvLayoutFile, true);
    SetEnableInput(false);
    return ok;
}

void CAutoIcon::Start() {
    StartLoop();
}

void CAutoIcon::UpdateMatrix() {
    CUiBase::UpdateMatrix();
    // Applied after the base update, which would otherwise overwrite the attached place.
    ApplyUiAttachment(*this, m_attach);
}

void CAutoIcon::Draw() {
    if (GetDrawState() == kUiWaiting) {
        CUiBase::Draw();
    }
}

bool CNovelIcon::SetUpIcon() {
    m_kind = -1;
    const bool ok = CUiBase::SetUp(3, kAdvLayoutTextures, kAdvLayoutFile, true);
    SetEnableInput(false);
    return ok;
}

Vector4 CNovelIcon::ScreenToLayout(float x, float y) {
    // The y axis flips and drifts down the screen: y = 0 gives 500, y = 540 gives -36.75 and y =
    // 1080 gives -573.5.
    return Vector4{x - 960.0f, -500.0f * (y - 540.0f) / 540.0f - 49.0f * y / 720.0f, 0.0f, 1.0f};
}

void CNovelIcon::Start(std::int32_t kind, float x, float y) {
    const Vector4 p = ScreenToLayout(x, y);
    SetPos(p);
    m_kind = kind;
    SetPartVisible(2, false);
    SetPartVisible(3, false);
    // Kind 0 shows part 2 and kind 1 part 3.
    SetPartVisible(kind + 2, true);
    StartLoop();
    UpdateAnim(1.0f);
    m_drawOn = 1;
}

void CNovelIcon::UpdateAnim(float frameFactor) {
    if (m_kind >= 0) {
        CUiBase::UpdateAnim(frameFactor);
    }
}

void CNovelIcon::Draw() {
    if (IsShownOnDraw()) {
        CUiBase::Draw();
    }
}

bool CNovelScrollBar::SetUpBar() {
    if (!CUiBase::SetUp(4, kAdvLayoutTextures, kAdvLayoutFile, true)) {
        return false;
    }
    m_knobObject = GetObjectIndex(2, "j_scbr_g00");
    SetEnableInput(false);
    return true;
}

void CNovelScrollBar::SetRange(std::int32_t total, std::int32_t first, std::int32_t visible) {
    // Refused ranges leave the knob where it was.
    if (total < first || total < visible || m_knobObject < 0) {
        return;
    }
    SetScrollBarKnobIdx(2, m_knobObject, total, first, visible, 708.0f);
}

void CNovelScrollBar::Draw() {
    if (GetDrawState() != kUiHidden) {
        CUiBase::Draw();
    }
}
